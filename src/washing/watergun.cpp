/*
 * Turns the rinse gun's x into progress over the vehicle, out to the right and back. The gun rolls
 * in, starts to spray and only then accepts a press; while it is held, work() moves the vehicle's
 * soap bounds. Near home on the way back it rolls off, and the end of that path reports the wash
 * complete.
 */
#include "washing/watergun.h"

#include "washing/wash_controll.h"
#include "washing/wash_ts.h"

namespace orbit {
namespace {

constexpr const char* spraying = "brush_action";
constexpr double finishing_x = watergun::home_x + 100;

}  // namespace

void watergun::on_create() {
    set_up("spr_watergun");
    depth = -120;
}

void watergun::path_end() {
    if (std::exchange(goto_start, false)) arrive();
    if (busy) tell_wash(wash_controll::wash_complete);
}

void watergun::arrive() {
    wsnd = snd(Sfx::gc_wash_waterspray, Repeat::loop);
    wosnd = snd(Sfx::gc_wash_waterspray_over, Repeat::loop);
    set_animation(spraying);
    if (wash_demonstration_due()) tell_wash(wash_controll::hint_soon);
}

void watergun::press() {
    if (init && animation() == spraying && take()) first_tap = false;
}

void watergun::work(wash_ts& vehicle) {
    x = std::clamp(mt_mouse.x + grab_offset.x, home_x, rightmost_x);
    // The way back ends at 225, 100 short of home. finish() sets `pos` to 0, so the next line
    // cannot move the soap's bound again.
    if (stage == Pass::second && x < finishing_x) finish(vehicle);

    if (stage == Pass::second && x < vehicle.pos) vehicle.soap_xa = vehicle.pos = x;
    // `pos` moves only forward in a pass, so a gun drawn back from 400 to 300 leaves the bounds at
    // 400.
    if (stage == Pass::first && x > vehicle.pos) vehicle.soap_x = vehicle.soap_xa = vehicle.pos = x;
    if (!vehicle.pass_coarse_points(x)) return;
    vehicle.soap_x = room_width;
    stage = Pass::second;
}

void watergun::finish(wash_ts& vehicle) {
    vehicle.soap_xa = vehicle.pos = 0;
    set_animation("brush_idle");
    stop_sound(Sfx::gc_wash_waterspray);
    stop_sound(Sfx::gc_wash_waterspray_over);
    busy = true;
    md = false;
    move_straight({-300, y}, 20);
}

Sound watergun::begin_demonstration() {
    car_wash().send("tutorial_action_3");
    return {};
}

}  // namespace orbit
