/*
 * Turns a JSON file and the atlas image it names into a Skeleton, or into null when a check fails.
 * The reader takes the atlas first, then bones, pieces and animations, since indices are checked
 * against lists filled earlier. Playing and drawing rely on what is ensured here, such as indices
 * in range, sorted keys and parents that come before their children.
 */
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/skeleton.h"

namespace engine {
namespace {

using nlohmann::json;

constexpr std::size_t max_file_bytes = 8 << 20;
// Small enough that a float, in which keys are stored, holds each whole number up to it exactly.
constexpr double max_number = 1e7;
constexpr int max_nesting = 16;
// In the order of Skeleton::Channel, since a name's position is cast to it.
constexpr std::string_view channel_names[] = {"x",     "y", "angle", "sx", "sy",
                                              "alpha", "r", "g",     "b",  "show"};

void require(bool condition) {
    if (!condition) throw std::invalid_argument("malformed skeleton");
}

double number(const json& value) {
    const double number = value.get<double>();
    require(std::abs(number) <= max_number);
    return number;
}

double number_or(const json& object, const char* key, double otherwise) {
    return object.contains(key) ? number(object[key]) : otherwise;
}

// Fractions are cut off, so 2.7 gives 2. Anything below 0 is refused, and so is the limit itself;
// a limit of 0 refuses everything.
std::size_t index_below(const json& value, std::size_t limit) {
    const double index = number(value);
    require(index >= 0 && index < static_cast<double>(limit));
    return static_cast<std::size_t>(index);
}

/// The list under that key; an absent one is empty.
const json& list(const json& object, const char* key) {
    // Static, because a reference to it is returned.
    static const json none = json::array();
    const json& found = object.contains(key) ? object[key] : none;
    require(found.is_array());
    return found;
}

Transform matrix(const json& m) {
    return {number(m.at(0)), number(m.at(1)), number(m.at(2)),
            number(m.at(3)), number(m.at(4)), number(m.at(5))};
}

}  // namespace

/// Fills a skeleton from its file, checking every index and size; throws at the first fault.
class SkeletonReader {
public:
    SkeletonReader(Skeleton& skeleton, const json& file, const host::Path& folder)
        : skeleton_(skeleton) {
        read_atlas(file, folder);
        for (const json& bone : list(file, "bones")) read_bone(bone, list(file, "slots").size());
        require(!skeleton.bones_.empty());
        for (const json& piece : list(file, "slots")) {
            skeleton.pieces_.push_back({index_below(piece.at("bone"), skeleton.bones_.size()),
                                        index_below(piece.at("region"), skeleton.regions_.size()),
                                        matrix(piece.at("place"))});
        }
        // The animation's own object is read as its outermost layer.
        for (const json& animation : list(file, "animations")) {
            skeleton.animations_.push_back({animation.at("name").get<std::string>(),
                                            number(animation.at("length")), layer(animation, 0)});
            require(skeleton.animations_.back().length >= 1);
        }
    }

private:
    void read_atlas(const json& file, const host::Path& folder) {
        const host::Path name = file.at("atlas").get<std::string>();
        // A bare file name, so that the atlas is looked for in the skeleton's own folder.
        require(name == name.filename());
        std::optional<Image> atlas = load_image(folder / name);
        require(atlas.has_value());
        // Regions do not overlap, which bounds the work of surveying them.
        double pixels_left = double(atlas->width) * atlas->height;
        for (const json& r : list(file, "regions")) {
            const Vec2 corner(index_below(r.at(0), atlas->width),
                              index_below(r.at(1), atlas->height));
            const Box area = Box::sized(corner, {index_below(r.at(2), atlas->width + 1),
                                                 index_below(r.at(3), atlas->height + 1)});
            // Corner and size can each be in range and still reach too far together: in an atlas
            // 256 wide, corner 200 and width 100 end at 300.
            require(!area.empty() && area.right <= atlas->width && area.bottom <= atlas->height);
            require((pixels_left -= area.width() * area.height()) >= 0);
            skeleton_.regions_.push_back(Region::survey(*atlas, area));
        }
        // Made after the surveys, which read the image that is moved away here. All regions share
        // this one texture.
        const auto texture = std::make_shared<Texture>(std::move(*atlas));
        for (Region& region : skeleton_.regions_) region.texture = texture;
    }

