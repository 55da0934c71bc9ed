/*
 * Writes a scan result into a fresh file beside the final name, then commits it over that name,
 * refusing any target that is not a regular file.
 */
#include "scan/ScanFiles.h"

#include "core/ReplacingFile.h"
#include "core/Utf8Path.h"

namespace scan {

void WriteOutputFile(const std::filesystem::path& path, std::string_view bytes) {
    ReplacingFile file(Utf8FromPath(path), "scan result", ReplacingFile::Target::RegularOnly);
    file.Write(bytes);
    file.Commit();
}

}  // namespace scan
