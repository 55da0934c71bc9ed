#pragma once

#include <filesystem>
#include <string_view>

// What the fuzz targets share: a folder of their own for the files a reader takes by name.
namespace fuzz {

// A new folder under the temporary folder ($TMPDIR), made on first use and the same for the
// rest of the process.
const std::filesystem::path& ScratchDirectory();

// Writes `bytes` as the whole file at `path`; aborts when it cannot (the target could not test
// what it was given).
void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace fuzz
