#include "engine/sprite.h"

#include <utility>

#include "engine/skeleton.h"
#include "engine/workers.h"

namespace engine {
namespace {

/// Enough to decode a room's pictures side by side without crowding out the renderer's threads.
constexpr int most_workers = 6;
/// Far more than the largest baked picture takes.
constexpr std::size_t max_picture_bytes = 32 << 20;

/// A picture's alpha, a byte to a unit.
struct Mask {
    std::vector<std::uint8_t> alpha = {};
    int width = 0;

    [[nodiscard]] Box bounds(int alpha_tolerance) const {
        const auto solid = [&](std::uint8_t value) { return value > alpha_tolerance; };
        Box box;
        for (std::size_t y = 0; y * width < alpha.size(); ++y) {
            const auto row = alpha.begin() + static_cast<std::ptrdiff_t>(y * width);
            const auto first = std::find_if(row, row + width, solid);
            const auto last = std::find_if(std::reverse_iterator(row + width),
                                           std::reverse_iterator(first), solid);
            box = box.joined({double(first - row), double(y), double(last.base() - row), y + 1.0});
        }
        return box.empty() ? Box{} : box;
    }

    /// `area` is the whole picture in the image's pixels, and `size` in units.
    static Mask take(const Image& image, const Box& area, Vec2 size) {
        Mask mask{.width = static_cast<int>(std::ceil(size.x))};
        mask.alpha.resize(static_cast<std::size_t>(mask.width * std::ceil(size.y)));
        const Vec2 density = area.size() / size;
        // The nearest pixel of the image; a cropped one is clear along its edges.
        const auto source = [&](int unit, int axis, int pixels) {
            const double pixel = std::floor(area.corner()[axis] + (unit + 0.5) * density[axis]);
            return std::size_t(std::clamp(pixel, 0.0, pixels - 1.0));
        };
        std::vector<std::size_t> columns(mask.width);
        for (int x = 0; x < mask.width; ++x) columns[x] = source(x, 0, image.width) * 4 + 3;
        for (std::size_t y = 0; y * mask.width < mask.alpha.size(); ++y) {
            const std::uint8_t* row =
                &image.rgba[source(int(y), 1, image.height) * image.width * 4];
            for (int x = 0; x < mask.width; ++x) mask.alpha[y * mask.width + x] = row[columns[x]];
        }
        return mask;
    }
};

/// In pixels, of a picture that may be stored cropped or coarser.
Vec2 whole_size(int width, int height, const std::optional<host::Placement>& placement) {
    return placement ? Vec2(placement->width, placement->height) : Vec2(width, height);
}

/// A frame's premultiplied pixels and what is known of them, before they go into a texture.
struct Frame {
    Image image;
    /// Without its texture.
    Region region;
    // Of the first frame only.
    Vec2 size = {};
    /// Empty when it covers all of its size.
    Mask mask = {};
    /// From the top left corner.
    Box bounds = {};

    /// Touches nothing but its arguments, so that any thread can do it.
    static Frame study(Image image, double density, bool first) {
        const auto& placement = image.placement;
        Frame frame{
            .region = placement
                          ? Region::survey_placed(image, *placement)
                          : Region::survey(image, Box::sized({0, 0}, {image.width, image.height}))};
        if (first) {
            frame.size = whole_size(image.width, image.height, placement) / density;
            frame.bounds = Box::sized({0, 0}, frame.size);
            if (!frame.region.opaque) {
                frame.mask = Mask::take(image, frame.region.area, frame.size);
                frame.bounds = frame.mask.bounds(0);
            }
        }
        frame.image = std::move(image);
        return frame;
    }
};

std::optional<Frame> decode_frame(const std::string& bytes, double density, bool first) {
    std::optional<Image> image = host::decode_png(bytes);
    if (!image) return std::nullopt;
    premultiply(*image);
    image->placement = host::png_placement(bytes);
    return Frame::study(std::move(*image), density, first);
}

template <class T>
T take_or_nothing(std::future<T>& result) {
    try {
        return result.get();
    } catch (const std::exception&) {
        return T();
    }
}

}  // namespace

/// What a sprite's files become on other threads; shared by the sprites loaded from the same file.
/// Only the game's thread touches it, and the jobs give their results through futures: a texture,
/// and what goes with it, is never made or let go on another thread.
struct Decoding {
    Decoding(std::string path, const std::function<Sprite(const std::string&)>* on_failure,
             bool skeletal = false)
        : path(std::move(path)), on_failure(on_failure), skeletal(skeletal) {}

