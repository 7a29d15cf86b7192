/*
 * Plays four scene rooms by touch through one shared loop, which repeats a move until the room's
 * game is over and throws when too many frames have gone by. The clock is read only between moves,
 * so each move must run at least one frame and come back by itself.
 */
#include "support/solve_scenes.h"

#include "frame/swap_room.h"
#include "missions/photo_controller.h"
#include "missions/rocket.h"
#include "scenes/parad_controller.h"

namespace orbit {
namespace {

constexpr int most_frames = 4000;

/// Makes a move again and again until the room's game is over.
void repeat_until_done(const std::function<void()>& move) {
    // The reference belongs to this visit: it empties when the room is left, even if the next room
    // has an object of the same type.
    const Ref<mtPool> this_visit = Play::the<mtPool>();
    const long deadline = runtime().frames() + most_frames;
    while (this_visit && !game().wiring.stage_complete_showing()) {
        if (runtime().frames() > deadline)
            throw std::runtime_error("stuck in " + world().room_name());
        move();
    }
}

/// A tap that stops short when its first frame has ended the room.
void tap_here(Play& play, Vec2 at) {
    play.driver().down(0, at);
    play.step();
    play.driver().up(0);
    if (!game().wiring.stage_complete_showing() && !world().exists<swap_room>()) play.step();
}

}  // namespace

void solve_cartoon(Play& play) {
    repeat_until_done([&] { tap_here(play, room_centre); });
}

void solve_parade(Play& play) {
    repeat_until_done([&] {
        const ballon* whole = world().first<ballon>(
            [](const ballon& each) { return !each.md && each.x > 300 && each.x < 800; });
        whole ? tap_here(play, whole->position()) : play.step();
    });
}

void solve_rocket_course(Play& play) {
    repeat_until_done([&] {
        const rocket_control& course = Play::the<rocket_control>();
        if (course.busy) return play.step();
        play.driver().down(0, room_centre);
        play.step();
        // A positive angle is answered 100 to the right and any other 100 to the left; the finger
        // then stays down until the course turns busy.
        play.driver().move(0, room_centre + Vec2(course.module().angle > 0 ? 100 : -100, 0));
        play.step_until([&] { return course.busy; }, 400);
        play.driver().up(0);
    });
}

void solve_photo_game(Play& play) {
    repeat_until_done([&] { tap_here(play, Play::the<photo_camera>().position()); });
}

}  // namespace orbit
