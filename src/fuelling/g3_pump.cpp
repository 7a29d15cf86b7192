/*
 * Turns taps on the pump into a rising gauge. A tap does not fill the gauge itself: it raises the
 * dispenser's target f_max by one stroke, and the dispenser moves fill towards that target each
 * time it is drawn. When fill reaches 1 the dispenser switches itself off and tells g3_control,
 * which fades the pump out. The pump also runs its own hints and closes the first-visit tutorial
 * after one stroke.
 */
#include "fuelling/g3_pump.h"

#include "frame/fsnd.h"
#include "frame/helpers.h"
#include "frame/sound.h"
#include "frame/sprites.h"
#include "fuelling/g3_control.h"
#include "fuelling/g3_gun.h"
#include "fuelling/g3_tutorial.h"
#include "fuelling/station.h"

namespace orbit {
namespace {

// One stroke of 0.25 takes 21 draws to show, as 20 of them reach only 0.24.
constexpr double fill_speed = 0.012;
// Four strokes fill the gauge. has_pumped also counts in this unit, so two strokes mean a target
// of 0.5.
constexpr double stroke = 0.25;
constexpr Vec2 needle_pivot{11, 71};
constexpr Vec2 glass_offset{-3, -172};
constexpr Vec2 needle_offset{0, -140};
constexpr Vec2 rocket_gauge_shift{24, 48};

constexpr const char* coming_up = "action_1";
constexpr const char* pressing = "action_2";
constexpr double risen_frame = 5;
constexpr double fade_speed = 0.15;
constexpr Vec2 hint_offset{-20, -100};
/// How soon the tutorial asks aloud for the next tap, once a stroke has been pumped.
constexpr double nudge_delay = 20;

/// Whether the gauge's target stands at that many strokes.
bool has_pumped(int strokes) {
    // The target is compared, not the fill, so the answer changes at the tap itself and holds only
    // until the next tap raises it.
    const g3_station* dispenser = world().first<g3_station>();
    return dispenser && equal(dispenser->f_max, strokes * stroke);
}

// Only the hose of the right gun flows, and each stroke starts its pattern again from zero.
void start_flow() {
    for (g3_hose& hose : world().all<g3_hose>()) {
        if (!hose.target || !hose.target.get()->is_right()) continue;
        hose.sh = 0;
        hose.act = true;
    }
}

void nudge_soon() {
    start_timer_of_every<g3_tutorial>(g3_tutorial::nudge, nudge_delay);
}

void cancel_nudge() {
    stop_timer_of_every<g3_tutorial>(g3_tutorial::nudge);
}

// The stored flag makes the next visit begin without the tutorial, since g3_control reads it on
// creation.
void end_tutorial() {
    game().g3_tutorial_on = game().first_tutor = false;
    game().setting.store("tutor_gas", 1);
    nudge_soon();
}

}  // namespace

void g3_station::on_create() {
    const bool rocket = game().is_rocket_fuel;
    set_sprite(station_sprite(rocket ? "spr_g3_station_rocket.png" : "spr_g3_station.png",
                              "spr_g3_station"));
    if (rocket) spr_r_tablo = station_sprite("tablo.png", "spr_rocket_tablo");
    spr_glass = station_sprite("spr_g3_glass.png", "spr_g3_glass");
    spr_pointer = station_sprite("spr_g3_pointer.png", "spr_g3_pointer");
    spr_pointer.set_origin(needle_pivot);
}

// The target caps the fill, so the needle rests between taps. act is cleared before the controller
// is told; otherwise each later draw would report a full gauge again.
void g3_station::raise_gauge() {
    fill = std::min(fill + fill_speed, f_max);
    if (!at_least(fill, 1)) return;
    act = false;
    for (g3_control& control : world().all<g3_control>())
        control.user_event(g3_control::gauge_full);
}

void g3_station::draw(Canvas& canvas) {
    if (!sprite()) return;
    if (act) raise_gauge();
    const Vec2 gauge = position() + road_or_rocket(Vec2(), rocket_gauge_shift);
    draw_self(canvas);
    spr_r_tablo.draw_at(canvas, gauge + glass_offset);
    // The fill is the fraction of the needle's swing: 0 points it at startAng, 0.5 halfway and 1
    // at endAng.
    spr_pointer.draw(
        canvas, {.position = gauge + needle_offset, .angle = std::lerp(startAng, endAng, fill)});
    spr_glass.draw_at(canvas, gauge + glass_offset);
}

void g3_pump::on_create() {
    set_sprite(station_sprite("anm_g3_pump.json", "spr_g3_pump"));
    set_animation(coming_up);
    animation_speed = 0;
    // Until it is called up it stands just behind the guns.
    if (const g3_control* control = world().first<g3_control>()) depth = control->depth - 9;
}

// act shuts out the guns from this moment, while busy refuses taps until step finds that the pump
// has risen.
void g3_pump::come_up(double frames_to_hint) {
    animation_speed = 0.5;
    act = busy = true;
    timer[hint].start(frames_to_hint);
}

void g3_pump::fade_out() {
    fade = busy = true;
    timer[hint].stop();
}

// Once risen, the pump is switched to the pressing animation and held still there, ready for press
// to set it running.
void g3_pump::step() {
    if (fade) dim();
    if (animation() != coming_up || !at_least(frame, risen_frame)) return;
    set_animation(pressing);
    animation_speed = 0;
    busy = false;
}

void g3_pump::dim() {
    // From full opacity the pump is gone after 7 steps, and dim then destroys it.
    alpha = std::max(0.0, alpha - fade_speed);
    for (empty& layer : world().all<empty>()) layer.alpha = alpha;
    if (at_most(alpha, 0)) destroy();
}

void g3_pump::press() {
    if (!act || busy || fade) return;
    world().destroy_all<g2_hand>();
    timer[hint].stop();
    busy = true;
    set_animation(pressing);
    animation_speed = 1;
    snd(Sfx::gc_fuel_pump_action);
    // This has to come before the target is raised: it is then true at the second tap, the one the
    // nudge was asking for.
    if (has_pumped(1)) cancel_nudge();

    g3_station* dispenser = world().first<g3_station>();
    // Past this point the tap counts. Before it, a pump whose dispenser is idle or full still
    // plays its stroke and sound, but adds no fuel.
    if (!dispenser || !dispenser->act || dispenser->fill >= 1) return;
    start_flow();
    dispenser->f_max = std::min(dispenser->f_max + stroke, 1.0);
    report_tap();
}

// after_tutor_pump remembers that the previous tap belonged to the tutorial, so the success event
// goes out with the tap that follows. Tutorial taps do not advance tap_num.
void g3_pump::report_tap() {
    const Place place = station_place();
    if (after_tutor_pump) place.send("after_tutorial_success_2");
    after_tutor_pump = game().first_tutor;
    place.send(game().first_tutor ? "tutorial_action_2" : "pump_tap+" + to_text(++tap_num));
}

// Taps are accepted again only here, so strokes cannot overlap. The end of the first stroke
// finishes the tutorial's state, and that of the second removes its object.
void g3_pump::animation_end() {
    animation_speed = 0;
    busy = false;
    timer[hint].start(hint_after_try);
    if (has_pumped(1) && game().g3_tutorial_on && game().first_tutor) end_tutorial();
    if (has_pumped(2)) world().destroy_all<g3_tutorial>();
}

void g3_pump::on_timer(int) {
    const Vec2 spot = position() + hint_offset;
    auto& hand = instance_create<g2_hand>(spot, spot);
    if (has_pumped(1)) nudge_soon();
    if (game().first_tutor) snd_lfplay(any_pump_phrase());
    hand.user_event(g2_hand::begin);
    // The hint renews itself until a tap or fade_out stops the timer.
    timer[hint].start(hint_repeat);
}

void g3_pump::room_end() {
    if (!kept_for_pause()) stop_sound(Sfx::gc_fuel_pump_action);
}

}  // namespace orbit