    std::string path;
    const std::function<Sprite(const std::string&)>* on_failure;
    /// Whether it is a skeleton, whose size is only known once it has been read.
    bool skeletal = false;
    std::vector<std::future<std::optional<Frame>>> pictures = {};
    std::future<std::shared_ptr<const Skeleton>> skeleton_job = {};

    // What they came to, once waited for.
    bool finished = false;
    std::vector<Region> frames = {};
    std::shared_ptr<const Skeleton> skeleton = {};
    Mask mask = {};
    Box bounds = {};
    /// Shown instead when the files could not be decoded.
    Sprite stand_in = {};

    void finish() {
        if (std::exchange(finished, true)) return;
        bool failed = false;
        if (skeleton_job.valid()) {
            skeleton = take_or_nothing(skeleton_job);
            failed = !skeleton;
            if (skeleton) bounds = skeleton->setup_bounds();
        }
        for (auto& picture : pictures) {
            std::optional<Frame> frame = take_or_nothing(picture);
            if (!frame || failed) {
                failed = true;
                continue;
            }
            if (frames.empty()) {
                mask = std::move(frame->mask);
                bounds = frame->bounds;
            }
            frame->region.texture = std::make_shared<Texture>(std::move(frame->image));
            frames.push_back(std::move(frame->region));
        }
        pictures.clear();
        if (failed) {
            frames.clear();
            mask = {};
            if (*on_failure) stand_in = (*on_failure)(path);
        }
    }
};

struct SpriteData {
    std::string name;
    Vec2 size = {};
    Vec2 origin = {};
    std::vector<Region> frames = {};
    /// Shared with the other sprites loaded from the same file.
    std::shared_ptr<const Skeleton> skeleton = {};
    /// The first frame's; empty when it covers all of `bounds`.
    Mask mask = {};
    /// From the top left corner.
    Box bounds = {};
    /// Until its files have been decoded; shared with the copies made meanwhile.
    std::shared_ptr<Decoding> decoding = {};
    /// The origin is in the middle, wherever that turns out to be.
    bool centred = true;

    [[nodiscard]] bool sized_later() const { return decoding && decoding->skeletal; }

    void add_frame(Frame frame) {
        if (frames.empty()) {
            size = frame.size;
            mask = std::move(frame.mask);
            bounds = frame.bounds;
        }
        frame.region.texture = std::make_shared<Texture>(std::move(frame.image));
        frames.push_back(std::move(frame.region));
    }

    /// Waits for the files, if they are still being decoded.
    void settle() {
        if (!decoding) return;
        const std::shared_ptr<Decoding> done = std::exchange(decoding, {});
        done->finish();
        if (const SpriteData* other = done->stand_in.ready(); other && other != this) {
            take_look_of(*other);
        } else {
            frames = done->frames;
            skeleton = done->skeleton;
            mask = done->mask;
            if (skeleton) {
                bounds = done->bounds;
                size = bounds.size();
            } else if (!frames.empty()) {
                bounds = done->bounds;
            }
        }
        if (centred) origin = size / 2.0;
    }

    /// Everything that is shown and touched, but not the name or the origin.
    void take_look_of(const SpriteData& other) {
        size = other.size;
        frames = other.frames;
        skeleton = other.skeleton;
        mask = other.mask;
        bounds = other.bounds;
    }

