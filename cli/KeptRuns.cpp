#include "cli/KeptRuns.h"

#include <filesystem>

namespace cli {

namespace {

// Where the run number goes: before the extension of the file name, or at its end.
std::size_t RunNumberPosition(const std::string& path) {
    // Windows separates folders with either slash.
    const char separators[] = {'/', static_cast<char>(std::filesystem::path::preferred_separator), '\0'};
    const std::size_t nameStart = path.find_last_of(separators) + 1;  // 0 when there is no directory
    const std::size_t dot = path.find_last_of('.');
    // A leading dot starts a hidden name, not an extension.
    const bool hasExtension = dot != std::string::npos && dot > nameStart;
    return hasExtension ? dot : path.size();
}

std::size_t RunNumberWidth(int runs) { return std::to_string(runs).size(); }

}  // namespace

std::string KeptRunPath(const std::string& path, int run, int runs) {
    std::string number = std::to_string(run);
    number.insert(0, RunNumberWidth(runs) - number.size(), '0');
    const std::size_t insertAt = RunNumberPosition(path);
    return path.substr(0, insertAt) + ".run" + number + path.substr(insertAt);
}

std::optional<int> KeptRunNumber(const std::string& name, const std::string& baseName, int runs) {
    const std::size_t insertAt = RunNumberPosition(baseName);
    const std::string prefix = baseName.substr(0, insertAt) + ".run";
    const std::string_view suffix = std::string_view(baseName).substr(insertAt);
    const std::size_t width = RunNumberWidth(runs);
    const std::string_view candidate = name;
    if (candidate.size() != prefix.size() + width + suffix.size() || !candidate.starts_with(prefix) ||
        !candidate.ends_with(suffix)) {
        return std::nullopt;
    }
    const std::string_view digits = candidate.substr(prefix.size(), width);
    long long run = 0;  // ten digits may exceed int
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        run = run * 10 + (c - '0');
    }
    if (run < 1 || run > runs) return std::nullopt;
    return static_cast<int>(run);
}

}  // namespace cli
