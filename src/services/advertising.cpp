/*
 * Fetches banner and interstitial pictures and lays them over the game. A load takes two requests,
 * first "ads.json" for the picture's name and then the picture, and ends in one "load" answer. The
 * interstitial counts down in advance(), and while it is up it takes all touches and the back key.
 * Tap, key and timeout all end in close_interstitial().
 */
#include "services/advertising.h"

namespace services {
namespace {

using engine::Box;
using engine::Vec2;

constexpr std::size_t max_list_bytes = 16 << 10;
constexpr std::size_t max_picture_bytes = 4 << 20;
constexpr double max_picture_pixels = 2048 * 1536;
/// In density-independent units.
constexpr Vec2 banner_units{320, 50};
constexpr double interstitial_frames = engine::seconds(5);
constexpr engine::Colour interstitial_ground = engine::Colour::hex(0x252845);

/// A small file can unpack to a picture so large that decoding it would hold up the frame, so the
/// size in its header is looked at first.
std::optional<engine::Image> decode_picture(std::string_view png) {
    constexpr std::size_t width_at = 16, height_at = 20, number_bytes = 4;
    if (png.size() < height_at + number_bytes) return std::nullopt;
    const auto number = [&](std::size_t at) {
        double value = 0;
        for (const unsigned char byte : png.substr(at, number_bytes)) value = value * 256 + byte;
        return value;
    };
    if (number(width_at) * number(height_at) > max_picture_pixels) return std::nullopt;
    return host::decode_png(png);
}

}  // namespace

Advertising::Advertising(engine::Runtime& runtime, Source& source, Reply reply)
    : runtime_(runtime), source_(source), reply_(std::move(reply)) {}

Vec2 Advertising::banner_size() const {
    // On a small screen the standard banner would cover half the width of the game.
    constexpr double widest_share = 0.32;
    // Taking the smaller factor for both sides keeps the shape. At 320 dpi the factor is 2, but a
    // port 1280 wide allows only 1.28, so the banner is 409.6 by 64.
    return banner_units * std::min(runtime_.host.window->dpi() / 160,
                                   runtime_.screen.port().x * widest_share / banner_units.x);
}

// Visibility is reset too, so a banner added later stays hidden until set_banner_visible(true).
void Advertising::remove_banner() {
    banner_.picture = {};
    banner_.loading.reset();
    banner_visible_ = false;
}

// The callbacks keep this and the slot by reference, so both must stay in place while a request
// can still answer. A missing body, unreadable values and a missing or unsuitable name all lead to
// the same failed answer.
void Advertising::load(Slot& slot) {
    const bool to_server = source_.is_on_the_web() && is_plain_name(key_);
    slot.loading = source_.fetch(
        to_server ? "ads.json?key=" + key_ : "ads.json", max_list_bytes,
        [this, &slot](const auto& body) {
            const auto name = parse_values(body.value_or("")).value_or(Values()).text(slot.key);
            if (!name || !is_plain_name(*name)) return answer(slot, "load", false);
            load_picture(slot, *name);
        });
}

void Advertising::load_picture(Slot& slot, const std::string& name) {
    slot.loading = source_.fetch("ads/" + name, max_picture_bytes, [this, &slot](const auto& body) {
        std::optional<engine::Image> image = body ? decode_picture(*body) : std::nullopt;
        if (image) {
            engine::premultiply(*image);
            slot.picture = runtime_.sprites.from_image(slot.key, std::move(*image), 1);
        }
        answer(slot, "load", image.has_value());
    });
}

void Advertising::answer(const Slot& slot, const char* action, bool succeeded) {
    reply_({{"id", std::string(id)},
            {"type", slot.type},
            {"action", action},
            {"sta", succeeded ? 1.0 : 0.0}});
}

void Advertising::show_interstitial() {
    // Answers even without a picture, with "sta" 0, so the caller can go on.
    answer(interstitial_, "show", bool(interstitial_.picture));
    if (!interstitial_.picture) return;
    interstitial_frames_ = interstitial_frames;
    close_picture_ = runtime_.sprites.load("builtin/btn_close.png");
}

// The picture is dropped before the answer, so a reply that loads the next one doesn't lose it,
// and each picture is shown once.
void Advertising::close_interstitial() {
    interstitial_frames_ = 0;
    interstitial_.picture = {};
    answer(interstitial_, "close", true);
}

// Used for both drawing and touches, so they agree. On a port 1000 wide the side is 110 and the
// gap to the edges 16.5.
Box Advertising::close_button() const {
    const Vec2 port = runtime_.screen.port();
    const double side = port.x * 0.11;
    return Box::around({port.x - side * 0.65, side * 0.65}, Vec2(side));
}

void Advertising::advance() {
    if (interstitial_on_display() && --interstitial_frames_ <= 0) close_interstitial();
}

void Advertising::draw(engine::Canvas& canvas) {
    if (banner_on_display())
        banner_.picture.draw_stretched(canvas, Box::sized({0, 0}, banner_size()));
    if (!interstitial_on_display()) return;
    // The smaller ratio shows the whole picture: 500 by 400 in a view of 1000 by 600 is scaled by
    // 1.5, and the ground colour fills the rest.
    const Vec2 fit = canvas.view().size() / interstitial_.picture.size();
    canvas.clear(interstitial_ground);
    interstitial_.picture.draw(canvas, {canvas.view().centre(), Vec2(std::min(fit.x, fit.y))});
    close_picture_.draw_stretched(canvas, close_button());
}

// Returns true for a touch that the game must not get. Under an interstitial that is every touch,
// even one that misses the close button.
bool Advertising::take_touch(Vec2 point) {
    if (interstitial_on_display()) {
        if (close_button().contains(point)) close_interstitial();
        return true;
    }
    if (!banner_on_display() || !Box::sized({0, 0}, banner_size()).contains(point)) return false;
    answer(banner_, "click", true);
    return true;
}

bool Advertising::take_back_key() {
    if (!interstitial_on_display()) return false;
    close_interstitial();
    return true;
}

}  // namespace services