    /// Maps the unit square to the picture's units about its origin.
    [[nodiscard]] Transform place() const { return Transform::of(-origin, size); }
};

SpriteData* Sprite::ready() const {
    SpriteData* data = handle_.get();
    if (data) data->settle();
    return data;
}

Sprite::operator bool() const {
    return handle_.get() != nullptr;
}

std::string Sprite::name() const {
    return *this ? handle_.get()->name : "";
}

Vec2 Sprite::size() const {
    // A picture's size is in its header; a skeleton's is known once it has been read.
    const SpriteData* data = handle_.get();
    if (data && data->sized_later()) data = ready();
    return data ? data->size : Vec2();
}

Vec2 Sprite::origin() const {
    const SpriteData* data = handle_.get();
    if (data && data->centred && data->sized_later()) data = ready();
    return data ? data->origin : Vec2();
}

void Sprite::set_origin(Vec2 origin) const {
    if (SpriteData* data = handle_.get()) {
        data->origin = origin;
        data->centred = false;
    }
}

int Sprite::frames() const {
    const SpriteData* data = ready();
    return data ? static_cast<int>(data->frames.size()) : 0;
}

const Skeleton* Sprite::skeleton() const {
    const SpriteData* data = ready();
    return data ? data->skeleton.get() : nullptr;
}

std::shared_ptr<Texture> Sprite::texture() const {
    return frames() > 0 ? handle_.get()->frames[0].texture : nullptr;
}

Box Sprite::bounds(int alpha_tolerance) const {
    const SpriteData* data = ready();
    if (!data) return {};
    if (data->skeleton) return data->bounds;
    const bool known = alpha_tolerance == 0 || data->mask.alpha.empty();
    return (known ? data->bounds : data->mask.bounds(alpha_tolerance)).moved(-data->origin);
}

bool Sprite::covers(Vec2 offset, int alpha_tolerance) const {
    const SpriteData* data = ready();
    if (!data || !bounds().contains(offset)) return false;
    const Mask& mask = data->mask;
    if (mask.alpha.empty()) return true;
    const Vec2 point = glm::max(offset + data->origin, 0.0);
    const std::size_t index = std::size_t(point.y) * mask.width + std::size_t(point.x);
    return point.x < mask.width && index < mask.alpha.size() && mask.alpha[index] > alpha_tolerance;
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

Sprites::Sprites(host::Path assets)
    : assets_(std::move(assets)),
      workers_(std::make_unique<Workers>(Workers::spare_threads(most_workers))) {}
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
    if (!path.ends_with(".json")) return decode_later(path, {path});
    const host::Path file = assets_ / path;
    // A missing file is found here, at once; in a browser it may first have to arrive.
    host::await_file(file);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return {};
    auto decoding = std::make_shared<Decoding>(path, &on_failure, true);
    decoding->skeleton_job = workers_->start<std::shared_ptr<const Skeleton>>(
        [file] { return std::shared_ptr<const Skeleton>(Skeleton::load(file)); });
    return add({.name = path, .decoding = std::move(decoding)});
}

OwnedSprite Sprites::load_frames(const std::string& stem, int count) {
    std::vector<std::string> files;
    for (int frame = 0; frame < count; ++frame) {
        files.push_back(stem + "_" + std::to_string(frame) + ".png");
    }
    return decode_later(stem, files);
}

OwnedSprite Sprites::decode_later(std::string name, const std::vector<std::string>& files) {
    if (files.empty()) return add({.name = std::move(name)});
    // The files are read here, where a missing one is found at once, and decoded elsewhere.
    auto decoding = std::make_shared<Decoding>(files[0], &on_failure);
    SpriteData data{.name = std::move(name)};
    for (const std::string& file : files) {
        std::optional<std::string> bytes = host::read_file(assets_ / file, max_picture_bytes);
        const std::optional<host::ImageSize> header = bytes ? host::png_size(*bytes) : std::nullopt;
        if (!header) return {};
        const bool first = decoding->pictures.empty();
        if (first) {
            data.size = whole_size(header->width, header->height, host::png_placement(*bytes)) /
                        baked_density;
            data.bounds = Box::sized({0, 0}, data.size);
        }
        decoding->pictures.push_back(
            workers_->start<std::optional<Frame>>([bytes = std::move(*bytes), first] {
                return decode_frame(bytes, baked_density, first);
            }));
    }
    data.decoding = std::move(decoding);
    return add(std::move(data));
}

OwnedSprite Sprites::from_image(std::string name, Image image, double density) {
    SpriteData data{.name = std::move(name)};
    data.add_frame(Frame::study(std::move(image), density, true));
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
    data.centred = true;
    return OwnedSprite(pool_.add(std::make_unique<SpriteData>(std::move(data))));
}

std::optional<Image> load_image(const host::Path& path) {
    const std::optional<std::string> bytes = host::read_file(path, max_picture_bytes);
    std::optional<Image> image = bytes ? host::decode_png(*bytes) : std::nullopt;
    if (image) premultiply(*image);
    if (image) image->placement = host::png_placement(*bytes);
    return image;
}

}  // namespace engine
