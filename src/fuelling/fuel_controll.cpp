/*
 * Runs the older fuelling game from entering the room to the vehicle's departure. A timer starts a
 * spoken hint, the hint asks for a hand through show_hand, and making the hand restarts the timer,
 * so hints go round until complete is set. begin_pumping moves the game from the pistol to the
 * button, and the finish event starts the departure. The end of the vehicle's "action" animation
 * then advances the stage.
 */
#include "fuelling/fuel_controll.h"

#include "frame/analytics.h"
#include "frame/bg.h"
#include "frame/fsnd.h"
#include "frame/helpers.h"
#include "frame/hint_hand.h"
#include "frame/sprites.h"
#include "frame/stages.h"
#include "frame/view.h"
#include "fuelling/fuel_tables.h"
#include "fuelling/gas_help.h"
#include "fuelling/gfuel_pistol.h"
#include "fuelling/station.h"
#include "fuelling/tapper.h"

namespace orbit {
namespace {

// Only the x places the vehicle, since garage_ts works out its own y. The whole point also stands
// in as the filler's place for a vehicle without one in the table.
constexpr Vec2 vehicle_place = room_centre + Vec2(-140, 85);
constexpr double floor_y = 540;
constexpr Vec2 pistol_place{695, 145};
constexpr Vec2 hook_place{765, 120};
constexpr Vec2 pump_hint_place{890, 470};
/// On the first visit the tutorial's phrase and hand begin almost at once.
constexpr double tutorial_delay = 10;

bool is_first_time() {
    return !game().setting.flag("tutor_gas");
}

}  // namespace

void fuel_controll::on_create() {
    runtime().randomize();
    SessionOwner::on_create();
    // Set before the vehicle, the filler lookup, the phrase and the report, which all use it.
    transport = get_name_ts();
    active = is_first_time();
    set_background("background/gaz_station.png", "spr_bg_gas");

    auto& button = instance_create<tapper>(room_centre);
    instance_create<gas_icon>(room_centre);
    instance_create<garage_ts>(vehicle_place, transport);
    hook = loadSprite("game_gas/hook.png", "hook");
    const Filler filler = get_fuel_pos(transport).value_or(Filler{vehicle_place, 0});
    auto& pistol = instance_create<gfuel_pistol>(pistol_place, filler.position);

    // On the first visit the pistol and the button start untouchable, because the hand is to make
    // the first move.
    pistol.mt_enable = button.mt_enable = !active;
    if (!active) snd_lfplay(one_of("ph_lets_fuel" + digits_of(transport) + "_", 3));
    timer[hint].start(active ? tutorial_delay : hint_delay());
    report("enter");
}

void fuel_controll::report(const std::string& action, std::optional<int> value) const {
    std::vector<std::string> values{transport, get_name_game(room()), action};
    if (value) values.push_back(to_text(*value));
    // Stages are counted from 0 and reported from 1: cur_stage 0 is sent as "level[1]". The values
    // are the vehicle, the game's name, the action and, if given, a number.
    send_event("level[" + to_text(game().cur_stage + 1) + "]", values);
}

std::string fuel_controll::hint_phrase() const {
    if (mode == Mode::pumping) {
        // The coin is tossed only on the first visit; later visits get a pump phrase each time.
        return is_first_time() && chance().coin() ? any_nudge() : any_pump_phrase();
    }
    return is_first_time() ? "ph_light_tutor_auto_1_refueling"
                           : one_of("ph_light_tutor_1_refueling_", 2);
}

void fuel_controll::on_timer(int) {
    // The pistol's way out asks for the next hint, over the departure and the stage-complete
    // screen; a hint belongs to a game still being played.
    if (complete) return;
    speak_hint(hint_phrase(), {*this, show_hand});
}

void fuel_controll::user_event(int number) {
    if (number == show_hand) make_hand();
    if (number == finish) see_off();
}

void fuel_controll::make_hand() {
    // A hint voice that was still being spoken when the vehicle was full.
    if (complete) return;
    timer[hint].start(hint_delay());
    // Reading active also clears it, so one hand acts and the following ones only demonstrate.
    // begin_pumping sets it again for the second phase of a first visit.
    const HandMode hand = std::exchange(active, false) ? HandMode::acts : HandMode::demonstrates;
    if (mode == Mode::bringing) {
        if (gfuel_pistol* pistol = world().first<gfuel_pistol>()) {
            instance_create<gas_help>(pistol->position(), *pistol, hand);
        }
    } else if (tapper* button = world().first<tapper>()) {
        instance_create<gas_tap_help>(pump_hint_place, *button, hand);
    }
}

void fuel_controll::begin_pumping(int hints_given) {
    report("fuel_gun");
    report("hint_num_fuel_gun", hints_given);
    mode = Mode::pumping;
    // Still true in the first game's second phase, because tutor_gas is stored only in see_off.
    active = is_first_time();
    if (active) {
        // The phrase itself brings the hand, without waiting for the hint timer.
        snd_lfplay("ph_light_tutor_auto_2_refueling", {*this, show_hand});
    } else {
        game().help_destr = true;
    }
}

void fuel_controll::see_off() {
    // From here a hint timer or a voice that is still running comes to nothing in on_timer and
    // make_hand.
    complete = true;
    // Stored only at the end, so a player who leaves halfway gets the tutorial again.
    game().setting.store("tutor_gas", 1);
    snd_lfplay(any_praise());
    snd("h" + digits_of(transport) + "_engine_start");
    for (garage_ts& vehicle : world().all<garage_ts>()) vehicle.set_animation("action");
    report("exit");
}

void fuel_controll::draw(Canvas& canvas) {
    draw_banner_place(canvas);
}

void fuel_controll::draw_end(Canvas& canvas) {
    hook.draw_at(canvas, hook_place);
}

void restart_pistol_hints() {
    start_timer_of_every<fuel_controll>(fuel_controll::hint, hint_delay());
}

void stop_pistol_hints() {
    stop_timer_of_every<fuel_controll>(fuel_controll::hint);
}

void garage_ts::on_create() {
    depth = -10;
    // Derived from the bottom edge of the contour picture, so vehicles of different heights share
    // one floor: a bottom of 100 gives 540 - 100 = 440.
    y = floor_y - loadSprite(contour_path(transport_), "spr_contour").bounds().bottom;
    set_sprite(get_garage_anim(transport_));
    set_animation("__setup");
    set_scale(0.96);
}

void garage_ts::animation_end() {
    // Other animations, such as "__setup", may end too and must not leave the room.
    if (animation() != "action") return;
    destroy();
    advance_stage();
}

}  // namespace orbit
