#include "scan/ScanDirectory.h"

#include "cli/Arguments.h"
#include "core/Utf8Path.h"
#include "scan/ScanArguments.h"
#include "scan/ScanJournal.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace scan {

OutDirectory InspectOutDirectory(const fs::path& directory) {
    OutDirectory out;
    std::error_code error;
    const fs::file_status status = fs::status(directory, error);
    if (!fs::exists(status)) return out;
    if (!fs::is_directory(status)) throw cli::UsageError("--out \"" + Utf8FromPath(directory) + "\" is a file; give a directory.");
    out.exists = true;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
        out.entries.push_back(Utf8FromPath(entry.path().filename()));
    }
    if (error) throw cli::UsageError("--out \"" + Utf8FromPath(directory) + "\" cannot be read: " + error.message() + ".");
    std::sort(out.entries.begin(), out.entries.end());
    out.holdsJournal = std::binary_search(out.entries.begin(), out.entries.end(), std::string(ScanJournal::kFileName));
    return out;
}

std::string ListNames(const std::vector<std::string>& names, std::size_t shown) {
    std::string text;
    for (std::size_t i = 0; i < names.size() && i < shown; ++i) {
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + ("\"" + names[i] + "\"");
    }
    if (names.size() > shown) text += " and " + std::to_string(names.size() - shown) + " more";
    return text;
}

}  // namespace scan
