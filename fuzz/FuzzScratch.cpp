/*
 * Gives the fuzz targets a temporary folder of their own, made once, and a whole-file writer. Both
 * abort when the file system refuses, because a target cannot test input it could not set up.
 */
#include "fuzz/FuzzScratch.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace fuzz {

const std::filesystem::path& ScratchDirectory() {
    static const std::filesystem::path directory = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "raftmere-fuzz-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in place, so pattern then holds the new folder's
        // path.
        if (!mkdtemp(pattern.data())) {
            std::perror("raftmere fuzz target: no scratch folder");
            std::abort();
        }
        return std::filesystem::path(pattern);
    }();
    return directory;
}

void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        std::fprintf(stderr, "raftmere fuzz target: cannot write %s\n", path.c_str());
        std::abort();
    }
}

}  // namespace fuzz
