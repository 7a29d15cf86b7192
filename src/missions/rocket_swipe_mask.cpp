#include "missions/rocket_swipe_mask.h"

#include "frame/sprites.h"
#include "frame/view.h"
#include "missions/rocket.h"

namespace orbit {
namespace {

constexpr double swipe_dist = 50;
constexpr double far = 1e9;
/// It reaches at least this far beyond the room's right and bottom edges.
constexpr Vec2 beyond_room{200, 100};
constexpr double catcher_depth = -200;

/// Where the panel's controls are drawn while the view is the room; their edges do not belong to
/// them.
constexpr Box left_buttons{-far, 440, 130, far};
constexpr Box right_buttons{890, 440, far, far};
constexpr Box joystick{400, 340, 610, far};
constexpr Box left_arrow{135, 425, 390, 550};
constexpr Box right_arrow{660, 425, 850, 550};

bool within(const Box& box, Vec2 point) {
    return point.x > box.left && point.x < box.right && point.y > box.top && point.y < box.bottom;
}

/// A view taller than the room reaches below it, and the panel rises from the view's bottom edge:
/// a press is read as if made where the panel stands in a view of the room's height.
Vec2 on_panel(Vec2 press) {
    return press - Vec2(0, std::max(0.0, std::floor(view().bottom) - room_height));
}

}  // namespace

void rocket_swipe_mask::on_create() {
    set_sprite(builtin_mask("rocket_swipe_mask", {1, 1}));
    sprite().set_origin({0, 0});
    // A wide or a tall view shows more than the room, and a swipe may begin there too.
    set_position(glm::min(position(), glm::floor(view().corner())));
    scale =
        glm::max(Vec2(room_width, room_height) + beyond_room, Vec2(view().right, view().bottom)) -
        position();
    depth = catcher_depth;
}

void rocket_swipe_mask::press() {
    if (course_.busy) return;
    // Another finger that comes down takes the swipe over, in the direction that it has; it
    // steers from where it came down, wherever the first one did.
    md_x = mt_mouse.x;
    if (md) return;
    course_.auto_tutor = false;
    world().destroy_all<rocket_helper>();
    md = true;
    course_.timer[rocket_control::hint].stop();
    report_press();
}

void rocket_swipe_mask::report_press() {
    const Place place = rocket_control::place();
    const Vec2 at = on_panel(mt_mouse);
    if (within(left_buttons, at) || within(right_buttons, at)) place.send("tap_buttons");
    swipe_type = within(joystick, at) ? "joystick" : "other";
    const bool on_left = within(left_arrow, at);
    if (!on_left && !within(right_arrow, at)) return;
    const bool hinted = course_.panel_shows(on_left ? "strelka_left" : "strelka_right");
    place.send(hinted ? "tap_arrows_1" : "tap_arrows_0");
}

void rocket_swipe_mask::step() {
    const double moved = mt_mouse.x - md_x;
    if (md && std::abs(moved) >= swipe_dist) steer(moved < 0 ? Swipe::left : Swipe::right);
    if (runtime().suspended()) global_release();
}

void rocket_swipe_mask::steer(Swipe direction) {
    if (std::exchange(anl_check_swipe, false)) rocket_control::place().send("swipe_" + swipe_type);
    swipe = direction;
    if (std::exchange(animated_, direction) == direction) return;
    course_.module().set_animation(direction == Swipe::left ? "move_right_start"
                                                            : "move_left_start");
    course_.animate_panel(direction == Swipe::left ? "p_action_2" : "p_action_0");
}

void rocket_swipe_mask::global_release() {
    if (!md || course_.busy) return;
    md = false;
    course_.timer[rocket_control::hint].start(hint_delay());
    if (swipe != Swipe::none) {
        course_.module().set_animation(swipe == Swipe::left ? "move_right_end" : "move_left_end");
    }
    swipe = animated_ = Swipe::none;
    anl_check_swipe = true;
}

}  // namespace orbit
