#include "fuelling/g3_tutorial.h"

#include "frame/fsnd.h"
#include "frame/helpers.h"
#include "fuelling/g3_gun.h"
#include "fuelling/g3_machine.h"
#include "fuelling/g3_pump.h"
#include "fuelling/station.h"

namespace orbit {
namespace {

/// The frames that the hand rests between its moves.
constexpr double beat = 20;
constexpr double hand_speed = 230;
constexpr double gun_in_hand_distance = 20;
/// From the start of its phrase to the hand that carries the gun.
constexpr double hand_delay = seconds(1.5);
/// In front of everything in the station, the guns that it carries included.
constexpr double hand_depth = -10000;

bool is_taken(const g3_gun& gun) {
    return !equal(gun.y, gun.start_position.y) ||
           (gun.is_right() && !equal(gun.x, gun.start_position.x));
}

void send_carrying_hand() {
    const g3_gun* gun = right_gun();
    const g3_machine* vehicle = world().first<g3_machine>();
    if (!gun || !vehicle || gun->busy || world().first<g3_gun>(is_taken)) return;
    auto& hand = instance_create<g2_hand>(gun->position(), vehicle->filler());
    hand.tutorial_fuel = true;
    hand.user_event(g2_hand::begin);
}

}  // namespace

void g3_tutorial::user_event(int) {
    snd_lfplay("ph_light_tutor_2_start_2_refueling");
    timer[send_hand].start(hand_delay);
}

void g3_tutorial::on_timer(int number) {
    if (number == send_hand) return send_carrying_hand();
    const g3_pump* pump = world().first<g3_pump>();
    if (!pump || pump->busy || !game().first_tutor) return;
    runtime().randomize();
    snd_lfplay(any_nudge());
}

void g2_hand::on_create() {
    HintHand::on_create();
    depth = hand_depth;
    if (!game().first_tutor) {
        station_place().send_once("first_entrance_hint", "first_entrance_hint_fuel");
    }
}

void g2_hand::user_event(int) {
    if (world().count<g2_hand>() > 1) return destroy();
    timer[grip].start(beat);
}

void g2_hand::on_timer(int number) {
    switch (number) {
    case grip: return take_hold();
    case let_go: return lift();
    case vanish: return destroy();
    }
}

void g2_hand::take_hold() {
    set_pressing(true);
    if (equal(position(), {tx, ty})) return timer[let_go].start(beat);
    if (std::exchange(tutorial_fuel, false)) return carry_gun();
    move_straight({tx, ty}, hand_speed);
}

void g2_hand::carry_gun() {
    g3_gun* gun = right_gun();
    // A child who held the gun all along may have put it in by now.
    if (!gun || gun->busy) return destroy();
    const Vec2 filler(tx, ty);
    gun->snap_into(filler, hand_speed);
    move_straight(gun->snap_point(filler), hand_speed);
}

void g2_hand::path_end() {
    // Having brought a gun, it gets both timers: it lets go, and is gone in the same frame.
    for (const g3_gun& gun : world().all<g3_gun>()) {
        timer[std::abs(gun.x - x) <= gun_in_hand_distance ? let_go : vanish].start(beat);
    }
}

void g2_hand::lift() {
    if (!pressing()) return destroy();
    set_pressing(false);
    timer[let_go].start(beat);
    if (game().first_tutor && pump_tap == 0) {
        for (g3_pump& pump : world().all<g3_pump>()) pump.press();
        ++pump_tap;
    } else {
        snd_lfplay(any_pump_phrase());
    }
}

}  // namespace orbit
