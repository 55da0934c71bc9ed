#include "KeptRuns.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

std::string KeptRunPath(const std::string& path, int run, int runs) {
    const std::size_t width = std::to_string(runs).size();
    std::string number = std::to_string(run);
    number.insert(0, width - number.size(), '0');
    const std::size_t nameStart = path.find_last_of('/') + 1;  // 0 when there is no directory
    const std::size_t dot = path.find_last_of('.');
    // A leading dot starts a hidden name, not an extension.
    const bool hasExtension = dot != std::string::npos && dot > nameStart;
    const std::size_t insertAt = hasExtension ? dot : path.size();
    return path.substr(0, insertAt) + ".run" + number + path.substr(insertAt);
}

void KeepCopy(const std::string& from, const std::string& to) {
    const std::string partial = to + ".partial";
    std::error_code error;
    fs::copy_file(from, partial, fs::copy_options::overwrite_existing, error);
    if (!error) fs::rename(partial, to, error);
    if (error) {
        std::error_code ignored;
        fs::remove(partial, ignored);
        throw std::runtime_error("The kept copy \"" + to + "\" cannot be written: " + error.message() + ".");
    }
}
