#pragma once

#include <array>
#include <optional>
#include <string>

#include "frame/basics.h"

namespace orbit {

/// A fuel's colour; its name is also the cap's skin and a word in the analytics.
struct FuelColour {
    const char* name;
    Colour colour;
};

namespace fuel {
inline constexpr FuelColour blue{"blue", Colour::hex(0x0044FF)};
inline constexpr FuelColour yellow{"yellow", Colour::hex(0xFFFF00)};
inline constexpr FuelColour green{"green", Colour::hex(0x00FF00)};
inline constexpr FuelColour purple{"purple", Colour::hex(0x8F00FF)};
inline constexpr FuelColour red{"red", Colour::hex(0xFF0000)};
inline constexpr FuelColour pink{"pink", Colour::hex(0xFC0FC0)};
inline constexpr FuelColour palette[] = {blue, yellow, green, purple, red, pink};
}  // namespace fuel

/// The colours of the top, middle and bottom gun.
using GunArrangement = std::array<FuelColour, 3>;

/// A fuel, and the two arrangements in which its gun is offered by turns.
struct Fuel {
    FuelColour colour;
    GunArrangement first;
    GunArrangement second;
};

/// Where a vehicle takes its fuel, and how far to the right of that its cap sits.
struct Filler {
    Vec2 position;
    double cap_dx;
};

/// Where the current stage's vehicle stands at the station; nothing on a stage that has none.
std::optional<Vec2> transport_pos_fuel();
std::optional<Filler> get_fuel_pos(std::string_view vehicle);
std::optional<Fuel> fuel_of(std::string_view vehicle);

}  // namespace orbit
