#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/pool.h"
#include "host/files.h"

namespace engine {

class Skeleton;
class Workers;
struct SpriteData;

/// Pictures are baked at this many pixels to a room unit.
inline constexpr double baked_density = 2;

/// Where and how something is drawn.
struct Look {
    Vec2 position = {};
    Vec2 scale = {1, 1};
    double angle = 0;
    Colour colour = white;
    double alpha = 1;

    [[nodiscard]] Transform transform() const { return Transform::of(position, scale, angle); }
};

/// A handle to a picture of one or more frames, a skeleton, or a bare touch rectangle. Everything
/// is in room units. An empty or dead one has no size and draws nothing.
class Sprite {
public:
    Sprite() = default;

    explicit operator bool() const;
    bool operator==(const Sprite&) const = default;

    /// The asset path that it was loaded from, or the name that it was made under.
    [[nodiscard]] std::string name() const;
    /// Of a skeleton, the size of its setup pose.
    [[nodiscard]] Vec2 size() const;
    [[nodiscard]] double width() const { return size().x; }
    [[nodiscard]] double height() const { return size().y; }
    /// From the top left corner; at first the centre. A skeleton is drawn about its own origin.
    [[nodiscard]] Vec2 origin() const;
    void set_origin(Vec2 origin) const;
    [[nodiscard]] int frames() const;
    /// Null unless it is one.
    [[nodiscard]] const Skeleton* skeleton() const;
    /// Of a picture's first frame; null otherwise.
    [[nodiscard]] std::shared_ptr<Texture> texture() const;

    /// The box around the first frame's pixels whose alpha (0 to 255) is above the tolerance,
    /// measured from the origin.
    [[nodiscard]] Box bounds(int alpha_tolerance = 0) const;
    /// Whether the first frame has such a pixel at that offset from the origin.
    [[nodiscard]] bool covers(Vec2 offset, int alpha_tolerance = 0) const;

    /// Draws a picture's frame, or a skeleton's default animation at that frame.
    void draw(Canvas& canvas, const Look& look, double frame = 0) const;
    void draw_at(Canvas& canvas, Vec2 position) const { draw(canvas, Look{.position = position}); }
    void draw_stretched(Canvas& canvas, const Box& over, Paint paint = {}) const;
    /// Draws only `part` of a picture, measured from its top left corner, in its usual place.
    void draw_part(Canvas& canvas, const Look& look, const Box& part) const;
    /// Draws a picture's first frame through any map of its units about its origin.
    void draw_mapped(Canvas& canvas, const Transform& transform, Paint paint) const;

private:
    friend class OwnedSprite;
    friend class Sprites;
    friend struct SpriteData;
    explicit Sprite(Handle<SpriteData> handle) : handle_(handle) {}
    /// Null when empty or dead; otherwise with its pixels, waiting for them if they are still being
    /// decoded.
    [[nodiscard]] SpriteData* ready() const;

    Handle<SpriteData> handle_;
};

/// The one holder of a sprite, which frees it when it goes. Copies of it are plain handles.
class OwnedSprite : public Sprite {
public:
    OwnedSprite() = default;
    OwnedSprite(OwnedSprite&& other) noexcept { *this = std::move(other); }
    OwnedSprite& operator=(OwnedSprite&& other) noexcept;
    ~OwnedSprite();

private:
    friend class Sprites;
    explicit OwnedSprite(Handle<SpriteData> handle) : Sprite(handle) {}
};

/// Makes sprites. Whatever cannot be loaded comes back empty.
///
/// Files are decoded on other threads where there are any: a sprite has its size at once, and the
/// first thing that needs its pixels, its bounds or its skeleton waits for them. The results are
/// the same as when they are decoded on the spot.
class Sprites {
public:
    explicit Sprites(host::Path assets);
    ~Sprites();

    /// A ".png" picture or a ".json" skeleton under the asset folder, which does not change while
    /// the game runs: a file from which a living sprite was loaded is not read again. A missing
    /// file or a picture with a bad header comes back empty at once; one that turns out to be
    /// damaged when it is decoded goes to `on_failure` then, and shows what that gives.
    OwnedSprite load(const std::string& path);
    /// The pictures `stem` + "_0.png", "_1.png" and so on as the frames of one sprite.
    OwnedSprite load_frames(const std::string& stem, int count);
    /// From premultiplied pixels, `density` of them to a unit.
    OwnedSprite from_image(std::string name, Image image, double density);
    /// Shows an opaque texture that is rendered elsewhere, a pixel to a unit.
    OwnedSprite from_texture(std::string name, std::shared_ptr<Texture> texture);
    /// Draws nothing and covers all of its size.
    OwnedSprite rectangle(std::string name, Vec2 size);

    [[nodiscard]] std::size_t count() const { return pool_.size(); }

    /// Given the asset path of a file that could not be decoded, once. Every sprite of that file
    /// then shows the sprite that it gives in its stead, with its size and shape; with none, it
    /// draws nothing.
    std::function<Sprite(const std::string& path)> on_failure;

private:
    OwnedSprite add(SpriteData data);
    OwnedSprite load_file(const std::string& path);
    /// The pictures in those files as the frames of one sprite.
    OwnedSprite decode_later(std::string name, const std::vector<std::string>& files);

    host::Path assets_;
    Pool<SpriteData> pool_;
    /// The last sprite loaded from each file, which may have gone since.
    std::map<std::string, Sprite> loaded_;
    /// Last, so that it is the first to go: no decoding outlives the rest.
    std::unique_ptr<Workers> workers_;
};

/// The premultiplied pixels of a PNG file.
std::optional<Image> load_image(const host::Path& path);

}  // namespace engine
