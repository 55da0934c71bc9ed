/*
 * Inspects and vets a scan's output directory. It lists what the directory holds and whether a
 * journal is among the entries. Before a resume, it checks that each name a scan writes is a
 * regular file, or for plots a directory holding only regular files. It also formats quoted paths
 * and short lists of names for messages.
 */
#include "scan/ScanDirectory.h"

#include "core/Utf8Path.h"
#include "scan/Refusal.h"
#include "scan/ScanJournal.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace scan {

OutDirectory InspectOutDirectory(const fs::path& directory) {
    OutDirectory out;
    std::error_code error;
    const fs::file_status status = fs::status(directory, error);
    // A directory that is missing or cannot be looked at gives exists false and no entries, which
    // the caller treats as new.
    if (!fs::exists(status)) return out;
    if (!fs::is_directory(status)) throw Refusal("--out \"" + Utf8FromPath(directory) + "\" is a file; give a directory.");
    out.exists = true;
    // Errors from the listing are collected in error and reported after the loop.
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
        out.entries.push_back(Utf8FromPath(entry.path().filename()));
    }
    if (error) throw Refusal("--out \"" + Utf8FromPath(directory) + "\" cannot be read: " + error.message() + ".");
    // Sorted so that the journal can be found by binary search and messages list the names in
    // order.
    std::sort(out.entries.begin(), out.entries.end());
    out.holdsJournal = std::binary_search(out.entries.begin(), out.entries.end(), std::string(ScanJournal::kFileName));
    return out;
}

const std::vector<std::string>& ScanFolderNames() {
    // plots is the only directory among these names; the others are checked as files.
    static const std::vector<std::string> names = {ScanJournal::kFileName, std::string(ScanJournal::kFileName) + ".new",
                                                   "unit-results.bin", kGridCopy, "manifest.toml", "runs.csv",
                                                   "summary.csv", "plots"};
    return names;
}

namespace {

// What is at `path` if it is not a regular file; empty for one (or for nothing). A file that is
// written in place must have no other name, which would carry the writes elsewhere.
std::string KindIfNotRegular(const fs::path& path, bool writtenInPlace) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    switch (status.type()) {
    case fs::file_type::not_found:
    case fs::file_type::regular: {
        // Nothing there, or a regular file, passes unless the file is written in place. Such a
        // file is refused when it has more than one hard link; a link count that cannot be read
        // lets it pass.
        if (!writtenInPlace) return {};
        const auto links = fs::hard_link_count(path, error);
        return error || links <= 1 ? std::string() : "a hard link to a file that has other names";
    }
    case fs::file_type::symlink: return "a symbolic link";
    case fs::file_type::directory: return "a directory";
    case fs::file_type::fifo: return "a FIFO";
    case fs::file_type::character: return "a character device";
    case fs::file_type::block: return "a block device";
    case fs::file_type::socket: return "a socket";
    // Any other kind, or a status that could not be taken, is described together with the error
    // when there is one.
    default: return error ? "a file that cannot be looked at (" + error.message() + ")" : "a file of an unknown kind";
    }
}

}  // namespace

std::string ForeignFileInScanFolder(const fs::path& directory) {
    for (const std::string& name : ScanFolderNames()) {
        const fs::path path = directory / name;
        if (name != "plots") {
            // Only unit-results.bin and the journal's .new file are written in place, so only they
            // are checked for other names.
            const bool writtenInPlace = name == "unit-results.bin" || name == std::string(ScanJournal::kFileName) + ".new";
            if (const std::string kind = KindIfNotRegular(path, writtenInPlace); !kind.empty()) {
                return QuotedPath(path) + " is " + kind + ", not a regular file";
            }
            continue;
        }
        std::error_code error;
        const fs::file_status status = fs::symlink_status(path, error);
        // plots may be absent. If present, it must itself be a directory (symlink_status does not
        // follow links), and each of its entries a regular file.
        if (!fs::exists(status)) continue;
        if (!fs::is_directory(status)) {
            const std::string kind = KindIfNotRegular(path, false);
            return QuotedPath(path) + " is " + (kind.empty() ? "a regular file" : kind) + ", not a directory";
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(path, error)) {
            if (const std::string kind = KindIfNotRegular(entry.path(), false); !kind.empty()) {
                return QuotedPath(entry.path()) + " is " + kind + ", not a regular file";
            }
        }
        // An error while listing plots is reported only once no entry has been refused.
        if (error) return QuotedPath(path) + " cannot be read: " + error.message();
    }
    return {};
}

std::string QuotedPath(const fs::path& path) {
    std::string quoted(1, '"');
    quoted += Utf8FromPath(path);
    quoted += '"';
    return quoted;
}

// Lists up to `shown` names and puts "and" before the last one only when every name is shown. For
// example, five names with shown 3 give "a", "b", "c" and 2 more, while three names give "a", "b"
// and "c".
std::string ListNames(const std::vector<std::string>& names, std::size_t shown) {
    std::string text;
    for (std::size_t i = 0; i < names.size() && i < shown; ++i) {
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + ("\"" + names[i] + "\"");
    }
    if (names.size() > shown) text += " and " + std::to_string(names.size() - shown) + " more";
    return text;
}

}  // namespace scan
