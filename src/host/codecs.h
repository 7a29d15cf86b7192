#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace host {

/// Where the pixels of a picture that was stored cropped, or coarser, lie in the whole of it: the
/// whole picture's size and the box that they cover, both in its own pixels.
struct Placement {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

/// Four bytes a pixel (red, green, blue, alpha), the top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    /// None when the pixels are all of the picture.
    std::optional<Placement> placement = {};
};

struct ImageSize {
    int width = 0;
    int height = 0;
};

/// No picture is decoded that is wider or taller than this.
inline constexpr int max_image_side = 4096;

/// The picture with straight alpha; nothing for a truncated, malformed or oversized file.
std::optional<Image> decode_png(std::string_view bytes);
/// The size that a PNG file's header gives, without looking further; nothing when the header is
/// not whole or gives a size that `decode_png` refuses.
std::optional<ImageSize> png_size(std::string_view bytes);
/// Whether the bytes begin with a PNG signature and whole chunks, each with its right checksum, up
/// to the closing one. Every backend shares it, for a decoder that looks at no checksum itself.
bool png_chunks_intact(std::string_view bytes);
std::string encode_png(const Image& image);
/// The placement in a PNG file's "plAc" chunk, six big-endian 32-bit numbers in the order of
/// `Placement`; none without one, or with one that places the pixels nowhere.
std::optional<Placement> png_placement(std::string_view bytes);

/// Reads an Ogg Vorbis file piece by piece as interleaved 16-bit samples.
class OggReader {
public:
    virtual ~OggReader() = default;

    /// Fills as much of `samples` as is left and returns how much that was.
    virtual std::size_t read(std::span<std::int16_t> samples) = 0;

    /// Mono or stereo, at a sane rate and of a sane length.
    [[nodiscard]] bool playable() const {
        return (channels == 1 || channels == 2) && rate >= 4000 && rate <= 192000 && seconds > 0 &&
               seconds < 600;
    }

    int channels = 0;
    int rate = 0;
    double seconds = 0;
};

/// Null unless the bytes are a playable Ogg Vorbis file.
std::unique_ptr<OggReader> open_ogg(std::string bytes);
/// Whether the bytes are whole Ogg pages, each with its right checksum, from the first to the one
/// that closes the stream. Every backend shares it, for a decoder that looks at no checksum itself.
bool ogg_pages_intact(std::string_view bytes);

}  // namespace host
