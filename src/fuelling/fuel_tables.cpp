/*
 * Constant tables behind the fuel station, with three queries over them. A query passes its key to
 * look_up, which returns a copy of the matching row's value or nothing. g3_control takes the
 * vehicle's place and the gun colours from here, and g3_machine the filler.
 */
#include "fuelling/fuel_tables.h"

#include "frame/game.h"

namespace orbit {
namespace {

using namespace fuel;

// Keyed by stage number within chapter 0. Stages 4 and 7 have no row, so g3_control brings no
// vehicle there.
constexpr std::pair<int, Vec2> vehicle_places[] = {
    {0, {345, 358}}, {1, {355, 398}}, {2, {375, 418}}, {3, {484, 290}},
    {5, {380, 388}}, {6, {484, 300}}, {8, {370, 388}},
};

constexpr std::pair<std::string_view, Filler> fillers[] = {
    {"g1_concrete_mixer", {{355, 445}, 10}}, {"g2_truck_crane", {{131, 374}, 6}},
    {"g3_truck_red", {{400, 432}, 0}},       {"g4_truck_blue", {{402, 458}, 5}},
    {"g6_huge_truck", {{421, 476}, 5}},      {"g8_transfer", {{315, 450}, 12}},
    {"r1_rocket_proton", {{457, 320}, 0}},   {"r2_rocket_shuttle", {{458, 356}, 0}},
};

// Both arrangements of a fuel must contain its own colour, since g3_gun::is_right accepts a gun
// only by that match.
constexpr Fuel blue_fuel{blue, {blue, pink, green}, {pink, blue, green}};
constexpr Fuel yellow_fuel{yellow, {green, yellow, purple}, {green, purple, yellow}};
constexpr Fuel green_fuel{green, {blue, green, yellow}, {blue, green, pink}};
constexpr Fuel purple_fuel{purple, {purple, green, red}, {green, red, purple}};
constexpr Fuel red_fuel{red, {yellow, red, blue}, {blue, yellow, red}};
constexpr Fuel pink_fuel{pink, {pink, blue, green}, {blue, green, pink}};

constexpr std::pair<std::string_view, Fuel> fuels[] = {
    {"g1_concrete_mixer", yellow_fuel}, {"g2_truck_crane", green_fuel},
    {"g4_truck_blue", red_fuel},        {"r1_rocket_proton", blue_fuel},
    {"g6_huge_truck", pink_fuel},       {"r2_rocket_shuttle", red_fuel},
    {"g8_transfer", purple_fuel},       {"r3_rocket_souz", pink_fuel},
};

// Name is deduced from both arguments, so the key must have exactly the table's key type: a
// std::string would not compile where the rows hold string_view.
template <class Name, class Value, std::size_t Rows>
std::optional<Value> look_up(const std::pair<Name, Value> (&table)[Rows], Name wanted) {
    for (const auto& [name, value] : table) {
        if (name == wanted) return value;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Vec2> transport_pos_fuel() {
    if (game().cur_chapter != 0) return std::nullopt;
    return look_up(vehicle_places, game().cur_stage);
}

std::optional<Filler> get_fuel_pos(std::string_view vehicle) {
    return look_up(fillers, vehicle);
}

std::optional<Fuel> fuel_of(std::string_view vehicle) {
    return look_up(fuels, vehicle);
}

}  // namespace orbit
