/*
 * File helpers shared by the tests. ScratchDirectory makes a uniquely named directory under the
 * system temporary directory and removes it with all its contents when destroyed. DirectoryEntries
 * lists names in sorted order, so tests can compare listings exactly. ReadFile and WriteFile work
 * in binary mode and throw on failure. SplitLines and CsvFields split text without handling
 * quotes.
 */
#include "tests/support/TestFiles.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

ScratchDirectory::ScratchDirectory() {
    std::random_device random;
    // create_directory returns false when the random name already exists, so a collision leads to
    // another try; after 100 collisions the constructor gives up.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = fs::temp_directory_path() / ("raftmere-test-" + std::to_string(random()));
        if (fs::create_directory(candidate)) {
            m_Path = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a scratch directory");
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(m_Path, ignored);
}

std::vector<std::string> ScratchDirectory::Entries() const { return DirectoryEntries(m_Path); }

std::vector<std::string> DirectoryEntries(const fs::path& directory) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
        const std::u8string name = entry.path().filename().u8string();  // UTF-8 on Windows too
        names.emplace_back(name.begin(), name.end());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadFile(const fs::path& path) {
    // Binary mode keeps line endings as written, so comparisons see exactly the bytes on disk.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

void WriteFile(const fs::path& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
    // The stream is checked after writing, so an open or write failure, such as one caused by a
    // FileSizeLimit, throws.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // For example, "a\n\nb\n" gives "a", "" and "b"; an empty text gives no lines.
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> CsvFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1) {
        fields.push_back(line.substr(start, comma - start));
    }
    // The text after the last comma is always a field, so "a," gives "a" and "", and an empty line
    // gives one empty field.
    fields.push_back(line.substr(start));
    return fields;
}