    void read_bone(const json& source, std::size_t pieces) {
        Skeleton::Bone bone;
        bone.name = source.at("name").get<std::string>();
        // Only an earlier bone can be the parent, which rules out cycles.
        if (source.at("parent") != -1) {
            // For the first bone the limit is 0, so that bone has to be a root.
            bone.parent = index_below(source["parent"], skeleton_.bones_.size());
        }
        bone.rest = matrix(source.at("rest"));
        // With 12 pieces the range is 0 to 12, where 12 puts the bone's content after the last
        // piece.
        bone.first_piece = index_below(source.at("slot"), pieces + 1);
        bone.alpha = number_or(source, "alpha", 1);
        bone.skin = source.value("skin", "");
        // A child comes later in the file, so the index cannot be checked against bones_ yet. In
        // pose() it is only compared, never used to look up a bone.
        if (source.contains("show")) bone.show = index_below(source["show"], max_number);
        const json& window = list(source, "window");
        // With an odd count of numbers, at(i + 1) throws on the last round.
        for (std::size_t i = 0; i < window.size(); i += 2) {
            bone.window.emplace_back(number(window.at(i)), number(window.at(i + 1)));
        }
        skeleton_.bones_.push_back(std::move(bone));
    }

    [[nodiscard]] Skeleton::Layer layer(const json& source, int nesting) const {
        constexpr double ever = std::numeric_limits<double>::infinity();
        // Bounds the recursion here, and with it that of play().
        require(nesting < max_nesting);
        // With nothing given, a layer is on at all times, at the full weight and on the clock of
        // its parent, and does not repeat.
        Skeleton::Layer layer{number_or(source, "from", -ever),
                              number_or(source, "to", ever),
                              number_or(source, "fade_in", 0),
                              number_or(source, "fade_out", 0),
                              number_or(source, "start", 0),
                              number_or(source, "speed", 1),
                              number_or(source, "period", 0),
                              {},
                              {}};
        for (const json& inner : list(source, "tracks")) layer.tracks.push_back(track(inner));
        for (const json& inner : list(source, "layers")) {
            layer.layers.push_back(this->layer(inner, nesting + 1));
        }
        return layer;
    }

    [[nodiscard]] Skeleton::Track track(const json& source) const {
        const auto* channel = std::find(std::begin(channel_names), std::end(channel_names),
                                        source.at("channel").get_ref<const std::string&>());
        require(channel != std::end(channel_names));
        Skeleton::Track track{index_below(source.at("bone"), skeleton_.bones_.size()),
                              static_cast<Skeleton::Channel>(channel - channel_names),
                              {}};
        constexpr auto eases = static_cast<std::size_t>(Skeleton::Ease::step) + 1;
        for (const json& key : list(source, "keys")) {
            const auto frame = static_cast<float>(number(key.at(0)));
            // The binary search in value_at needs this order. Equal frames are allowed, so that a
            // value can jump.
            require(track.keys.empty() || track.keys.back().frame <= frame);
            track.keys.push_back({frame, static_cast<float>(number(key.at(1))),
                                  static_cast<Skeleton::Ease>(index_below(key.at(2), eases))});
        }
        // value_at reads the first key without asking whether there is one.
        require(!track.keys.empty());
        return track;
    }

    Skeleton& skeleton_;
};

std::unique_ptr<Skeleton> Skeleton::load(const host::Path& path) {
    const std::optional<std::string> text = host::read_file(path, max_file_bytes);
    if (!text) return nullptr;
    try {
        auto skeleton = std::make_unique<Skeleton>();
        // The reader does all its work in its constructor and is gone after this line.
        SkeletonReader(*skeleton, json::parse(*text), path.parent_path());
        return skeleton;
    } catch (const std::exception&) {
        // Parser errors and failed checks end alike; the half-filled skeleton has been let go by
        // then.
        return nullptr;
    }
}

}  // namespace engine
