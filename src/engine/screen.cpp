/*
 * Records each frame on a room canvas and an overlay canvas, then renders both to the window,
 * fitted to the port's proportions. A frame calls begin_room, begin_overlay and render in that
 * order. Two room canvases take turns, so a finished picture exists even while the next is being
 * drawn.
 */
#include "engine/screen.h"

#include <utility>

namespace engine {
namespace {

std::shared_ptr<Texture> make_target(Vec2 size) {
    return std::make_shared<Texture>(Image{int(size.x), int(size.y), {}});
}

}  // namespace

Screen::Screen(host::Window& window, Graphics& graphics, Sprites& sprites)
    : window_(window), graphics_(graphics), sprites_(sprites) {}

void Screen::set_view(const Box& camera, host::Size port) {
    camera_ = camera;
    // At least 1 each way, since placement divides by them.
    port_ = {std::max(port.width, 1), std::max(port.height, 1)};
}

// Centres the largest picture that keeps the port's shape. A 1000 by 500 window and a 400 by 300
// port give scale 1.667, size 667 by 500 and a left edge at 166. The lower limits of 1 keep the
// box from collapsing when the window has no size.
Box Screen::placement() const {
    const Vec2 window = glm::max(Vec2(window_.size().width, window_.size().height), 1.0);
    const double scale = std::min(window.x / port_.width, window.y / port_.height);
    const Vec2 size = glm::max(glm::round(port() * scale), 1.0);
    return Box::sized(glm::floor((window - size) / 2.0), size);
}

Transform Screen::window_to_port() const {
    return Transform::of({0, 0}, port()) * Transform::onto(placement()).inverse();
}

Transform Screen::window_to_room() const {
    return Transform::onto(camera_) * Transform::onto(placement()).inverse();
}

Canvas& Screen::begin_room() {
    // The last finished room becomes the earlier one, which screenshot uses until begin_overlay.
    std::swap(room_, earlier_room_);
    keeps_earlier_ = true;
    room_.restart(camera_, placement().width() / camera_.width());
    room_.clear(black);
    return room_;
}

Canvas& Screen::begin_overlay() {
    // Lets go of what the last frame showed.
    if (std::exchange(keeps_earlier_, false)) earlier_room_.clear(black);
    overlay_.restart(Box::sized({0, 0}, port()), 1);
    // The flag still speaks of the previous frame here, so the texture is kept while it is drawn
    // in consecutive frames.
    if (!overlay_draws_game_) game_picture_.reset();
    overlay_draws_game_ = false;
    return overlay_;
}

void Screen::draw_game_picture(Canvas& overlay, const Box& over, double alpha) {
    if (!game_picture_ || game_picture_->size() != port()) game_picture_ = make_target(port());
    overlay_draws_game_ = true;
    // Only records the texture; render fills it later, so it shows this frame's finished room.
    overlay.region(Region::whole(game_picture_, true), Transform::onto(over), {white, alpha});
}

OwnedSprite Screen::screenshot() {
    const Canvas& finished = keeps_earlier_ ? earlier_room_ : room_;
    // Nothing has been drawn yet, so there is no picture to take.
    if (finished.view().empty()) return {};
    const auto texture = make_target(port());
    graphics_.render(finished, *texture);
    return sprites_.from_texture("screenshot", texture);
}

void Screen::forget_game_picture() {
    room_.clear(black);
    earlier_room_.clear(black);
    keeps_earlier_ = false;
}

void Screen::render() {
    const host::Size window = window_.size();
    // Must come before the overlay is rendered, which reads this texture. The room is then not
    // drawn to the window directly.
    if (overlay_draws_game_) graphics_.render(room_, *game_picture_);
    graphics_.clear_window(window);
    if (!overlay_draws_game_) graphics_.render_to_window(room_, window, placement());
    graphics_.render_to_window(overlay_, window, placement());
}

}  // namespace engine
