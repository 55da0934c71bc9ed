/*
 * Reads a file through RegularFile with the given links rule, stopping after the first chunk that
 * takes the text past limit bytes.
 */
#include "scan/RegularFileText.h"

namespace scan {

std::string ReadRegularFileText(const std::filesystem::path& path, std::size_t limit, FileOpening::Links links) {
    FileOpening opening;
    opening.links = links;
    RegularFile file(path, opening);
    std::string text;
    char buffer[65536];
    while (text.size() <= limit) {
        const std::size_t n = file.Read(buffer, sizeof buffer);
        if (n == 0) break;
        text.append(buffer, n);
    }
    return text;
}

}  // namespace scan
