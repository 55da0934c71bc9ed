#include "scan/ScanFiles.h"

#include "core/ReplacingFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace scan {

void WriteOutputFile(const std::filesystem::path& path, std::string_view bytes) {
    ReplacingFile file(path.string(), "scan result");
    file.Write(bytes);
    file.Commit();
}

std::string ReadWholeFile(const std::filesystem::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::string text;
    if (file) {
        char buffer[65536];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
        const bool failed = std::ferror(file) != 0;
        std::fclose(file);
        if (!failed) return text;
    }
    throw std::runtime_error("\"" + path.string() + "\" cannot be read: " + std::strerror(errno) + ".");
}

}  // namespace scan
