/*
 * Gives the pieces of the fuel station their shared helpers: sprites from its folder, its
 * analytics place, a spoken phrase and the fitting of a low view.
 */
#include "fuelling/station.h"

#include "frame/helpers.h"
#include "frame/sprites.h"

namespace orbit {

Sprite station_sprite(const std::string& file, const std::string& cache_name) {
    return loadSprite("minigames/g3_fueling/" + file, cache_name);
}

Place station_place() {
    return Place::level(fuel_station_suffix());
}

void send_under_both_names(const std::string& action) {
    Place::level("_fuel_station").send(action);
    station_place().send(action);
}

std::string any_pump_phrase() {
    return one_of("ph_lets_fuel_pump_", 2);
}

void lower_short_view() {
    constexpr double least_height = 530;
    engine::Screen& screen = runtime().screen;
    const double shortfall = least_height - screen.camera().height();
    // A view 480 high is short by 50, so it goes down by 50 and deltaH grows by 50; one of 530 or
    // more is left alone.
    if (shortfall <= 0) return;
    screen.set_view(screen.camera().moved({0, shortfall}),
                    {int(screen.port().x), int(screen.port().y)});
    game().deltaH += shortfall;
}

}  // namespace orbit
