#pragma once

#include "core/RunResult.h"
#include "core/SimulationParameters.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

// The results of the runs of this session, for the results pane: each run's parameters and the
// compositions it has finished, exactly the values its data file was written from. The run
// under way grows as its compositions finish; a run that fails (its data file not written)
// is dropped. At most kMaxRuns are kept: beyond, the oldest is dropped.
class SessionResults {
public:
    static constexpr std::size_t kMaxRuns = 200;

    struct Run {
        int number = 0;  // 1 for the session's first run, never reused
        SimulationParameters parameters;
        std::vector<RunResult> results;
        bool finished = false;  // its data file is in place
    };

    // Told after every change, on the run's thread (the user-interface thread).
    void SetChangeListener(std::function<void()> listener) { m_Listener = std::move(listener); }

    void Begin(const SimulationParameters& parameters);
    void Add(const RunResult& result);
    void Finish();
    void Discard();
    // Removes the run with that number; false when there is none.
    bool Remove(int number);
    void Clear();

    const std::deque<Run>& Runs() const { return m_Runs; }
    bool RunUnderWay() const { return !m_Runs.empty() && !m_Runs.back().finished; }
    // One label per run, in the order of Runs().
    std::vector<std::string> Labels() const;
    // The finished runs as a scan's runs.csv: a set for each distinct set of parameters, in the
    // order they first ran, its runs numbered as replicates; and a last column, `mode`, that
    // says whether the set was a sweep or a picture ("sweep", "picture").
    std::string RunsCsv() const;

private:
    void Changed() const;

    std::deque<Run> m_Runs;
    int m_nNextNumber = 1;
    std::function<void()> m_Listener;
};
