#include "fuelling/g3_machine.h"

#include "frame/drawing.h"
#include "frame/fsnd.h"
#include "frame/helpers.h"
#include "frame/sound.h"
#include "frame/sprites.h"
#include "frame/stages.h"
#include "fuelling/fuel_tables.h"
#include "fuelling/g3_control.h"
#include "fuelling/station.h"

namespace orbit {
namespace {

struct VehicleKind {
    const char* waiting;
    const char* departure;
    const char* sound_suffix;
    /// The fractions by which it is drawn smaller, to keep clear of the banner, and larger.
    double shrinking;
    double enlargement;
    Vec2 pointer_offset;
};
constexpr VehicleKind road_vehicle{"__setup", "action", "_engine_start", 0.1, 0, {16, -30}};
constexpr VehicleKind rocket{"idle_fueling", "action_fueling", "_fuel_out", 0, 0.6, {0, -30}};

constexpr double departure_depth = -300;

/// The pointing hand bobs this far up and down, its phase moving by so many radians a frame, and
/// fades in or out by so much a frame.
constexpr double bob_reach = 6;
constexpr double bob_phase_step = 0.25;
constexpr double pointer_fade_step = 0.1;

VehicleKind kind() {
    return road_or_rocket(road_vehicle, rocket);
}

}  // namespace

void g3_machine::user_event(int) {
    animation_speed = 0;
    set_sprite(get_garage_anim(name_));
    set_animation(kind().waiting);
    transport_contour = loadSprite(contour_path(name_), "spr_g3_tran_contour");
    game().scale_for_banner = kind().shrinking;
    fit_to_contour();
    furnish_filler();
}

void g3_machine::fit_to_contour() {
    const Box drawn = get_anim_dim(sprite(), kind().waiting);
    if (drawn.empty()) return;
    const Vec2 fit = transport_contour.size() / drawn.size();
    set_scale((fit.x + fit.y) / 2 * (1 - kind().shrinking + kind().enlargement));
}

void g3_machine::furnish_filler() {
    const Filler place = get_fuel_pos(name_).value_or(Filler{position(), 0});
    tarX = place.position.x;
    tarY = place.position.y;
    world().create<g3_pointer>(filler() + kind().pointer_offset, depth - 5);
    world().create<g3_cap>(filler() + Vec2(place.cap_dx, 0), depth - 1);
}

void g3_machine::on_timer(int) {
    depth = departure_depth;
    snd_lfplay(short_praise());
    set_animation(kind().departure);
    out_snd = snd(name_ + kind().sound_suffix, Repeat::loop);
    animation_speed = 1;
}

void g3_machine::animation_end() {
    if (animation() != kind().departure) return;
    // With no room left in the queue this one stays, and the vehicle must not come round again.
    frame = animation_length() - 1;
    animation_speed = 0;
    advance_stage();
    send_under_both_names("exit");
}

void g3_machine::room_end() {
    if (!kept_for_pause()) out_snd.stop();
}

void g3_pointer::on_create() {
    constexpr Vec2 fingertip{21, 100};
    set_sprite(station_sprite("spr_g3_hand.png", "spr_g3_hand"));
    sprite().set_origin(fingertip);
    alpha = 0;
}

void g3_pointer::step() {
    mp += bob_phase_step;
    y = start_position.y + bob_reach * std::sin(mp);
    alpha = std::clamp(alpha + (show ? pointer_fade_step : -pointer_fade_step), 0.0, 1.0);
}

void g3_cap::on_create() {
    set_sprite(station_sprite("anm_g3_cap.json", "spr_fueling_cup"));
    set_animation("action_0");
    const g3_control* control = world().first<g3_control>();
    if (!control) return;
    costume.skin = control->propper_colour_name;
    for (const char* slot : {"cap_1", "cap_2_1"}) costume.tints[slot] = control->propper_colour;
}

void g3_cap::animation_end() {
    if (animation() == "action_0") return set_animation("idle_0");
    if (animation() != "action_1") return;
    destroy();
    start_timer_of_every<g3_machine>(g3_machine::depart, 1);
}

}  // namespace orbit
