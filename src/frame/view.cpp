/*
 * Fits a camera centred on the room to the window's shape and hands it to the screen with a
 * matching port. setup_view then copies the camera's edges and the port's size into the game
 * state, and view() reads the edges from there. fitToScreen changes the camera but not those
 * copies, so view() does not follow it.
 */
#include "frame/view.h"

#include "frame/helpers.h"

namespace orbit {
namespace {

/// A portrait window counts as its landscape counterpart.
Vec2 landscape_window() {
    const auto [width, height] = runtime().screen.window_size();
    return {std::max(width, height), std::min(width, height)};
}

void set_view(Vec2 size, Vec2 port) {
    runtime().screen.set_view(Box::around(room_centre, size),
                              {int(std::lround(port.x)), int(std::lround(port.y))});
}

}  // namespace

void setup_view() {
    const Vec2 window = landscape_window();
    if (window.y < 1) return;
    // The limits bound the branches below: shape * ref_height cannot exceed max_width, nor
    // ref_width / shape exceed max_height. In a window beyond a limit the port covers only part of
    // it.
    const double shape =
        std::clamp(window.x / window.y, ref_width / max_height, max_width / ref_height);
    if (shape > ref_width / ref_height) {
        set_view({shape * ref_height, ref_height}, {window.y * shape, window.y});
    } else {
        set_view({ref_width, ref_width / shape}, {window.x, window.x / shape});
    }

    const Box& camera = runtime().screen.camera();
    Game& state = game();
    state.view_x = camera.left;
    state.view_y = camera.top;
    state.view_x_2 = camera.right;
    state.view_y_2 = camera.bottom;
    state.game_width = camera.width();
    state.game_height = camera.height();
    state.display_w = runtime().screen.port().x;
    state.display_h = runtime().screen.port().y;
}

void fitToScreen() {
    constexpr double widest_shape = 2.048;
    const Vec2 window = landscape_window();
    if (window.y < 1) return;
    const double shape = window.x / window.y;
    // The port's width is capped: a 3000 by 1000 window has shape 3 and gets a port of 2048 by
    // 1000.
    const Vec2 port(std::min(shape, widest_shape) * window.y, window.y);
    const double height = room_width * port.y / port.x;
    set_view({room_width, height}, port);
    // Half of the height that the view crops; negative when it shows more than the room.
    game().deltaH = (room_height - height) / 2;
    sd("Screen ratio:" + to_text(shape) + " " + to_text(widest_shape));
    sd("RESIZE. W:" + to_text(port.x) + " H:" + to_text(port.y) + " " + to_text(shape) + " " +
       to_text(port.x / room_width));
}

Box view() {
    return {game().view_x, game().view_y, game().view_x_2, game().view_y_2};
}

void draw_banner_place(Canvas& canvas) {
    if (on_windows()) canvas.rectangle(Box::sized(view().corner(), {320, 60}), {black, 0.5});
}

}  // namespace orbit
