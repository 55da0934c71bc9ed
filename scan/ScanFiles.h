#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace scan {

// Every file a scan writes goes through here: written beside its final name, synced, then
// renamed over it (ReplacingFile), so a reader sees the old file or the whole new one, never
// half of it. Throws ReplacingFileError naming the file and the system's reason.
void WriteOutputFile(const std::filesystem::path& path, std::string_view bytes);

// The whole content of a file the scan reads (a grid, say). Throws std::runtime_error naming
// the file and the system's reason.
std::string ReadWholeFile(const std::filesystem::path& path);

}  // namespace scan
