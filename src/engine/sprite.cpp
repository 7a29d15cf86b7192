#include "engine/sprite.h"

#include <utility>

#include "engine/skeleton.h"

namespace engine {

struct SpriteData {
    std::string name;
    Vec2 size = {};
    Vec2 origin = {};
    std::vector<Region> frames = {};
    /// Shared with the other sprites loaded from the same file.
    std::shared_ptr<const Skeleton> skeleton = {};
    /// The first frame's alpha, a byte to a unit; empty when it covers all of `bounds`.
    std::vector<std::uint8_t> mask = {};
    int mask_width = 0;
    /// From the top left corner.
    Box bounds = {};

    [[nodiscard]] Box mask_bounds(int alpha_tolerance) const {
        const auto solid = [&](std::uint8_t alpha) { return alpha > alpha_tolerance; };
        Box box;
        for (std::size_t y = 0; y * mask_width < mask.size(); ++y) {
            const auto row = mask.begin() + static_cast<std::ptrdiff_t>(y * mask_width);
            const auto first = std::find_if(row, row + mask_width, solid);
            const auto last = std::find_if(std::reverse_iterator(row + mask_width),
                                           std::reverse_iterator(first), solid);
            box = box.joined({double(first - row), double(y), double(last.base() - row), y + 1.0});
        }
        return box.empty() ? Box{} : box;
    }

    void add_frame(Image image, double density) {
        const auto& placement = image.placement;
        Region region =
            placement ? Region::survey_placed(image, *placement)
                      : Region::survey(image, Box::sized({0, 0}, {image.width, image.height}));
        if (frames.empty()) {
            size = (placement ? Vec2(placement->width, placement->height) : region.area.size()) /
                   density;
            bounds = Box::sized({0, 0}, size);
            if (!region.opaque) take_mask(image, region.area);
        }
        region.texture = std::make_shared<Texture>(std::move(image));
        frames.push_back(std::move(region));
    }

    /// `area` is the whole picture in the image's pixels.
    void take_mask(const Image& image, const Box& area) {
        mask_width = static_cast<int>(std::ceil(size.x));
        mask.resize(static_cast<std::size_t>(mask_width * std::ceil(size.y)));
        const Vec2 density = area.size() / size;
        // The nearest pixel of the image; a cropped one is clear along its edges.
        const auto source = [&](int unit, int axis, int pixels) {
            const double pixel = std::floor(area.corner()[axis] + (unit + 0.5) * density[axis]);
            return std::size_t(std::clamp(pixel, 0.0, pixels - 1.0));
        };
        std::vector<std::size_t> columns(mask_width);
        for (int x = 0; x < mask_width; ++x) columns[x] = source(x, 0, image.width) * 4 + 3;
        for (std::size_t y = 0; y * mask_width < mask.size(); ++y) {
            const std::uint8_t* row =
                &image.rgba[source(int(y), 1, image.height) * image.width * 4];
            for (int x = 0; x < mask_width; ++x) mask[y * mask_width + x] = row[columns[x]];
        }
        bounds = mask_bounds(0);
    }

