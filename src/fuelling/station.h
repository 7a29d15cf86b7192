#pragma once

#include <string>

#include "frame/analytics.h"
#include "frame/game.h"

// What all the pieces of the fuel station share.
namespace orbit {

/// The one of two values that suits the vehicle at the station.
template <class T>
T road_or_rocket(T road, T rocket) {
    return game().is_rocket_fuel ? rocket : road;
}

/// A picture or skeleton of the station's folder, through the sprite cache.
Sprite station_sprite(const std::string& file, const std::string& cache_name);

/// The station with this visit's arrangement and colour, as analytics know it.
Place station_place();
/// Reports under the station's plain name too, as its entering and leaving do.
void send_under_both_names(const std::string& action);

/// A gun's or the pump's hint comes this long after the child's last move with it, and again this
/// long after a hint that the child has not followed.
inline constexpr double hint_after_try = seconds(7);
inline constexpr double hint_repeat = seconds(9);

/// One of the two phrases that ask for a tap on the pump.
std::string any_pump_phrase();

/// The creation code of the station's room: a view that is too low is moved down to the floor.
void lower_short_view();

}  // namespace orbit
