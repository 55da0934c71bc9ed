#include "scan/ScanFiles.h"

#include "core/ReplacingFile.h"

#include "core/Utf8Path.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace scan {

void WriteOutputFile(const std::filesystem::path& path, std::string_view bytes) {
    ReplacingFile file(Utf8FromPath(path), "scan result");
    file.Write(bytes);
    file.Commit();
}

std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::string text;
    if (file) {
        char buffer[65536];
        while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
            text.append(buffer, static_cast<std::size_t>(file.gcount()));
        }
        if (!file.bad()) return text;
    }
    throw std::runtime_error("\"" + Utf8FromPath(path) + "\" cannot be read: " + std::strerror(errno) + ".");
}

}  // namespace scan
