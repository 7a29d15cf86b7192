/*
 * Decodes and encodes PNG pictures with libspng and decodes Ogg Vorbis sound with vorbisfile, all
 * in memory. A picture is done in one call, and a failure gives an empty result. A sound stays
 * open: its reader owns the compressed bytes, vorbisfile pulls them through callbacks, and each
 * read goes on where the last one stopped, so two threads must not read from one reader at once.
 */
#include "host/codecs.h"

#include <spng.h>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace host {
namespace {

using Png = std::unique_ptr<spng_ctx, void (*)(spng_ctx*)>;

// vorbisfile holds a pointer to this object once it is opened, so the object must stay at one
// address; `open_ogg` makes it on the heap and passes on only the pointer.
class VorbisReader final : public OggReader {
public:
    explicit VorbisReader(std::string bytes) : bytes_(std::move(bytes)) {
        // The callbacks already run during this call and need `bytes_` and `offset_`. None is
        // given for closing, as the bytes belong to this object.
        opened_ = ov_open_callbacks(this, &file_, nullptr, 0, {take, seek, nullptr, tell}) == 0;
        // Chained streams may change their format on the way.
        if (!opened_ || ov_streams(&file_) != 1) return;
        channels = ov_info(&file_, 0)->channels;
        rate = static_cast<int>(ov_info(&file_, 0)->rate);
        seconds = ov_time_total(&file_, 0);
    }
    ~VorbisReader() override {
        if (opened_) ov_clear(&file_);
    }

    std::size_t read(std::span<std::int16_t> samples) override {
        std::size_t count = 0;
        // `ov_read` often gives less than it is asked for, so it is called until the span is full.
        // At 0, the end, or a negative error it stops, and the mixer takes a short count as the
        // last piece.
        while (count < samples.size()) {
            const long bytes =
                ov_read(&file_, reinterpret_cast<char*>(&samples[count]),
                        static_cast<int>((samples.size() - count) * 2), 0, 2, 1, nullptr);
            if (bytes <= 0) break;
            count += static_cast<std::size_t>(bytes) / 2;
        }
        return count;
    }

private:
    static std::size_t take(void* to, std::size_t size, std::size_t count, void* reader) {
        auto& self = *static_cast<VorbisReader*>(reader);
        // Whole items only: with 10 bytes left and items of 4, two are copied and `offset_` moves
        // by 8.
        count = std::min(count, (self.bytes_.size() - self.offset_) / size);
        std::memcpy(to, self.bytes_.data() + self.offset_, count * size);
        self.offset_ += count * size;
        return count;
    }
    static int seek(void* reader, ogg_int64_t offset, int from) {
        auto& self = *static_cast<VorbisReader*>(reader);
        const auto size = static_cast<ogg_int64_t>(self.bytes_.size());
        if (from == SEEK_CUR) offset += static_cast<ogg_int64_t>(self.offset_);
        if (from == SEEK_END) offset += size;
        // The end itself is allowed. A refused seek leaves `offset_` alone, so it never passes the
        // size and the subtraction in `take` cannot wrap.
        if (offset < 0 || offset > size) return -1;
        self.offset_ = static_cast<std::size_t>(offset);
        return 0;
    }
    static long tell(void* reader) {
        return static_cast<long>(static_cast<VorbisReader*>(reader)->offset_);
    }

    std::string bytes_;
    std::size_t offset_ = 0;
    OggVorbis_File file_{};
    bool opened_ = false;
};

}  // namespace

std::optional<Image> decode_png(std::string_view bytes) {
    // The chunks' own checksums already cover the compressed data.
    const Png png(spng_ctx_new(SPNG_CTX_IGNORE_ADLER32), spng_ctx_free);
    spng_ihdr header{};
    // The limits are set before the header is read, so an oversized picture is refused before its
    // pixels are allocated.
    if (spng_set_image_limits(png.get(), max_image_side, max_image_side) ||
        spng_set_png_buffer(png.get(), bytes.data(), bytes.size()) ||
        spng_get_ihdr(png.get(), &header)) {
        return std::nullopt;
    }
    const std::size_t pixels = std::size_t{header.width} * header.height;
    Image image{static_cast<int>(header.width), static_cast<int>(header.height),
                std::vector<std::uint8_t>(pixels * 4)};
    // Opaque pictures are decoded as they are stored, which is quicker, and then given their
    // alpha, from the back so that no pixel is overwritten before it has moved.
    spng_trns transparent{};
    // A truecolor picture with a transparency chunk has a colour that must become clear, so it
    // takes the RGBA path.
    const bool opaque = header.color_type == SPNG_COLOR_TYPE_TRUECOLOR && header.bit_depth == 8 &&
                        spng_get_trns(png.get(), &transparent) == SPNG_ECHUNKAVAIL;
    // The last checksum is only looked at when the chunks after the pixels are read.
    if (spng_decode_image(png.get(), image.rgba.data(), opaque ? pixels * 3 : pixels * 4,
                          opaque ? SPNG_FMT_RGB8 : SPNG_FMT_RGBA8, opaque ? 0 : SPNG_DECODE_TRNS) ||
        spng_decode_chunks(png.get())) {
        return std::nullopt;
    }
    if (opaque) {
        std::uint8_t* bytes = image.rgba.data();
        for (std::size_t i = pixels; i-- > 0;) {
            // Blue moves before red: for pixel 2, writing red to byte 8 first would destroy its
            // blue, which is still stored there.
            bytes[i * 4 + 3] = 255;
            bytes[i * 4 + 2] = bytes[i * 3 + 2];
            bytes[i * 4 + 1] = bytes[i * 3 + 1];
            bytes[i * 4] = bytes[i * 3];
        }
    }
    return image;
}

std::string encode_png(const Image& image) {
    const Png png(spng_ctx_new(SPNG_CTX_ENCODER), spng_ctx_free);
    spng_ihdr header{};
    header.width = static_cast<std::uint32_t>(image.width);
    header.height = static_cast<std::uint32_t>(image.height);
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    spng_set_ihdr(png.get(), &header);
    spng_set_option(png.get(), SPNG_ENCODE_TO_BUFFER, 1);
    // Pictures are saved while the child waits: speed counts, size does not.
    spng_set_option(png.get(), SPNG_IMG_COMPRESSION_LEVEL, 1);
    spng_set_option(png.get(), SPNG_FILTER_CHOICE, SPNG_DISABLE_FILTERING);
    int error = spng_encode_image(png.get(), image.rgba.data(), image.rgba.size(), SPNG_FMT_PNG,
                                  SPNG_ENCODE_FINALIZE);
    if (error) return {};
    std::size_t size = 0;
    // libspng hands this buffer over to the caller, who has to free it.
    const std::unique_ptr<void, void (*)(void*)> bytes(
        spng_get_png_buffer(png.get(), &size, &error), std::free);
    return bytes ? std::string(static_cast<const char*>(bytes.get()), size) : std::string();
}

std::unique_ptr<OggReader> open_ogg(std::string bytes) {
    auto reader = std::make_unique<VorbisReader>(std::move(bytes));
    return reader->playable() ? std::move(reader) : nullptr;
}

}  // namespace host
