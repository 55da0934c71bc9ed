#pragma once

#include "core/RunSimulation.h"

namespace cli {

// Shows on standard error how far the runs have got, on one line that is rewritten after
// each composition; meant for a terminal only.
class ProgressReport : public RunObserver {
public:
    explicit ProgressReport(int runs) : m_Runs(runs) {}
    void StartRun(int run) { m_Run = run; }
    void OnCompositionDone(int k, int count, const RunResult& result, const std::string& line) override;

private:
    int m_Runs;
    int m_Run = 1;
};

}  // namespace cli
