#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/sprite.h"

namespace engine {

/// A picture that stands in the place of all that a slot holds, its origin on the slot's pivot.
struct Attachment {
    std::string name;
    Sprite sprite;
    double scale = 1;
};

/// Where an animation stood when another took over.
struct Interruption {
    std::string animation;
    double frame = 0;
};

/// What one user of a skeleton has chosen. Names that the skeleton lacks change nothing.
struct Costume {
    /// Empty for the default animation.
    std::string animation = {};
    /// Empty for the default skin.
    std::string skin = {};
    /// By slot name.
    std::map<std::string, Colour, std::less<>> tints = {};
    std::map<std::string, Attachment, std::less<>> attachments = {};
    /// The bones glide from that pose during the first frames of `animation`.
    std::optional<Interruption> interrupted = {};
    /// By bone name: degrees on top of what the animation turns it by.
    std::map<std::string, double, std::less<>> turns = {};
};

/// A baked cut-out figure or cartoon: a tree of bones, pieces of an atlas in drawing order, and
/// animations. Every named bone is also a slot. It never changes after loading.
class Skeleton {
public:
    enum class Ease { linear, smooth, in, out, back, wind, bounce, spring, step };
    enum class Channel { x, y, angle, sx, sy, alpha, r, g, b, show };

    struct Key {
        float frame;
        float value;
        /// Leads into this key.
        Ease ease;
    };
    struct Track {
        std::size_t bone;
        Channel channel;
        std::vector<Key> keys;
    };
    /// Tracks on a clock of their own. Layers combine: offsets add up and factors multiply.
    struct Layer {
        double from, to, fade_in, fade_out;
        double start, speed, period;
        std::vector<Track> tracks;
        std::vector<Layer> layers;
    };
    struct Animation {
        std::string name;
        double length;
        Layer motion;
    };

    /// Null when the file or its atlas is missing, malformed or absurd.
    static std::unique_ptr<Skeleton> load(const host::Path& path);

    [[nodiscard]] const std::vector<Animation>& animations() const { return animations_; }
    /// The first one for an empty name; null for an unknown one.
    [[nodiscard]] const Animation* find(std::string_view name) const;

    /// An unknown animation shows the setup pose.
    void draw(Canvas& canvas, const Costume& costume, double frame, const Look& look) const;
    /// The box around the pieces that this pose shows.
    [[nodiscard]] Box bounds(const Costume& costume, double frame, const Transform& place) const;
    [[nodiscard]] Box setup_bounds() const;

private:
    friend class SkeletonReader;

    struct Bone {
        std::string name;
        std::optional<std::size_t> parent;
        Transform rest;
        /// Where in the drawing order its content begins.
        std::size_t first_piece;
        double alpha;
        std::string skin;
        /// Of a switch: the one child that shows.
        std::optional<std::size_t> show;
        /// Convex; clips what its descendants draw.
        std::vector<Vec2> window;
    };
    struct Piece {
        std::size_t bone;
        std::size_t region;
        Transform place;
    };
    struct Motion;
    struct Posed;

    static void play(const Layer& layer, double time, double weight, std::vector<Motion>& motions);
    void glide(const Interruption& from, double frame, std::vector<Motion>& motions) const;
    [[nodiscard]] std::vector<Posed> pose(const Animation* animation, const Costume& costume,
                                          double frame, const Transform& place, Paint paint) const;
    [[nodiscard]] Box bounds(const std::vector<Posed>& pose) const;

    std::vector<Region> regions_;
    /// Parents come before their children.
    std::vector<Bone> bones_;
    std::vector<Piece> pieces_;
    std::vector<Animation> animations_;
};

}  // namespace engine
