/*
 * Takes the pistol from rest through dragging and snapping in to its departure, and draws the hose
 * that follows it. A press takes it up, step measures its distance to the filler and snaps it in,
 * and a release before that sends it home. Once it has snapped in, busy makes all three return at
 * once. The fuel_controll instances hear of the snap, which begins the pumping, and of the leave
 * event, which finishes it.
 */
#include "fuelling/gfuel_pistol.h"

#include "frame/helpers.h"
#include "frame/sprites.h"
#include "fuelling/fuel_controll.h"
#include "fuelling/gas_help.h"

namespace orbit {
namespace {

constexpr Vec2 pistol_origin{82, 98};
constexpr double snap_distance = 75;
constexpr double snap_speed = 250;
constexpr double return_speed = 300;
constexpr double leaving_speed = 400;
/// Far enough to the right to be out of any view.
constexpr double leaving_distance = 2000;
constexpr double pistol_depth = -100;
constexpr double tilt = 20;

constexpr Vec2 hose_joint{98, -66};
constexpr Vec2 hose_anchor{880, -320};

}  // namespace

void gfuel_pistol::on_create() {
    banner_size_ = fixed_banner_size();
    depth = pistol_depth;
    angle = tilt;
    set_sprite(loadSprite("game_gas/spr_gun_0.png", "spr_gfuel_pistol"));
    nozzle_ = loadSprite("game_gas/spr_gun_1.png", "spr_gfuel_gun_konec");
    handle_ = loadSprite("game_gas/gun_hand.png", "spr_gfuel_gun_rychka");
    pointing_hand_ = loadSprite("game_gas/spr_hand_point.png", "hand_for_point");
    // Body and nozzle share one origin, so that the two pictures line up when the pistol is
    // tilted.
    sprite().set_origin(pistol_origin);
    nozzle_.set_origin(pistol_origin);
    world().create<hose>(position(), depth + 1, *this);
}

void gfuel_pistol::step() {
    if (busy || !md) return;
    follow_finger();
    // At 0.1 a frame the bob takes twenty frames from -1 to 1, and then turns round.
    anim_val = std::clamp(anim_val + anim_step, -1.0, 1.0);
    if (at_least(std::abs(anim_val), 1)) anim_step = -anim_step;
    if (!at_least(glm::distance(position(), filler()), snap_distance)) snap_in();
}

void gfuel_pistol::snap_in() {
    // The nozzle is hidden from here on, before the pistol has reached the filler. Setting busy
    // keeps step from snapping in twice and makes the finger's later release do nothing.
    gun_inside = busy = true;
    md = false;
    for (fuel_controll& control : world().all<fuel_controll>()) control.begin_pumping(help_cnt);
    move_straight(filler(), snap_speed);
}

void gfuel_pistol::end_step() {
    if (!md || busy) return;
    // The position is where the origin lies, so the origin is taken off to find the picture's
    // corner.
    keep_in_reach(*this, Box::sized(position() - sprite().origin(), size()), banner_size_);
}

void gfuel_pistol::press() {
    if (busy || on_path()) return;
    // The child takes it over from a hand that holds it.
    if (world().exists<gas_help>()) md = false;
    world().destroy_all<gas_help>();
    stop_pistol_hints();
    // Still set only when no hand was there and the pistol is held already; the drag then goes on
    // undisturbed.
    if (md) return;
    grab();
    anim_val = -1;
    anim_step = std::abs(anim_step);
}

void gfuel_pistol::global_release() {
    if (busy || !std::exchange(md, false)) return;
    // Gives the way back some length even for a pistol that was not moved, as the end of that way
    // is what restarts the hints.
    if (equal(position(), start_position)) x += 1;
    move_straight(start_position, return_speed);
}

void gfuel_pistol::user_event(int) {
    move_straight(position() + Vec2(leaving_distance, 0), leaving_speed);
    for (fuel_controll& control : world().all<fuel_controll>()) {
        control.user_event(fuel_controll::finish);
    }
}

void gfuel_pistol::path_end() {
    // A return to the resting place is silent, since busy is not set then.
    if (busy) snd(Sfx::pistol_snap);
    restart_pistol_hints();
}

void gfuel_pistol::draw_handle(Canvas& canvas) const {
    handle_.draw(canvas, {position() + Vec2(9, -20), scale, angle + 8});
}

void gfuel_pistol::draw_pointing_hand(Canvas& canvas) const {
    // The hand bobs from 40 above the filler, at -1, to 40 + 5 * 2 = 50 above it, at 1.
    const Vec2 place = filler() - Vec2(35, 40 + 5 * (anim_val + 1));
    pointing_hand_.draw(canvas, {.position = place, .alpha = hand_p_alpha});
}

void gfuel_pistol::draw(Canvas& canvas) {
    if (!md) draw_handle(canvas);
}

void gfuel_pistol::draw_end(Canvas& canvas) {
    // It fades in over ten frames, but is gone at once when the pistol is let go.
    hand_p_alpha = md ? std::min(hand_p_alpha + 0.1, 1.0) : 0;
    if (md) {
        draw_pointing_hand(canvas);
        draw_handle(canvas);
    }
    if (!gun_inside) nozzle_.draw(canvas, look());
    draw_self(canvas);
    dlog(x, y);
}

void hose::on_create() {
    curve_.textured_curve_init4p(TexturedCurve::hose_segments, builtin_sprite("hose"));
}

void hose::draw(Canvas& canvas) {
    const gfuel_pistol* pistol = target.get();
    if (!pistol) return;
    const Vec2 joint = pistol->position() + hose_joint;
    const Vec2 straight_out = joint + polar(120, pistol->angle);
    // It rises steeply, to keep clear of the gauge.
    const Vec2 bend(straight_out.x, -100);
    curve_.draw_textured_curve4p(canvas, {joint, straight_out, bend, hose_anchor},
                                 TexturedCurve::hose_width, 0);
}

}  // namespace orbit
