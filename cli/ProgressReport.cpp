#include "cli/ProgressReport.h"

#include "format/PrintfFormat.h"

#include <cstdio>

namespace cli {

void ProgressReport::OnCompositionDone(int k, int count, const RunResult& result, const std::string&) {
    std::string text = m_Runs > 1 ? FormatPrintf("\rrun %d of %d: ", m_Run, m_Runs) : "\r";
    text += FormatPrintf("composition %d of %d (Xc = %.3f) done", k + 1, count, result.Xc);
    // The run's messages follow on standard output, which may share the terminal.
    if (k + 1 == count) text += '\n';
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
}

}  // namespace cli
