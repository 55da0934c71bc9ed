#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace scan {

// Every file a scan writes goes through here: written beside its final name, synced, then
// renamed over it (ReplacingFile), so a reader sees the old file or the whole new one, never
// half of it. Only a regular file is replaced: a link is never followed, and a FIFO, a device or
// a directory under the name is refused. Throws ReplacingFileError naming the file and the
// system's reason.
void WriteOutputFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace scan