    /// Maps the unit square to the picture's units about its origin.
    [[nodiscard]] Transform place() const { return Transform::of(-origin, size); }
};

Sprite::operator bool() const {
    return handle_.get() != nullptr;
}

std::string Sprite::name() const {
    return *this ? handle_.get()->name : "";
}

Vec2 Sprite::size() const {
    return *this ? handle_.get()->size : Vec2();
}

Vec2 Sprite::origin() const {
    return *this ? handle_.get()->origin : Vec2();
}

void Sprite::set_origin(Vec2 origin) const {
    if (*this) handle_.get()->origin = origin;
}

int Sprite::frames() const {
    return *this ? static_cast<int>(handle_.get()->frames.size()) : 0;
}

const Skeleton* Sprite::skeleton() const {
    return *this ? handle_.get()->skeleton.get() : nullptr;
}

std::shared_ptr<Texture> Sprite::texture() const {
    return frames() > 0 ? handle_.get()->frames[0].texture : nullptr;
}

Box Sprite::bounds(int alpha_tolerance) const {
    const SpriteData* data = handle_.get();
    if (!data) return {};
    if (data->skeleton) return data->bounds;
    const bool known = alpha_tolerance == 0 || data->mask.empty();
    return (known ? data->bounds : data->mask_bounds(alpha_tolerance)).moved(-data->origin);
}

bool Sprite::covers(Vec2 offset, int alpha_tolerance) const {
    const SpriteData* data = handle_.get();
    if (!data || !bounds().contains(offset)) return false;
    if (data->mask.empty()) return true;
    const Vec2 point = glm::max(offset + data->origin, 0.0);
    const std::size_t index = std::size_t(point.y) * data->mask_width + std::size_t(point.x);
    return point.x < data->mask_width && index < data->mask.size() &&
           data->mask[index] > alpha_tolerance;
}

void Sprite::draw(Canvas& canvas, const Look& look, double frame) const {
    if (skeleton()) skeleton()->draw(canvas, Costume{}, frame, look);
    if (frames() == 0) return;
    const SpriteData& data = *handle_.get();
    canvas.region(data.frames[static_cast<std::size_t>(std::max(frame, 0.0)) % data.frames.size()],
                  look.transform() * data.place(), {look.colour, look.alpha});
}

void Sprite::draw_stretched(Canvas& canvas, const Box& over, Paint paint) const {
    if (frames() > 0) canvas.region(handle_.get()->frames[0], Transform::onto(over), paint);
}

void Sprite::draw_part(Canvas& canvas, const Look& look, const Box& part) const {
    if (frames() == 0) return;
    const SpriteData& data = *handle_.get();
    canvas.region(data.frames[0], look.transform() * data.place(), {look.colour, look.alpha},
                  Transform::of({0, 0}, 1.0 / data.size)(part).overlap({0, 0, 1, 1}));
}

void Sprite::draw_mapped(Canvas& canvas, const Transform& transform, Paint paint) const {
    if (frames() == 0) return;
    canvas.region(handle_.get()->frames[0], transform * handle_.get()->place(), paint);
}

OwnedSprite& OwnedSprite::operator=(OwnedSprite&& other) noexcept {
    std::exchange(handle_, std::exchange(other.handle_, {})).remove();
    return *this;
}

OwnedSprite::~OwnedSprite() {
    handle_.remove();
}

Sprites::Sprites(host::Path assets) : assets_(std::move(assets)) {}
Sprites::~Sprites() = default;

OwnedSprite Sprites::load(const std::string& path) {
    // A file that is in use already is not decoded twice: the copy shares its pixels, and has an
    // origin of its own.
    if (const auto found = loaded_.find(path); found != loaded_.end()) {
        if (const SpriteData* loaded = found->second.handle_.get()) {
            SpriteData copy = *loaded;
            return add(std::move(copy));
        }
    }
    OwnedSprite sprite = load_file(path);
    if (sprite) loaded_.insert_or_assign(path, Sprite(sprite));
    return sprite;
}

OwnedSprite Sprites::load_file(const std::string& path) {
    if (!path.ends_with(".json")) {
        std::optional<Image> image = load_image(assets_ / path);
        return image ? from_image(path, std::move(*image), baked_density) : OwnedSprite();
    }
    SpriteData data{.name = path, .skeleton = Skeleton::load(assets_ / path)};
    if (!data.skeleton) return {};
    data.bounds = data.skeleton->setup_bounds();
    data.size = data.bounds.size();
    return add(std::move(data));
}

OwnedSprite Sprites::load_frames(const std::string& stem, int count) {
    SpriteData data{.name = stem};
    for (int frame = 0; frame < count; ++frame) {
        auto image = load_image(assets_ / (stem + "_" + std::to_string(frame) + ".png"));
        if (!image) return {};
        data.add_frame(std::move(*image), baked_density);
    }
    return add(std::move(data));
}

OwnedSprite Sprites::from_image(std::string name, Image image, double density) {
    SpriteData data{.name = std::move(name)};
    data.add_frame(std::move(image), density);
    return add(std::move(data));
}

OwnedSprite Sprites::from_texture(std::string name, std::shared_ptr<Texture> texture) {
    OwnedSprite sprite = rectangle(std::move(name), texture->size());
    sprite.handle_.get()->frames.push_back(Region::whole(std::move(texture), true));
    return sprite;
}

OwnedSprite Sprites::rectangle(std::string name, Vec2 size) {
    return add({.name = std::move(name), .size = size, .bounds = Box::sized({0, 0}, size)});
}

OwnedSprite Sprites::add(SpriteData data) {
    data.origin = data.size / 2.0;
    return OwnedSprite(pool_.add(std::make_unique<SpriteData>(std::move(data))));
}

std::optional<Image> load_image(const host::Path& path) {
    const std::optional<std::string> bytes = host::read_file(path);
    std::optional<Image> image = bytes ? host::decode_png(*bytes) : std::nullopt;
    if (image) premultiply(*image);
    if (image) image->placement = host::png_placement(*bytes);
    return image;
}

}  // namespace engine
