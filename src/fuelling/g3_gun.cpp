/*
 * Lets the child drag a coloured gun to the vehicle's filler, and draws the hose that trails from
 * it. A press lifts the gun and locks the others, and a release either snaps it in or sends it
 * home. Both flights end in path_end, where the flag sta tells them apart; arrival at the filler
 * starts the controller's pump timer. The hint timer runs on each gun, but only the right one acts
 * on it. Once the pump is active no gun can be taken.
 */
#include "fuelling/g3_gun.h"

#include "frame/fsnd.h"
#include "frame/helpers.h"
#include "frame/sound.h"
#include "frame/sprites.h"
#include "fuelling/g3_control.h"
#include "fuelling/g3_machine.h"
#include "fuelling/g3_pump.h"
#include "fuelling/g3_tutorial.h"
#include "fuelling/station.h"

namespace orbit {
namespace {

struct GunFiles {
    const char *full, *cut, *colour_full, *colour_cut;
};
constexpr GunFiles road_files{"spr_g3_gun_0.png", "spr_g3_gun_1.png", "spr_g3_gun_0_color.png",
                              "spr_g3_gun_1_color.png"};
constexpr GunFiles rocket_files{"fuel_gun_0.png", "fuel_gun_0_busy.png", "fuel_gun_1.png",
                                "fuel_gun_1.png"};

/// A finger on the gun or just beside it takes it. The gun is drawn left of and below its place.
constexpr Vec2 touch_size{130, 100};
constexpr Vec2 touch_origin{82, 40};
// Measured from the nozzle to the filler, not from the finger; a drop at exactly this distance
// counts as a miss.
constexpr double snap_distance = 60;
constexpr double snap_speed = 150;
constexpr double return_speed = 240;
constexpr double hang_up_speed = 250;
constexpr double frames_to_pump = 15;

constexpr Vec2 hose_anchor{1100, -320};
constexpr double flow_speed = 0.05;

/// Offsets near the filler shrink with the vehicle.
double vehicle_scale() {
    // g3_machine sets the shrinking during set_up: 0.1 for a road vehicle, which gives 0.9 here,
    // and 0 for a rocket, which gives 1.
    return 1 - game().scale_for_banner;
}

bool pump_is_active() {
    const g3_pump* pump = world().first<g3_pump>();
    return pump && pump->act;
}

}  // namespace

void g3_gun::on_create() {
    const GunFiles files = road_or_rocket(road_files, rocket_files);
    spr_gun_full = station_sprite(files.full, "spr_g3_gun_full");
    spr_gun_cut = station_sprite(files.cut, "spr_g3_gun_cut");
    spr_colour_full = station_sprite(files.colour_full, "spr_g3_gun_0_color");
    spr_colour_cut = station_sprite(files.colour_cut, "spr_g3_gun_1_color");
    set_sprite(spr_gun_full);
    mask = builtin_mask("g3_gun", touch_size);
    mask.set_origin(touch_origin);
    init_depth = depth;
    pick_depth = depth - 100;
    world().create<g3_hose>(hose_joint(), depth + 1, *this);
}

// hang_guns assigns the colour after creation, so this gives no useful answer inside on_create.
bool g3_gun::is_right() const {
    const g3_control* control = world().first<g3_control>();
    return control && gun_colour == control->propper_colour;
}

Box g3_gun::extent() const {
    return spr_gun_full.bounds().joined(spr_colour_full.bounds()).moved(position());
}

Vec2 g3_gun::nozzle() const {
    return position() + Vec2(-size().x / 2, size().y / 2 - 10) * vehicle_scale();
}

Vec2 g3_gun::hose_joint() const {
    return position() + Vec2(size().x / 2 - 15, 15 - size().y / 2 + road_or_rocket(0, 37));
}

// For a rocket the gun stands a further 24.9 to the left and 30 lower (30 times -0.83 and 1).
Vec2 g3_gun::snap_point(Vec2 filler) const {
    const Vec2 beside(spr_gun_cut.width() / 2 + 6, -spr_gun_cut.height() / 2);
    return filler + beside * vehicle_scale() + Vec2(-0.83, 1) * road_or_rocket(0.0, 30.0);
}

// A hint that cannot be shown returns before the timer is restarted, so the chain ends until
// start_gun_hints is called again.
void g3_gun::on_timer(int) {
    const g3_machine* vehicle = world().first<g3_machine>();
    if (busy || pump_is_active() || !is_right() || !vehicle) return;
    instance_create<g2_hand>(position(), vehicle->filler()).user_event(g2_hand::begin);
    snd_lfplay(one_of("ph_light_help_", 2) + "_refueling_2");
    timer[hint].start(hint_repeat);
}

// A gun still in hand when the pump wakes is released as if the finger had lifted. The right gun
// hides the pointer in every step in which it is not held, which also undoes the visible flag that
// pressing a wrong gun sets.
void g3_gun::step() {
    if (pump_is_active()) global_release();
    if (md) {
        follow_finger();
        keep_in_reach(*this, extent(), get_banner_size());
    } else if (is_right()) {
        for (g3_pointer& pointer : world().all<g3_pointer>()) pointer.visible = false;
    }
}

void g3_gun::press() {
    // One that flies home straight from above is at its own x all the way.
    if (md || busy || on_path() || !equal(x, start_position.x) || pump_is_active()) return;
    for (g3_pointer& pointer : world().all<g3_pointer>()) {
        pointer.visible = true;
        if (is_right()) pointer.show = true;
    }
    depth = pick_depth;
    stop_gun_hints();
    // The other guns stop taking touches, so a second finger cannot lift one; let_go enables them
    // all again.
    for (g3_gun& gun : world().all<g3_gun>()) gun.mt_enable = &gun == this;
    if (game().g3_tutorial_on) world().destroy_all<g2_hand>();
    snd(Sfx::pick_up);
    grab();
}

// The exchange makes a second call harmless: snap_into calls this again after global_release has
// already done so.
void g3_gun::let_go() {
    if (!std::exchange(md, false)) return;
    for (g3_gun& gun : world().all<g3_gun>()) gun.mt_enable = true;
    for (g3_pointer& pointer : world().all<g3_pointer>()) pointer.show = false;
}

void g3_gun::global_release() {
    if (!md) return;
    let_go();
    const g3_machine* vehicle = world().first<g3_machine>();
    const bool at_filler =
        vehicle && !at_least(glm::distance(nozzle(), vehicle->filler()), snap_distance);
    if (at_filler && is_right()) {
        // All guns are locked before the flight starts, so none can be taken while this one is on
        // its way.
        for (g3_gun& gun : world().all<g3_gun>()) gun.busy = true;
        return snap_into(vehicle->filler(), snap_speed);
    }
    report_miss(at_filler);
    start_gun_hints(hint_after_try);
    if (busy) return;
    if (equal(x, start_position.x)) depth = init_depth;
    move_straight(start_position, return_speed);
}

// A miss at the filler means a wrong colour, since the right gun has snapped in by then. Elsewhere
// the event is sent only if the gun has left its place on both axes, so a mere tap is not counted.
void g3_gun::report_miss(bool at_filler) const {
    const auto report = [&](const char* action) {
        send_event(station_place().name, {action, session_num(), gun_colour_name});
    };
    if (at_filler) {
        runtime().randomize();
        snd_lfplay(one_of("ph_refueling_mistake_", 3));
        report("hose_insert_fail+1");
    } else if (!equal(x, start_position.x) && !equal(y, start_position.y)) {
        report("hose_insert_fail+0");
    }
}

// Clearing sta makes path_end treat the arrival as a connection and not as a return.
void g3_gun::snap_into(Vec2 filler, double speed) {
    let_go();
    depth = pick_depth;
    busy = true;
    sta = false;
    move_straight(snap_point(filler), speed);
}

// busy stays set, so the gun cannot be taken again, and sta makes path_end merely restore the
// resting depth.
void g3_gun::hang_up() {
    busy = sta = true;
    set_sprite(spr_gun_full);
    move_straight(start_position, hang_up_speed);
}

void g3_gun::path_end() {
    if (sta) {
        depth = init_depth;
        return;
    }
    set_sprite(spr_gun_cut);
    station_place().send(game().first_tutor ? "tutorial_action_1" : "hose_insert_success");
    start_timer_of_every<g3_control>(g3_control::activate_pump, frames_to_pump);
    snd(Sfx::snap);
}

void g3_gun::draw(Canvas& canvas) {
    draw_self(canvas);
    // The colour layer follows whichever picture is set, so a change of sprite needs no second
    // switch for the tint.
    const Sprite layer = sprite() == spr_gun_cut ? spr_colour_cut : spr_colour_full;
    layer.draw(canvas, {.position = position(), .colour = gun_colour});
}

g3_gun* right_gun() {
    return world().first<g3_gun>([](const g3_gun& gun) { return gun.is_right(); });
}

void start_gun_hints(double frames) {
    start_timer_of_every<g3_gun>(g3_gun::hint, frames);
}

void stop_gun_hints() {
    stop_timer_of_every<g3_gun>(g3_gun::hint);
}

void g3_hose::on_create() {
    curve_.textured_curve_init4pw(TexturedCurve::hose_segments, builtin_sprite("g3_hose"));
}

// Depth follows the gun as well as position, which keeps the hose just behind it when it is lifted
// to pick_depth.
void g3_hose::end_step() {
    const g3_gun* gun = target.get();
    if (!gun) return;
    set_position(gun->hose_joint());
    depth = gun->depth + 1;
}

void g3_hose::draw(Canvas& canvas) {
    if (act) sh += flow_speed;
    const Vec2 straight_out(x + 160, y);
    // With the joint at (800, 300) the curve leaves towards (960, 300), bends by (1130, 220) and
    // ends at the anchor (1100, -320).
    const Vec2 bend((straight_out.x + hose_anchor.x) / 2 + 100, y - 80);
    curve_.draw_textured_curve4pw(canvas, {position(), straight_out, bend, hose_anchor},
                                  TexturedCurve::hose_width, sh);
}

void g3_shelf::on_create() {
    const char* file = game().is_rocket_fuel ? "spr_g3_shelf_rocket.png" : "spr_g3_shelf.png";
    set_sprite(station_sprite(file, "spr_g3_shelf"));
}

}  // namespace orbit
