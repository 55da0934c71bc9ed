#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// File names are UTF-8 strings throughout the program. std::filesystem::path takes and gives
// plain strings in the system's narrow encoding, which on Windows is a code page, not UTF-8;
// these two convert explicitly, and are the identity on Linux.
std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string Utf8FromPath(const std::filesystem::path& path);
