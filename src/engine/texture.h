#pragma once

#include <memory>
#include <vector>

#include "engine/geometry.h"
#include "host/codecs.h"

namespace engine {

using host::Image;

/// Turns straight alpha into the premultiplied alpha that everything is drawn with, and back.
void premultiply(Image& image);
void unpremultiply(Image& image);

/// A picture on the graphics processor. Its pixels go there when it is first drawn.
class Texture {
public:
    /// From premultiplied pixels; without any, its content is whatever is rendered into it.
    explicit Texture(Image image);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    [[nodiscard]] int width() const { return image_.width; }
    [[nodiscard]] int height() const { return image_.height; }
    [[nodiscard]] Vec2 size() const { return {width(), height()}; }

    /// Binds it to the active unit, making its smaller copies if they are wanted and missing.
    void bind(bool mipmapped);
    /// Makes it the target of drawing.
    void bind_as_target();

private:
    Image image_;
    unsigned name_ = 0;
    unsigned framebuffer_ = 0;
    bool has_mipmaps_ = false;
};

/// A rectangle of a texture, with what is known about where it is clear. Filling pixels is what
/// a frame costs, so the clear places of a large picture are never drawn.
struct Region {
    /// Studies `area` of the image from which `texture` will be made.
    static Region survey(const Image& image, const Box& area);
    /// All of a texture whose pixels are not at hand.
    static Region whole(std::shared_ptr<Texture> texture, bool opaque);
    /// Studies all of the image, which is the part of a larger picture that `placement` says:
    /// the region is all of that picture, and only the image's pixels can show.
    static Region survey_placed(const Image& image, const host::Placement& placement);

    std::shared_ptr<Texture> texture;
    /// In pixels.
    Box area;
    /// Boxes that cover all that is not clear, as fractions of `area`, and the one around them.
    std::vector<Box> patches;
    Box extent;
    bool opaque = false;
};

}  // namespace engine
