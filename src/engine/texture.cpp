/*
 * Prepares pictures for drawing. Colours are multiplied by their alpha, images are surveyed for
 * the places where anything can show, and the pixels go to OpenGL when a texture is first bound. A
 * survey reads an Image rather than a Texture, because that first bind gives the pixels up and
 * leaves just the size in memory. Binding needs a current OpenGL context; the surveys and the
 * pixel arithmetic do not.
 */
#include "engine/texture.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace engine {
namespace {

constexpr int cell_size = 32;
/// Filtering reaches this far beyond the last visible pixel.
constexpr int filter_reach = 2;
/// Atlas regions lie 8 pixels apart, which smaller copies than this would smear together.
constexpr int smallest_mipmap = 3;

/// The bitwise "or" and "and" of some pixels, of which the alpha is the highest byte.
struct Coverage {
    // Neutral starting values: 0 changes nothing under "or", all ones nothing under "and". With no
    // pixels added, both clear() and solid() hold.
    std::uint32_t any = 0;
    std::uint32_t all = ~0U;

    static Coverage of(const std::uint8_t* pixels, std::size_t count) {
        std::uint32_t any = 0, all = ~0U;
        for (std::size_t i = 0; i < count; ++i) {
            std::uint32_t pixel;
            std::memcpy(&pixel, pixels + i * 4, 4);
            any |= pixel;
            all &= pixel;
        }
        return {any, all};
    }
    void add(const Coverage& more) {
        any |= more.any;
        all &= more.all;
    }
    [[nodiscard]] bool clear() const { return any >> 24 == 0; }
    [[nodiscard]] bool solid() const { return all >> 24 == 255; }
};

Coverage coverage_of(const Image& image, const Box& area) {
    Coverage coverage;
    for (auto y = std::size_t(area.top); y < std::size_t(area.bottom); ++y) {
        coverage.add(Coverage::of(&image.rgba[(y * image.width + std::size_t(area.left)) * 4],
                                  std::size_t(area.width())));
    }
    return coverage;
}

/// Adds a run of cells, as part of the patch right above it when that is just as wide.
void add_patch(std::vector<Box>& patches, const Box& run) {
    if (run.empty()) return;
    for (Box& patch : patches) {
        // Sides are compared exactly, so a run that is one cell wider than the patch above starts
        // its own.
        if (patch.bottom == run.top && patch.left == run.left && patch.right == run.right) {
            patch.bottom = run.bottom;
            return;
        }
    }
    patches.push_back(run);
}

/// Half the size: each pixel the mean of the two by two below it, as premultiplied alpha wants.
Image halved(const Image& image) {
    // An odd last row or column is dropped, so 5 pixels become 2. A side of 1 stays 1, and
    // source() then reads its one row or column twice.
    Image half{std::max(1, image.width / 2), std::max(1, image.height / 2), {}};
    half.rgba.resize(std::size_t(half.width) * half.height * 4);
    const auto source = [&](int x, int y) {
        return &image.rgba[(std::size_t(std::min(y, image.height - 1)) * image.width +
                            std::size_t(std::min(x, image.width - 1))) *
                           4];
    };
    std::uint8_t* out = half.rgba.data();
    for (int y = 0; y < half.height; ++y) {
        for (int x = 0; x < half.width; ++x) {
            const std::uint8_t* a = source(2 * x, 2 * y);
            const std::uint8_t* b = source(2 * x + 1, 2 * y);
            const std::uint8_t* c = source(2 * x, 2 * y + 1);
            const std::uint8_t* d = source(2 * x + 1, 2 * y + 1);
            for (int channel = 0; channel < 4; ++channel, ++out) {
                *out = std::uint8_t((a[channel] + b[channel] + c[channel] + d[channel] + 2) / 4);
            }
        }
    }
    return half;
}

}  // namespace

void premultiply(Image& image) {
    std::uint8_t* bytes = image.rgba.data();
    for (std::size_t i = 0, end = image.rgba.size(); i < end; i += 4) {
        std::uint32_t pixel;
        std::memcpy(&pixel, bytes + i, 4);
        // Most pixels are solid or clear, and solid ones stay as they are.
        const std::uint32_t alpha = pixel >> 24;
        if (alpha == 255) continue;
        if (alpha == 0) {
            std::memset(bytes + i, 0, 4);
            continue;
        }
        // Red and blue are scaled in one go; adding the high byte turns / 256 into / 255.
        std::uint32_t red_blue = (pixel & 0xFF00FF) * alpha + 0x800080;
        // For a red of 200 under alpha 128: 200 * 128 + 128 is 25728, adding its high byte 100
        // gives 25828, and the shift leaves 100. Neither sum passes 65535, so red cannot spill
        // into blue.
        red_blue = (red_blue + (red_blue >> 8 & 0xFF00FF)) >> 8 & 0xFF00FF;
        std::uint32_t green = (pixel >> 8 & 0xFF) * alpha + 0x80;
        green = (green + (green >> 8)) & 0xFF00;
        pixel = alpha << 24 | green | red_blue;
        std::memcpy(bytes + i, &pixel, 4);
    }
}

