/*
 * Turns PNG and Ogg Vorbis bytes into pixels and samples, and pixels back into PNG, with the stb
 * libraries, whose implementations are compiled here. Before either decoder is given the bytes, a
 * check of the container's chunks or pages has to pass. Failure to read a file is told by an empty
 * optional or a null pointer.
 */
#include "host/codecs.h"

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS host::max_image_side
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>

namespace host {
namespace {

const unsigned char* unsigned_bytes(std::string_view bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

class VorbisReader final : public OggReader {
public:
    // The decoder trusts what it reads: a damaged or cut file can make it crash.
    explicit VorbisReader(std::string bytes)
        : bytes_(std::move(bytes)),
          file_(ogg_pages_intact(bytes_)
                    ? stb_vorbis_open_memory(unsigned_bytes(bytes_),
                                             static_cast<int>(bytes_.size()), nullptr, nullptr)
                    : nullptr,
                stb_vorbis_close) {
        if (!file_) return;
        const stb_vorbis_info info = stb_vorbis_get_info(file_.get());
        channels = info.channels;
        rate = static_cast<int>(info.sample_rate);
        seconds = stb_vorbis_stream_length_in_seconds(file_.get());
    }

    std::size_t read(std::span<std::int16_t> samples) override {
        // The library counts samples per channel, the caller single values: 512 stereo samples
        // give 1024. At the end of the stream this is 0.
        return channels * stb_vorbis_get_samples_short_interleaved(
                              file_.get(), channels, samples.data(), std::ssize(samples));
    }

private:
    // Declared before `file_`, whose initialiser reads it. The decoder points into this buffer
    // without copying it, so the string must stay unchanged until `file_` is closed, which the
    // order of destruction ensures.
    std::string bytes_;
    std::unique_ptr<stb_vorbis, void (*)(stb_vorbis*)> file_;
};

}  // namespace

std::optional<Image> decode_png(std::string_view bytes) {
    // The decoder would show a damaged or cut file as whatever it made of it.
    if (!png_chunks_intact(bytes)) return std::nullopt;
    Image image;
    // Asking for 4 channels gives RGBA whatever the file holds, so a 2 by 3 picture is copied
    // below as 24 bytes.
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(unsigned_bytes(bytes), std::ssize(bytes), &image.width, &image.height,
                              nullptr, 4),
        stbi_image_free);
    if (!pixels) return std::nullopt;
    image.rgba.assign(pixels.get(), pixels.get() + image.width * image.height * 4);
    return image;
}

std::string encode_png(const Image& image) {
    // Pictures are saved while the child waits: speed counts, size does not.
    stbi_write_png_compression_level = 1;
    stbi_write_force_png_filter = 0;
    std::string bytes;
    const auto append = [](void* to, void* data, int size) {
        static_cast<std::string*>(to)->append(static_cast<const char*>(data), size);
    };
    // A stride of 0 means rows without gaps. If the encoder fails, `append` is not called and the
    // result is an empty string.
    stbi_write_png_to_func(append, &bytes, image.width, image.height, 4, image.rgba.data(), 0);
    return bytes;
}

std::unique_ptr<OggReader> open_ogg(std::string bytes) {
    auto reader = std::make_unique<VorbisReader>(std::move(bytes));
    return reader->playable() ? std::move(reader) : nullptr;
}

}  // namespace host
