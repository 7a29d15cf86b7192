/*
 * Checks PNG and Ogg bytes and reads a picture's size and placement, all without decoding pixels
 * or sound. The PNG chunk check and the placement search share one walk over the chunks, and steer
 * it by what their callbacks return. The size is read at fixed offsets instead, as the header has
 * to come first. Ogg data is walked page by page, with a checksum of its own kind.
 */
#include "host/codecs.h"

#include <array>

namespace host {
namespace {

constexpr std::string_view png_signature = "\x89PNG\r\n\x1A\n";

// The low bit leaves first. Entry 128 is shifted down to 1 in seven rounds, and the eighth turns
// it into 0xEDB88320.
constexpr std::array<std::uint32_t, 256> crc_table = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < table.size(); ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

/// The checksum of PNG chunks.
std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t c = 0xFFFFFFFFU;
    for (const char byte : bytes) {
        c = crc_table[(c ^ static_cast<std::uint8_t>(byte)) & 0xFF] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFU;
}

// Here the high bit leaves first. Entry 1 starts at bit 24, reaches bit 31 after seven rounds, and
// the eighth leaves 0x04C11DB7.
constexpr std::array<std::uint32_t, 256> ogg_crc_table = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < table.size(); ++n) {
        std::uint32_t c = n << 24;
        for (int k = 0; k < 8; ++k) c = c & 0x80000000U ? (c << 1) ^ 0x04C11DB7U : c << 1;
        table[n] = c;
    }
    return table;
}();

/// The checksum of an Ogg page, taken with its own checksum field read as zeros.
std::uint32_t ogg_crc(std::string_view page) {
    constexpr std::size_t field = 22;
    // Unlike crc32, this starts from zero and does not invert the result, so neither can stand in
    // for the other.
    std::uint32_t c = 0;
    for (std::size_t i = 0; i < page.size(); ++i) {
        const auto byte = i >= field && i < field + 4 ? 0 : static_cast<std::uint8_t>(page[i]);
        c = (c << 8) ^ ogg_crc_table[((c >> 24) ^ byte) & 0xFF];
    }
    return c;
}

std::uint32_t little_endian(std::string_view bytes) {
    std::uint32_t value = 0;
    // The caller must supply at least four bytes. The bytes 01 02 00 00 give 0x0201, which is 513.
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[i]);
    return value;
}

std::uint32_t big_endian(std::string_view bytes) {
    std::uint32_t value = 0;
    for (const char byte : bytes.substr(0, 4)) value = value << 8 | static_cast<std::uint8_t>(byte);
    return value;
}

}  // namespace

namespace {

/// Gives `visit` each chunk's type and data, and the checksum that it carries, until it returns
/// false. False when the chunks run out or are cut first.
template <class Visit>
bool visit_png_chunks(std::string_view bytes, Visit visit) {
    if (!bytes.starts_with(png_signature)) return false;
    // Twelve bytes are the least that a chunk takes: length, type and checksum, four each. `at`
    // never passes the end, so the unsigned subtraction cannot wrap.
    for (std::size_t at = png_signature.size(); bytes.size() - at >= 12;) {
        const std::size_t length = big_endian(bytes.substr(at));
        // Compared by subtraction, so that a huge length cannot overflow a sum.
        if (length > bytes.size() - at - 12) return false;
        // Type and data go out as one piece because the checksum covers both, but not the length.
        if (!visit(bytes.substr(at + 4, 4 + length), big_endian(bytes.substr(at + 8 + length)))) {
            return true;
        }
        // A header chunk of 13 bytes at 8 puts the next chunk at 8 + 12 + 13 = 33.
        at += 12 + length;
    }
    return false;
}

}  // namespace

bool png_chunks_intact(std::string_view bytes) {
    bool intact = false;
    visit_png_chunks(bytes, [&](std::string_view typed, std::uint32_t checksum) {
        if (crc32(typed) != checksum) return false;
        // Set only by a closing chunk whose checksum has matched. A bad checksum or a cut file
        // leaves it false, and bytes after the closing chunk are not looked at.
        intact = typed.starts_with("IEND");
        return !intact;
    });
    return intact;
}

std::optional<Placement> png_placement(std::string_view bytes) {
    std::optional<Placement> placement;
    visit_png_chunks(bytes, [&](std::string_view typed, std::uint32_t) {
        const std::string_view type = typed.substr(0, 4);
        // It comes before the pixels.
        if (type == "IDAT" || type == "IEND") return false;
        // A chunk of this type with another length is passed over, and the search goes on.
        if (type != "plAc" || typed.size() != 4 + 24) return true;
        std::array<int, 6> values{};
        for (std::size_t i = 0; i < values.size(); ++i) {
            // A number of 2^31 or more turns negative here, and the checks below then refuse it.
            values[i] = static_cast<int>(big_endian(typed.substr(4 + i * 4)));
        }
        const auto [width, height, left, top, right, bottom] = values;
        if (width > 0 && height > 0 && width <= 8 * max_image_side &&
            height <= 8 * max_image_side && left >= 0 && top >= 0 && right > left && bottom > top &&
            right <= 8 * max_image_side && bottom <= 8 * max_image_side) {
            placement = Placement{width, height, left, top, right, bottom};
        }
        // The first chunk of the right length settles the matter, even when its values were
        // refused.
        return false;
    });
    return placement;
}

std::optional<ImageSize> png_size(std::string_view bytes) {
    // The first chunk must be the header, of 13 bytes: width, height, depth, colour type...
    constexpr std::size_t header_end = 8 + 8 + 13 + 4;
    // The length is tested before the later offsets are read, since substr throws when it starts
    // beyond the end.
    if (!bytes.starts_with(png_signature) || bytes.size() < header_end ||
        big_endian(bytes.substr(8)) != 13 || bytes.substr(12, 4) != "IHDR" ||
        crc32(bytes.substr(12, 4 + 13)) != big_endian(bytes.substr(29))) {
        return std::nullopt;
    }
    const std::uint32_t width = big_endian(bytes.substr(16));
    const std::uint32_t height = big_endian(bytes.substr(20));
    // Compared while still unsigned, so that a huge value cannot pass as a negative one.
    if (width == 0 || height == 0 || width > max_image_side || height > max_image_side) {
        return std::nullopt;
    }
    return ImageSize{static_cast<int>(width), static_cast<int>(height)};
}

bool ogg_pages_intact(std::string_view bytes) {
    constexpr std::size_t header = 27;
    constexpr std::uint8_t last_page = 4;
    for (std::size_t at = 0; bytes.size() - at >= header;) {
        const std::string_view rest = bytes.substr(at);
        const std::size_t segments = static_cast<std::uint8_t>(rest[26]);
        // The explicit length of 5 keeps the zero byte after the letters in the comparison.
        if (!rest.starts_with(std::string_view("OggS\0", 5)) || rest.size() < header + segments) {
            return false;
        }
        // The table after the header gives the size of each segment. Two segments of 255 and 10
        // make a page of 27 + 2 + 265 = 294 bytes.
        std::size_t length = header + segments;
        for (const char segment : rest.substr(header, segments)) {
            length += static_cast<std::uint8_t>(segment);
        }
        if (length > rest.size() ||
            ogg_crc(rest.substr(0, length)) != little_endian(rest.substr(22))) {
            return false;
        }
        at += length;
        // The closing page must end exactly where the bytes do, so anything after it fails the
        // check. Data that runs out without such a page fails too, as empty data does.
        if (static_cast<std::uint8_t>(rest[5]) & last_page) return at == bytes.size();
    }
    return false;
}

}  // namespace host
