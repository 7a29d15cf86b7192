/*
 * Runs a parade in which vehicles cross the room one after another, with a balloon to burst
 * between neighbours. The controller's timer sends in a vehicle, places a balloon behind the one
 * ahead, and arms itself again until the names run out. A second timer brings a hand that follows
 * a balloon and, the first time, presses it. Balloons and hands share the controller's hint timer,
 * tap count and tutorial flag. The parade ends when a vehicle has appeared and none is left.
 */
#include "scenes/parad_controller.h"

#include <array>

#include "frame/analytics.h"
#include "frame/helpers.h"
#include "frame/sound.h"
#include "frame/sprites.h"
#include "frame/stages.h"
#include "screens/pause_buttons.h"

namespace orbit {
namespace {

// Vehicles and balloons both use this speed, so a balloon keeps its place between its two
// vehicles.
constexpr double parade_speed = 3;
constexpr double middle_line = room_centre_whole.y;
constexpr double entry_x = -250;
constexpr double exit_x = room_width + 200;
constexpr double balloon_depth = -100;
constexpr double bob_reach = 10;
constexpr double bob_speed = 0.5;

/// Each vehicle begins to spin within this many frames, at this many degrees a frame.
constexpr int latest_spin_start = 30;
constexpr double spin_speed = 0.3;
constexpr double road_vehicle_scale = 0.3;
constexpr double rocket_scale = 0.45;
constexpr double balloon_scale = 0.7;
constexpr double first_vehicle_delay = 15;
constexpr double vehicle_interval = seconds(4);

/// The hint hand rests before it sinks to this scale onto the balloon.
constexpr double hand_rest = 15;
constexpr double hand_scale = 0.7;
constexpr double pressing_scale = 0.5;

/// A wide view shows the places where things come and go, so they fade there rather than pop.
double alpha_at(double distance_from_edge) {
    constexpr double fade_length = 24;
    return std::clamp(distance_from_edge / fade_length, 0.0, 1.0);
}

Place place() {
    return Place::level("_parade");
}

constexpr std::array balloon_looks = {"peniatta_pink", "peniatta_star", "peniatta_sun"};

std::string balloon_file(const std::string& look) {
    return "minigames/parad/" + look + ".json";
}

std::string vehicle_file(const std::string& name) {
    return "garage/" + name + ".json";
}

}  // namespace

// The order of the names is the order of the parade, and `cnt` is an index into it.
std::vector<std::string> transport_sequence() {
    return {"g1_concrete_mixer", "g2_truck_crane",    "g4_truck_blue", "r1_rocket_proton",
            "g6_huge_truck",     "r2_rocket_shuttle", "g8_transfer",   "r3_rocket_souz"};
}

void transport::on_create() {
    move_straight({exit_x, y}, parade_speed);
    timer[start_spinning].start(chance().whole(1, latest_spin_start));
}

// Until this timer fires the vehicle keeps its angle; the random start and direction keep the
// vehicles from turning in step.
void transport::on_timer(int) {
    rotate_flag = true;
    dir_rotate = chance().choose({-spin_speed, spin_speed});
}

// The nearer of the two ends decides, so one expression fades the vehicle in at the entry and out
// at the exit.
void transport::step() {
    if (rotate_flag) angle += dir_rotate;
    alpha = alpha_at(std::min(x - entry_x, exit_x - x));
}

void parad_controller::on_create() {
    track_back_key = true;
    timer[next_vehicle].start(first_vehicle_delay);
    timer[hint].start(hint_delay());
    place().send("enter");
    for (const std::string look : balloon_looks) {
        balloons_.push_back(runtime().sprites.load(balloon_file(look)));
    }
    read_ahead();
}

// Loads the vehicle that `cnt` points to before its turn comes. After the last name it holds an
// empty sprite instead.
void parad_controller::read_ahead() {
    const std::vector<std::string> names = transport_sequence();
    next_vehicle_ =
        cnt < std::ssize(names) ? runtime().sprites.load(vehicle_file(names[cnt])) : OwnedSprite();
}

void parad_controller::on_timer(int number) {
    if (number == next_vehicle) send_in_vehicle();
    if (number == hint) give_hint();
}

// Needs `cnt` to be a valid index, which holds because the timer is started again only while names
// remain. Raising `is_ts_exist` here keeps `step` from ending the parade during the wait before
// the first vehicle.
void parad_controller::send_in_vehicle() {
    is_ts_exist = true;
    const std::vector<std::string> names = transport_sequence();
    const std::string& name = names[cnt];
    auto& vehicle = instance_create<transport>({entry_x, middle_line});
    vehicle.is_rocket = is_rocket_name(name);
    vehicle.set_sprite(loadSprite(vehicle_file(name), "spr_" + name));
    vehicle.set_scale(vehicle.is_rocket ? rocket_scale : road_vehicle_scale);
    vehicle.set_animation("parad_space");

    if (const transport* ahead = ts_idd_arr.empty() ? nullptr : ts_idd_arr.back().get()) {
        // Halfway between the two, with the half distance cut to a whole number: a vehicle ahead
        // at 471 and a new one at -250 are 721 apart, so the balloon starts at 471 - 360 = 111.
        // The first vehicle has none ahead and brings no balloon.
        const double between = ahead->x - std::trunc(std::abs(ahead->x - vehicle.x) / 2);
        instance_create<ballon>({between, middle_line}, *this, ballon_ind++);
    }
    ts_idd_arr.emplace_back(vehicle);
    if (++cnt < std::ssize(names)) timer[next_vehicle].start(vehicle_interval);
    // Must follow the increase of `cnt`, or it would load the vehicle just sent in rather than the
    // next.
    read_ahead();
}

void parad_controller::give_hint() {
    ballon* target =
        world().first<ballon>([](const ballon& each) { return each.x > 0 && each.x < room_width; });
    if (!target) return;
    instance_create<parad_help>(target->position(), *this, *target);
    timer[hint].start(hint_delay());
}

void parad_controller::step() {
    if (is_ts_exist && !world().exists<transport>()) user_event(the_end);
}

// With no vehicle left, clearing the flag is what stops `step` from raising the end again.
void parad_controller::finish() {
    is_ts_exist = false;
    place().send("exit");
    advance_stage();
}

void parad_controller::back_key() {
    // The stage-complete screen is the one way on from here, as it is in every other room.
    if (game().wiring.stage_complete_showing()) return;
    for (pHome& home : world().all<pHome>()) home.user_event(btn::action);
}

void ballon::on_create() {
    depth = balloon_depth;
    const std::string look =
        chance().choose({balloon_looks[0], balloon_looks[1], balloon_looks[2]});
    set_sprite(loadSprite(balloon_file(look), "spr_peniata_" + look));
    set_animation("idle");
    set_scale(balloon_scale);
    mask = builtin_mask("spr_gear", {200, 200});
    drift_ = chance().choose({-bob_speed, bob_speed});
}

void ballon::step() {
    x += parade_speed;
    // Measured from where this balloon appeared, since that is somewhere inside the row and not at
    // the entry.
    alpha = alpha_at(x - start_position.x);
    if (equal(y, middle_line - bob_reach)) drift_ = bob_speed;
    if (equal(y, middle_line + bob_reach)) drift_ = -bob_speed;
    y += drift_;
}

// `md` lets only the first press count, so tapping during the burst neither restarts it nor
// reports twice. The hint timer stops and the hands go at once; `animation_end` starts the timer
// again. `anl_parad` is cleared as it is read, so success after the tutorial is reported for one
// press only.
void ballon::press() {
    if (std::exchange(md, true)) return;
    controller_.timer[parad_controller::hint].stop();
    world().destroy_all<parad_help>();
    set_animation("action");
    snd(Sfx::balloon_burst);
    place().send("tap_clapper+" + to_text(ind));
    if (std::exchange(controller_.anl_parad, false)) place().send("after_tutorial_success");
}

// The idle animation ends here too, and must not remove the balloon.
void ballon::animation_end() {
    if (animation() != "action") return;
    destroy();
    controller_.timer[parad_controller::hint].start(hint_delay());
}

void parad_help::on_create() {
    HintHand::on_create();
    set_scale(hand_scale);
    // One step in front of the balloons, at -101 against their -100.
    depth = balloon_depth - 1;
    timer[start_pressing].start(hand_rest);
    if (controller_.tap_cnt > 0)
        place().send_once("first_entrance_hint", "first_entrance_hint_parad");
}

void parad_help::on_timer(int number) {
    if (number == start_pressing) tap = true;
    if (number == leave) destroy();
}

// The hand follows its balloon as it drifts, and stays where it is once the balloon is gone.
void parad_help::step() {
    if (tap && press_for_a_second(pressing_scale, leave)) press_balloon();
    if (const ballon* target = inst.get()) set_position(target->position());
}

// Clearing `tap` keeps one hand from pressing twice. Only while `tap_cnt` is 0 is the balloon
// really pressed; later hands just show the movement. `anl_parad` is raised after `press`, so that
// the hand's own press is not reported as the child's success. The count goes up even if the
// balloon has gone, which uses up the real press.
void parad_help::press_balloon() {
    tap = false;
    if (ballon* target = inst.get(); target && controller_.tap_cnt == 0) {
        target->press();
        controller_.anl_parad = true;
        place().send("tutorial_action");
    }
    ++controller_.tap_cnt;
}

}  // namespace orbit
