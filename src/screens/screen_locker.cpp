/*
 * Puts a growing shade and a touch catcher one depth step behind a window. Taps are passed on as a
 * user event, and do nothing once the window is gone.
 */
#include "screens/screen_locker.h"

#include "frame/game.h"
#include "frame/sprites.h"
#include "frame/view.h"

namespace orbit {
namespace {

constexpr double deepest_shade = 0.55;
constexpr double shade_speed = 0.11;

}  // namespace

void screen_locker::on_create() {
    // Larger than any view, for the fingers that land in the window's margins.
    mask = builtin_mask("screen_locker", 4.0 * Vec2(max_width, max_height));
    alpha = 0;
}

void screen_locker::press() {
    if (Instance* window = obj.get()) window->user_event(ev);
}

void screen_locker::step() {
    alpha = std::min(alpha + shade_speed, deepest_shade);
}

void screen_locker::draw(Canvas& canvas) {
    canvas.rectangle(canvas.view(), {shade, alpha});
}

// The locker doesn't leave with its window, so the caller must destroy it, as pause::on_destroy()
// does.
screen_locker& lock_screen_behind(Instance& window, int close_event) {
    auto& locker = world().create<screen_locker>(window.position(), window.depth + 1);
    locker.obj = window;
    locker.ev = close_event;
    return locker;
}

}  // namespace orbit
