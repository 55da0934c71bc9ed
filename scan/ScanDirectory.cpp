#include "scan/ScanDirectory.h"

#include "cli/Arguments.h"
#include "scan/ScanArguments.h"
#include "scan/ScanJournal.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace scan {

DirectoryClaim::DirectoryClaim(const fs::path& directory) {
    std::error_code error;
    if (directory.has_parent_path()) fs::create_directories(directory.parent_path(), error);
    if (::mkdir(directory.c_str(), 0777) != 0 && errno != EEXIST) {
        throw std::runtime_error("\"" + directory.string() + "\" cannot be made: " + std::strerror(errno) + ".");
    }
    m_Fd = FileDescriptor(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!m_Fd.IsOpen()) {
        throw std::runtime_error("\"" + directory.string() + "\" cannot be opened: " + std::strerror(errno) + ".");
    }
    if (::flock(m_Fd.Get(), LOCK_EX | LOCK_NB) != 0) {
        throw cli::UsageError("\"" + directory.string() + "\" is in use by another scan or merge that is still running; "
                             "wait for it to end, or stop it, or choose another directory.");
    }
}

OutDirectory InspectOutDirectory(const fs::path& directory) {
    OutDirectory out;
    std::error_code error;
    const fs::file_status status = fs::status(directory, error);
    if (!fs::exists(status)) return out;
    if (!fs::is_directory(status)) throw cli::UsageError("--out \"" + directory.string() + "\" is a file; give a directory.");
    out.exists = true;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
        out.entries.push_back(entry.path().filename().string());
    }
    if (error) throw cli::UsageError("--out \"" + directory.string() + "\" cannot be read: " + error.message() + ".");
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
