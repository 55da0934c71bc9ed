/*
 * Keeps one progress line on standard error: every Update starts with a carriage return and so
 * overwrites the previous text, and Finish ends the line with a newline only when something was
 * shown. The rate counts only the units finished since construction, so units already done on a
 * resumed scan do not inflate it.
 */
#include "cli/ScanProgress.h"

#include "format/PrintfFormat.h"

#include <cstdio>
#include <string>

namespace cli {

namespace {

std::string Duration(double seconds) {
    // Rounds to the nearest second: 3724.6 s becomes 3725 s, shown as "1 h 02 min".
    const long s = static_cast<long>(seconds + 0.5);
    if (s < 60) return FormatPrintf("%ld s", s);
    if (s < 3600) return FormatPrintf("%ld min %02ld s", s / 60, s % 60);
    return FormatPrintf("%ld h %02ld min", s / 3600, (s / 60) % 60);
}

}  // namespace

ScanProgress::ScanProgress(std::int64_t total, std::int64_t alreadyDone)
    : m_Total(total), m_AtStart(alreadyDone), m_Start(std::chrono::steady_clock::now()) {
    Update(alreadyDone, 0);
}

void ScanProgress::Update(std::int64_t done, std::int64_t failed) {
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_Start).count();
    // Failed units count as processed here, both for the rate and for the units left.
    const std::int64_t doneHere = done + failed - m_AtStart;
    std::string text = FormatPrintf("\rscan: %lld of %lld units done", static_cast<long long>(done),
                                    static_cast<long long>(m_Total));
    if (failed > 0) text += FormatPrintf(", %lld failed", static_cast<long long>(failed));
    if (doneHere > 0 && elapsed > 0.0) {
        const double rate = doneHere / elapsed;
        text += rate >= 1.0 ? FormatPrintf(", %.1f units/s", rate) : FormatPrintf(", %.1f units/min", rate * 60.0);
        text += ", about " + Duration((m_Total - done - failed) / rate) + " left";
    }
    // The trailing spaces cover what a longer previous line left behind.
    text += "   ";
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
    m_Shown = true;
}

void ScanProgress::Finish() {
    if (m_Shown) std::fputs("\n", stderr);
    m_Shown = false;
}

}  // namespace cli
