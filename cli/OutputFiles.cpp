#include "cli/OutputFiles.h"

#include "cli/Arguments.h"
#include "cli/KeptRuns.h"
#include "core/ReplacingFile.h"
#include "core/Utf8Path.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace cli {

namespace fs = std::filesystem;

namespace {

// The file a path writes: its directory with every link followed, and its name.
struct Location {
    fs::path directory;
    std::string name;
    fs::path Path() const { return directory / PathFromUtf8(name); }
};

// The name of the file a path names, without its directory.
std::string FileName(const std::string& path) { return Utf8FromPath(PathFromUtf8(path).filename()); }

// The directory of `path` with every link followed, as far as it exists.
fs::path CanonicalDirectory(const std::string& path) {
    const fs::path file = PathFromUtf8(path);
    const fs::path directory = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(directory, error);
    return error ? fs::absolute(directory).lexically_normal() : canonical;
}

Location Locate(const std::string& path) {
    std::string resolved = path;
    try {
        resolved = ReplacingFile::ResolveTarget(path);
    } catch (const ReplacingFileError&) {
        // A loop of links; the run reports it.
    }
    return {CanonicalDirectory(resolved), FileName(resolved)};
}

bool SameFile(const Location& a, const Location& b) {
    if (a.directory == b.directory && a.name == b.name) return true;
    // Hard links and bind mounts: the same file under two names (device and inode, or on
    // Windows volume and file index).
    std::error_code error;
    return fs::equivalent(a.Path(), b.Path(), error) && !error;
}

struct Output {
    std::string option;  // "--output", "--png", "--domains"
    std::string given;
    Location where;
    std::string Describe() const { return option + " \"" + given + "\""; }
};

// The run whose kept copy of `base` is the file at `where`, if any.
std::optional<int> KeptRunAt(const Location& where, const Output& base, int runs) {
    if (where.directory != CanonicalDirectory(base.given)) return std::nullopt;
    return KeptRunNumber(where.name, FileName(base.given), runs);
}

std::string DescribeKept(const Output& base, int run, int runs) {
    return "the copy of run " + std::to_string(run) + " that --keep-runs keeps of " + base.Describe() + " (\"" +
           KeptRunPath(base.given, run, runs) + "\")";
}

[[noreturn]] void FailSame(const std::string& first, const std::string& second) {
    throw UsageError(first + " names the same file as " + second + "; give each output a file name of its own.");
}

// Asked of the writer itself, which knows every way a file is written in place: a device or
// FIFO, a standard stream that is one, and on Windows NUL, CON, COM1 and pipes.
void CheckCopiesReadable(const Output& output) {
    if (ReplacingFile::WritesInPlaceAt(output.given)) {
        throw UsageError("--keep-runs copies every run's files, but " + output.Describe() +
                         " is not a regular file (a device or FIFO) and cannot be read back; "
                         "write it to a regular file to keep the runs.");
    }
}

// Kept copies whose names are links already there may lead to any file.
void CheckLinkedCopies(const Output& base, const std::vector<Output>& outputs, int runs) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(CanonicalDirectory(base.given), error)) {
        const std::optional<int> run = KeptRunNumber(Utf8FromPath(entry.path().filename()), FileName(base.given), runs);
        if (!run || !entry.is_symlink(error)) continue;
        const Location target = Locate(Utf8FromPath(entry.path()));
        for (const Output& output : outputs) {
            if (SameFile(target, output.where)) FailSame(DescribeKept(base, *run, runs), output.Describe());
            const std::optional<int> other = KeptRunAt(target, output, runs);
            if (other && !(&output == &base && *other == *run)) {
                FailSame(DescribeKept(base, *run, runs), DescribeKept(output, *other, runs));
            }
        }
    }
}

}  // namespace

void CheckOutputFiles(const CommandLineOptions& options) {
    std::vector<Output> outputs{{"--output", options.outputPath, Locate(options.outputPath)}};
    if (options.pngPath) outputs.push_back({"--png", *options.pngPath, Locate(*options.pngPath)});
    if (options.domainsPath) outputs.push_back({"--domains", *options.domainsPath, Locate(*options.domainsPath)});
    for (std::size_t later = 1; later < outputs.size(); ++later) {
        for (std::size_t earlier = 0; earlier < later; ++earlier) {
            if (SameFile(outputs[earlier].where, outputs[later].where)) {
                FailSame(outputs[later].Describe(), outputs[earlier].Describe());
            }
        }
    }
    if (!options.keepRuns) return;
    for (const Output& output : outputs) CheckCopiesReadable(output);
    for (const Output& file : outputs) {
        for (const Output& base : outputs) {
            if (const std::optional<int> run = KeptRunAt(file.where, base, options.runs)) {
                FailSame(file.Describe(), DescribeKept(base, *run, options.runs));
            }
        }
    }
    for (const Output& base : outputs) CheckLinkedCopies(base, outputs, options.runs);
}

}  // namespace cli
