#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace scan {

// 64-bit FNV-1a: a short digest that tells when stored bytes are not the ones written.
class Checksum {
public:
    void Add(const void* bytes, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(bytes);
        for (std::size_t i = 0; i < size; ++i) m_Value = (m_Value ^ p[i]) * 1099511628211ULL;
    }
    void Add(std::string_view text) { Add(text.data(), text.size()); }
    std::uint64_t Value() const { return m_Value; }

private:
    std::uint64_t m_Value = 14695981039346656037ULL;
};

// Sixteen hexadecimal digits.
std::string Hex16(std::uint64_t value);

// A short fixed-length digest of a text (64-bit FNV-1a, in hexadecimal).
std::string Fingerprint(const std::string& text);

}  // namespace scan
