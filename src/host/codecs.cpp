#include "host/codecs.h"

#include <array>

namespace host {
namespace {

constexpr std::string_view png_signature = "\x89PNG\r\n\x1A\n";

constexpr std::array<std::uint32_t, 256> crc_table = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < table.size(); ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t c = 0xFFFFFFFFU;
    for (const char byte : bytes) {
        c = crc_table[(c ^ static_cast<std::uint8_t>(byte)) & 0xFF] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFU;
}

std::uint32_t big_endian(std::string_view bytes) {
    std::uint32_t value = 0;
    for (const char byte : bytes.substr(0, 4)) value = value << 8 | static_cast<std::uint8_t>(byte);
    return value;
}

}  // namespace

bool png_chunks_intact(std::string_view bytes) {
    if (!bytes.starts_with(png_signature)) return false;
    for (std::size_t at = png_signature.size(); bytes.size() - at >= 12;) {
        const std::size_t length = big_endian(bytes.substr(at));
        if (length > bytes.size() - at - 12) return false;
        const std::string_view typed = bytes.substr(at + 4, 4 + length);
        if (crc32(typed) != big_endian(bytes.substr(at + 8 + length))) return false;
        if (typed.starts_with("IEND")) return true;
        at += 12 + length;
    }
    return false;
}

}  // namespace host
