/*
 * Sets up a visit to the fuel station and moves it from one stage to the next. Creation fixes the
 * shared game state, then builds the dispenser, the guns and the vehicle, in that order, and plays
 * the greeting, whose end starts either the tutorial or the gun hints. A gun that reaches the
 * filler starts this object's timer, which wakes the dispenser and the pump. The full gauge then
 * comes back as an event that clears the station and closes the cap, which sends the vehicle off.
 */
#include "fuelling/g3_control.h"

#include "frame/bg.h"
#include "frame/fsnd.h"
#include "frame/helpers.h"
#include "frame/stages.h"
#include "fuelling/fuel_tables.h"
#include "fuelling/g3_gun.h"
#include "fuelling/g3_machine.h"
#include "fuelling/g3_pump.h"
#include "fuelling/g3_tutorial.h"
#include "fuelling/station.h"

namespace orbit {
namespace {

// The guns run from top to bottom, in the order of a GunArrangement, because hang_guns pairs the
// two by index.
struct Layout {
    Vec2 dispenser;
    Vec2 shelf;
    Vec2 pump;
    std::array<Vec2, 3> guns;
};
constexpr Layout road_layout{
    {800, 258}, {800, 258}, {882, 570}, {{{805, 218}, {805, 320}, {805, 422}}}};
constexpr Layout rocket_layout{
    {738, 223}, {812.4, 347}, {832.4, 570}, {{{803, 183.2}, {803, 290}, {803, 402.2}}}};

// How far in front of the controller each piece stands.
constexpr double dispenser_lead = 5;
constexpr double vehicle_lead = 8;
constexpr double gun_lead = 10;
// At rest a gun stands behind the shelf (10 against 15). A carried one gains another 100 and
// passes in front of it at 110, yet stays behind the risen pump at 150.
constexpr double shelf_lead = 15;
constexpr double pump_lead = 150;

constexpr Vec2 tanker_place{0, room_centre_whole.y + 30};

std::string greeting_for(const std::string& vehicle) {
    const char* stem = is_rocket_name(vehicle) ? "ph_lets_fuel_r" : "ph_lets_fuel";
    return one_of(stem + digits_of(vehicle) + "_", 2);
}

// The result is in frames, so the bare 60 on the first stage is a far shorter wait than the 8
// seconds of later ones.
double first_pump_hint_delay() {
    if (game().first_tutor) return seconds(3.5);
    return game().cur_stage == 0 ? 60 : seconds(8);
}

}  // namespace

// The rocket flag must be set before anything is built, because the station and the shelf choose
// their pictures by it as they are created. try_emplace adds only missing colours, so the turns
// remembered from earlier visits survive. The guns come before the vehicle, since hang_guns sets
// the fuel colour that the cap copies when it is created.
void g3_control::on_create() {
    Game& state = game();
    transport_name = get_name_ts();
    state.first_tutor = !state.setting.flag("tutor_gas");
    state.g3_tutorial_on = true;
    state.is_rocket_fuel = is_rocket_name(transport_name);
    state.combination_num = -1;
    state.color = propper_colour_name;
    for (const FuelColour& colour : fuel::palette)
        state.g3_fuel_colour_order.try_emplace(colour.name);

    if (state.is_rocket_fuel) spr_truck = station_sprite("track_fuel.png", "spr_truck");
    set_background("background/gaz_station.png", "spr_bg_gas");
    build_dispenser();
    user_event(colours_and_guns);
    bring_vehicle();
    snd_lfplay(greeting_for(transport_name), {*this, greeting_over});
    send_under_both_names("enter");
}

void g3_control::build_dispenser() {
    const Layout layout = road_or_rocket(road_layout, rocket_layout);
    world().create<g3_station>(layout.dispenser, depth - dispenser_lead);
    world().create<g3_shelf>(layout.shelf, depth - shelf_lead);
    world().create<g3_pump>(layout.pump, depth - pump_lead);
}

// Without a known fuel no gun is hung and combination_num stays at -1. Otherwise it becomes 0 in
// the tutorial, 1 for the first arrangement and 2 for the second.
void g3_control::hang_guns() {
    const std::optional<Fuel> wanted = fuel_of(transport_name);
    if (!wanted) return;
    propper_colour = wanted->colour.colour;
    propper_colour_name = wanted->colour.name;
    const bool second = game().g3_fuel_colour_order[propper_colour_name];
    const GunArrangement& colours = second ? wanted->second : wanted->first;
    const Layout layout = road_or_rocket(road_layout, rocket_layout);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        auto& gun = world().create<g3_gun>(layout.guns[i], depth - gun_lead);
        gun.gun_colour = colours[i].colour;
        gun.gun_colour_name = colours[i].name;
    }
    game().combination_num = game().first_tutor ? 0 : second ? 2 : 1;
    game().color = propper_colour_name;
}

// The name has to be in place before set_up, which finds the skeleton, the outline and the filler
// by it.
void g3_control::bring_vehicle() {
    const std::optional<Vec2> place = transport_pos_fuel();
    if (!place) return;
    auto& vehicle = world().create<g3_machine>(*place, depth - vehicle_lead);
    vehicle.name_ = transport_name;
    vehicle.user_event(g3_machine::set_up);
}

void g3_control::user_event(int number) {
    switch (number) {
    case gauge_full: return complete();
    case colours_and_guns: return hang_guns();
    case greeting_over: return begin_guidance();
    }
}

void g3_control::begin_guidance() {
    if (!game().first_tutor) return start_gun_hints(hint_delay());
    world().create<g3_tutorial>(position(), depth).user_event(g3_tutorial::begin);
}

// Started by the gun's path_end. The pump has waited behind the guns since its on_create, and its
// depth is now moved in front of them.
void g3_control::on_timer(int) {
    for (g3_station& dispenser : world().all<g3_station>()) dispenser.act = true;
    for (g3_pump& pump : world().all<g3_pump>()) {
        pump.come_up(first_pump_hint_delay());
        pump.depth = depth - pump_lead;
    }
    stop_gun_hints();
}

void g3_control::complete() {
    for (g3_pump& pump : world().all<g3_pump>()) pump.fade_out();
    for (g3_gun& gun : world().all<g3_gun>()) gun.hang_up();
    for (g3_cap& cap : world().all<g3_cap>()) cap.close();
    stop_gun_hints();
}

void g3_control::key_pressed(Key key) {
    if (key != Key::space) return;
    game().setting.set("tutor_gas", 0);
    // After a pause this still names the pause room, and the restart would count as leaving.
    game().room_next_ = Room::rm_gas;
    world().restart_room();
}

// The arrangement changes only when the visit is really over: a pause returns early, and a restart
// into the same room keeps the guns as they were.
void g3_control::room_end() {
    if (kept_for_pause()) return;
    game().is_rocket_fuel = false;
    if (game().room_next_ == Room::rm_gas) return;
    bool& second = game().g3_fuel_colour_order[propper_colour_name];
    second = !second;
}

void g3_control::draw(Canvas& canvas) {
    spr_truck.draw_at(canvas, tanker_place);
}

}  // namespace orbit