void unpremultiply(Image& image) {
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        const int alpha = image.rgba[i + 3];
        if (alpha == 0 || alpha == 255) continue;
        for (std::size_t c = i; c < i + 3; ++c) {
            // The division rounds down, so a trip there and back can lose a step: 200 under alpha
            // 128 becomes 100 and returns as 199. The limit is for colours above their alpha,
            // which would overflow the byte.
            image.rgba[c] = static_cast<std::uint8_t>(std::min(255, image.rgba[c] * 255 / alpha));
        }
    }
}

Texture::Texture(Image image) : image_(std::move(image)) {}

Texture::~Texture() {
    // Both names stay 0 until the first bind, so a texture that was never used makes no OpenGL
    // call here.
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (name_) glDeleteTextures(1, &name_);
}

void Texture::bind(bool mipmapped) {
    const bool fresh = name_ == 0;
    if (fresh) glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    if (fresh) {
        // OpenGL's default filter expects smaller copies, and a texture without them would be
        // incomplete. The level limit lets a chain that stops there count as complete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, smallest_mipmap);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width(), height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image_.rgba.empty() ? nullptr : image_.rgba.data());
    }
    if (mipmapped && !has_mipmaps_) {
        // From the pixels while they are at hand, which costs a fraction of what the graphics
        // processor's own way does on a software renderer.
        if (image_.rgba.empty()) {
            // Reached by a render target, or by a texture whose pixels went in an earlier bind
            // without smaller copies.
            glGenerateMipmap(GL_TEXTURE_2D);
        } else {
            Image smaller = halved(image_);
            for (int level = 1; level <= smallest_mipmap; ++level, smaller = halved(smaller)) {
                glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, smaller.width, smaller.height, 0,
                             GL_RGBA, GL_UNSIGNED_BYTE, smaller.rgba.data());
                // The chain ends at one pixel: 4 by 2 gives 2 by 1, then 1 by 1, and level 3 is
                // not made.
                if (smaller.width == 1 && smaller.height == 1) break;
            }
        }
        has_mipmaps_ = true;
    }
    // Assigning a new vector releases the storage, which clear() would keep. Width and height stay
    // for size().
    if (fresh) image_.rgba = std::vector<std::uint8_t>();
}

void Texture::bind_as_target() {
    // Whatever is drawn next makes the smaller copies stale; the next mipmapped bind makes them
    // again.
    has_mipmaps_ = false;
    if (framebuffer_) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        return;
    }
    bind(false);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name_, 0);
}

Region Region::survey(const Image& image, const Box& area) {
    Region region{.area = area, .opaque = coverage_of(image, area).solid()};
    if (region.opaque) region.patches = {area};
    for (double top = area.top; top < area.bottom && !region.opaque; top += cell_size) {
        Box run;
        for (double left = area.left; left < area.right; left += cell_size) {
            const Box cell = Box::sized({left, top}, Vec2(cell_size)).overlap(area);
            // With the margin, a visible pixel in column 33 also keeps the cell of columns 0 to
            // 31, whose edge it can blend into.
            const Box reach = Box::around(cell.centre(), cell.size() + 2.0 * filter_reach);
            if (coverage_of(image, reach.overlap(area)).clear()) {
                add_patch(region.patches, std::exchange(run, {}));
            } else {
                run = run.joined(cell);
            }
        }
        add_patch(region.patches, run);
    }
    for (Box& patch : region.patches) {
        // In an area 128 wide that starts at 64, a patch from 96 to 128 becomes 0.25 to 0.5.
        const Box inner = patch.moved(-area.corner());
        patch = {inner.left / area.width(), inner.top / area.height(), inner.right / area.width(),
                 inner.bottom / area.height()};
        region.extent = region.extent.joined(patch);
    }
    return region;
}

Region Region::survey_placed(const Image& image, const host::Placement& placement) {
    const Vec2 size(image.width, image.height);
    Region region = survey(image, Box::sized({0, 0}, size));
    // Image pixels to the whole picture's, and the whole in image pixels.
    const Vec2 scale =
        Vec2(placement.right - placement.left, placement.bottom - placement.top) / size;
    // Take an image 100 pixels wide, placed from 20 to 70 in a picture 200 wide. The scale is 0.5,
    // so the area runs from -40 to 360 in image pixels, and a patch over the full image becomes
    // 0.1 to 0.35. The area may thus reach outside the image, where there are no pixels to sample.
    const Vec2 corner = -Vec2(placement.left, placement.top) / scale;
    region.area = Box::sized(corner, Vec2(placement.width, placement.height) / scale);
    // A solid image still leaves a clear margin unless it reaches all four sides of the picture.
    region.opaque = region.opaque && placement.left <= 0 && placement.top <= 0 &&
                    placement.right >= placement.width && placement.bottom >= placement.height;
    const Transform into_whole =
        Transform::of({0, 0}, 1.0 / region.area.size()) * Transform::of(-corner, size);
    region.extent = {};
    for (Box& patch : region.patches) {
        patch = into_whole(patch);
        region.extent = region.extent.joined(patch);
    }
    return region;
}

Region Region::whole(std::shared_ptr<Texture> texture, bool opaque) {
    // The size is read before the return statement moves the pointer away.
    const Box area = Box::sized({0, 0}, texture->size());
    constexpr Box all{0, 0, 1, 1};
    return {std::move(texture), area, {all}, all, opaque};
}

}  // namespace engine
