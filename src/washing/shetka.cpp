/*
 * Moves the two brush halves along the vehicle and shifts the edges of dirt, foam and soap with
 * them. The first pass scrubs to the left until the brush reaches the turning point, and the
 * second rinses on the way back until the finishing point. The vehicle's pos remembers how far the
 * current pass has come, so moving back over finished ground changes nothing. At the end both
 * halves roll out, and the front half's path_end() reports the wash as complete.
 */
#include "washing/shetka.h"

#include "frame/helpers.h"
#include "frame/sprites.h"
#include "washing/gwash_pistol.h"
#include "washing/wash_controll.h"
#include "washing/wash_ts.h"

namespace orbit {
namespace {

constexpr const char* resting = "brush_idle";
constexpr const char* scrubbing = "brush_action_2";
constexpr const char* rinsing = "brush_action_1";

constexpr double brush_scale = 0.85;
constexpr double turning_x = 200;
// This is 814 - 90 = 724, so the rinse ends a little before the brush is back at its starting
// place.
constexpr double finishing_x = shetka::home_x - 90;

/// Where the brush clears the foam. It reaches to either side of a point just behind the brush, and
/// as far up as down, so that none is left on the roof.
constexpr Box foam_within(double reach, Vec2 brush) {
    // With a reach of 180 and the brush at x 400, the box is centred on 480 and clears from 300 to
    // 660.
    return Box::around(brush + Vec2(80, 0), 2.0 * Vec2(reach, 550));
}

engine::ParticleType splash() {
    return {.sprite = particle_dot(),
            .size = 0.05,
            .size_wiggle = 0.2,
            .min_speed = 10,
            .max_speed = 15,
            .speed_change = -1,
            .speed_wiggle = 1,
            .max_direction = 359,
            .min_life = 10,
            .max_life = 20};
}

void stop_loops() {
    stop_sound(Sfx::gc_wash_brushrotation);
    stop_sound(Sfx::gc_wash_brushrotation_over);
}

/// The bristles are always heard; the motor only in a demonstration.
void start_loops(double motor_gain) {
    // A child who takes over from a demonstration would otherwise hear them twice.
    stop_loops();
    snd(Sfx::gc_wash_brushrotation, Repeat::loop).set_gain(motor_gain);
    snd(Sfx::gc_wash_brushrotation_over, Repeat::loop).set_gain(1, 0.2);
}

void roll_out(Instance& half) {
    constexpr double parked_x = 1300;
    constexpr double speed = 15;
    half.set_animation(resting);
    stop_loops();
    half.move_straight({parked_x, half.y}, speed);
}

}  // namespace

void shetka::on_create() {
    for (gwash_pistol& gun : world().all<gwash_pistol>()) {
        // The gun must be let go before it leaves, or its step() would go on following the finger.
        gun.md = gun.mt_enable = false;
        gun.user_event(gwash_pistol::leave);
    }
    set_up("spr_brush");
    set_scale(brush_scale);
    depth = -99;
    splashes_ = world().create<engine::ParticleSystem>({}, -98, chance());
    if (!init) tell_wash(wash_controll::hint_soon);
}

void shetka::work(wash_ts& vehicle) {
    // The brush covers a fifth of the remaining way in each step: from 700 toward 600 it moves to
    // 680. The clamp keeps it on its rail.
    x = std::clamp(std::lerp(x, mt_mouse.x + grab_offset.x, 0.2), leftmost_x, rightmost_x);
    // turn() changes the stage further down, so the report goes out in the first step of work
    // after the turn.
    if (stage == Pass::second && std::exchange(anl_check, false)) report_turn();
    animate(stage == Pass::first ? scrubbing : rinsing);

    // kastil limits the turn to one, although the brush may stay left of the turning point for
    // many steps.
    if (at_most(x, turning_x) && !kastil) turn(vehicle);
    if (stage == Pass::second && x > finishing_x) finish(vehicle);

    // Only ground further left than before is scrubbed.
    if (stage == Pass::first && x < vehicle.pos) scrub(vehicle);
    // The rinse starts where the scrubbing last reached, since turn() leaves pos as it was.
    if (stage == Pass::second && x > vehicle.pos)
        vehicle.soap_xa = vehicle.soap_x = vehicle.pos = x;
    if (vehicle.pass_coarse_points(x)) vehicle.soap_x = 0;
}

void shetka::animate(const std::string& name) {
    // Setting the name only when it differs leaves a running animation undisturbed, as work()
    // calls this in each step.
    if (animation() != name) set_animation(name);
    for (shetka_zad& back : world().all<shetka_zad>()) {
        if (back.animation() != name) back.set_animation(name);
    }
}

void shetka::scrub(wash_ts& vehicle) {
    constexpr double soap_lead = 70;
    vehicle.foam.erase(foam_within(180, position()));
    if (engine::ParticleSystem* splashes = splashes_.get()) {
        splashes->burst(splash(), position() + Vec2(20, -200), position() + Vec2(-40, 200), 20);
    }
    vehicle.pos = vehicle.dirt_x = x;
    // With the brush at 500 the dirt ends at 500 and the soap edges lie at 430.
    vehicle.soap_x = vehicle.soap_xa = x - soap_lead;
}

void shetka::turn(wash_ts& vehicle) {
    vehicle.dirt_x = vehicle.soap_xa = 0;
    // A reach of the whole room width takes the foam that the narrower scrubbing box has missed.
    vehicle.foam.erase(foam_within(room_width, position()));
    kastil = true;
    stage = Pass::second;
}

void shetka::report_turn() {
    report_hints("hint_brush");
    car_wash().send("end_brush");
    car_wash().send("start_wash");
    help_cnt = 0;
}

void shetka::finish(wash_ts& vehicle) {
    vehicle.pos = 0;
    // busy has to be set for the way out: it stops the back half from trailing the front one, and
    // it lets path_end() finish the wash.
    busy = finish_brush = true;
    md = false;
    for (shetka_zad& back : world().all<shetka_zad>()) back.user_event(shetka_zad::leave);
    roll_out(*this);
    report_hints("hint_wash");
    car_wash().send("end_wash");
}

void shetka::press() {
    // take() stands last because it claims the brush, which must not happen before the brush is
    // ready or after the rinse.
    if (!init || finish_brush || !take()) return;
    report_press("start_brush", anl_shetka, "after_tutorial_success_2");
    // The motor loop runs at gain 0 here, so only the bristles are heard.
    start_loops(0);
}

void shetka::global_release() {
    animate(resting);
    stop_loops();
    let_go();
}

void shetka::path_end() {
    // Other path ends must not complete the wash.
    if (!busy) return;
    restart_wash_hint();
    tell_wash(wash_controll::wash_complete);
    for (wash_ts& vehicle : world().all<wash_ts>()) vehicle.soap_x = vehicle.pos = 0;
    destroy();
}

Sound shetka::begin_demonstration() {
    anl_shetka = true;
    car_wash().send("tutorial_action_2");
    start_loops(1);
    // The loops are stopped by their sound names in stop_loops(), so there is no single sound to
    // hand back.
    return {};
}

void shetka_zad::on_create() {
    set_sprite(loadSprite("minigames/game_wash/water_flows2.json", "spr_brush2"));
    set_animation(resting);
    set_scale(brush_scale);
    depth = wash_ts::standing_depth + 1;
}

void shetka_zad::step() {
    constexpr double leftmost_x = 197;
    constexpr double rightmost_x = 765;
    // If it is out of the room before the leaving front half, it must not be pulled back in.
    const auto* front = world().first<shetka>();
    if (!front || front->busy) return;
    // Covering a tenth of the way per step, half the front's rate, makes this half lag: from 700
    // toward 600 it moves to 690.
    x = std::clamp(std::lerp(x, front->x, 0.1), leftmost_x, rightmost_x);
}

void shetka_zad::user_event(int number) {
    if (number == leave) roll_out(*this);
}

}  // namespace orbit
