/*
 * Keeps the session's runs in a deque, oldest first, with at most one unfinished run, which is
 * always the last. Begin, Add, Finish and Discard drive the run under way; Add, Finish and Discard
 * do nothing when no run is under way. Each change calls the listener. RunsCsv groups finished
 * runs by equal parameters and reuses the scan CSV format with an extra mode column.
 */
#include "app/results/SessionResults.h"

#include "app/results/RunLabels.h"
#include "scan/RunsTable.h"

#include <algorithm>
#include <map>

void SessionResults::Changed() const {
    if (m_Listener) m_Listener();
}

void SessionResults::Begin(const SimulationParameters& parameters) {
    // A run begun while another is still under way replaces it, and the oldest run is dropped at
    // kMaxRuns, so the deque never exceeds 200.
    if (RunUnderWay()) m_Runs.pop_back();
    if (m_Runs.size() >= kMaxRuns) m_Runs.pop_front();
    // The number is taken before incrementing, so numbers are never reused, even after Discard or
    // Remove.
    m_Runs.push_back({m_nNextNumber++, parameters, {}, false});
    Changed();
}

void SessionResults::Add(const RunResult& result) {
    if (!RunUnderWay()) return;
    m_Runs.back().results.push_back(result);
    Changed();
}

void SessionResults::Finish() {
    if (!RunUnderWay()) return;
    m_Runs.back().finished = true;
    Changed();
}

void SessionResults::Discard() {
    if (!RunUnderWay()) return;
    m_Runs.pop_back();
    Changed();
}

bool SessionResults::Remove(int number) {
    const auto run = std::find_if(m_Runs.begin(), m_Runs.end(), [number](const Run& r) { return r.number == number; });
    if (run == m_Runs.end()) return false;
    m_Runs.erase(run);
    Changed();
    return true;
}

void SessionResults::Clear() {
    // The run under way goes on growing.
    const bool keepLast = RunUnderWay();
    std::deque<Run> kept;
    if (keepLast) kept.push_back(std::move(m_Runs.back()));
    m_Runs = std::move(kept);
    Changed();
}

std::vector<std::string> SessionResults::Labels() const {
    std::vector<LabelledRun> runs;
    for (const Run& run : m_Runs) runs.push_back({run.number, run.parameters});
    return RunLabels(runs);
}

std::string SessionResults::RunsCsv() const {
    // A set per distinct parameters, in the order they first ran.
    std::vector<scan::SetResults> sets;
    std::vector<SimulationParameters> parameters;
    for (const Run& run : m_Runs) {
        if (!run.finished) continue;
        std::size_t set = 0;
        while (set < parameters.size() && !(parameters[set] == run.parameters)) ++set;
        if (set == parameters.size()) {
            parameters.push_back(run.parameters);
            sets.push_back({static_cast<std::int64_t>(set + 1), {}, {}, {}});
        }
        sets[set].replicateNumbers.push_back(static_cast<int>(sets[set].replicates.size()) + 1);
        sets[set].replicates.push_back(run.results);
    }
    // A scan has one mode for all its sets; the session's sets may differ in it alone, so each
    // row ends with its set's mode, named as a scan's grid names it. The other columns are a
    // scan's.
    auto withMode = [](const std::string& table, const char* mode) {
        std::string text;
        for (std::size_t at = 0; at < table.size();) {
            const std::size_t end = table.find('\n', at);
            text.append(table, at, end - at).append(",").append(mode).append("\n");
            at = end + 1;
        }
        return text;
    };
    // The header is the table for no sets. Each set's table repeats that header, so it is cut off
    // before the rows are given their mode.
    const std::string header = scan::FormatRunsCsv({}, false);
    std::string text = withMode(header, "mode");
    for (std::size_t set = 0; set < sets.size(); ++set) {
        const std::string rows = scan::FormatRunsCsv({{&sets[set], parameters[set]}}, false).substr(header.size());
        text += withMode(rows, parameters[set].m_bDisplayImage != 0 ? "picture" : "sweep");
    }
    return text;
}
