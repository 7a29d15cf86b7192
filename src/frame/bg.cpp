/*
 * Gives rooms their backdrop and answers the back key in the main menu. A background furnishes its
 * room once, at its first room start, by choosing a picture and, in some rooms, adding further
 * pieces. Rooms without a case here get their picture through `set_background`.
 */
#include "frame/bg.h"

#include "frame/game.h"
#include "frame/sprites.h"

namespace orbit {
namespace {

constexpr Vec2 rocket_front_shift{-45, -7};

void add_fuel_station_front(Vec2 position) {
    create_obj_sprite("spr_gas2", "background/bg_front_gas.png", position, -1);
    if (!game().is_rocket_fuel) return;
    // Moves every `empty` in the room relative to where it stands, so a second run would shift
    // them again; `furnished_` prevents that.
    for (empty& layer : world().all<empty>())
        layer.set_position(layer.position() + rocket_front_shift);
}

}  // namespace

void bg::on_create() {
    depth = 2;
    set_position(room_centre);
    track_back_key = true;
}

void bg::room_start() {
    // A room that was kept for the pause starts a second time.
    if (std::exchange(furnished_, true)) return;
    switch (room()) {
    case Room::rm_wash:
        set_sprite(loadSprite("background/washing_auto_rocket_bg.png", "spr_bg_wash"));
        break;
    case Room::rm_gas:
        set_sprite(loadSprite("background/gaz_station.png", "spr_bg_gas"));
        add_fuel_station_front(position());
        break;
    case Room::rm_parental:
    case Room::rm_menu:
    case Room::rm_langSel:
    case Room::rm_parad:
        set_sprite(loadSprite(space_backdrop_path, "spr_bg"));
        game().wiring.create_menu_bg(room_centre_whole);
        break;
    case Room::rm_menu_dev: set_sprite(loadSprite(space_backdrop_path, "spr_bg1")); break;
    default: break;
    }
}

void bg::back_key() {
    const Wiring& screens = game().wiring;
    // An open dialog blocks the key, so pressing it twice does not stack two exit dialogs.
    if (room() == Room::rm_menu && !screens.button_frozen() && !screens.dialog_open()) {
        screens.open_dialog("exit");
    }
}

void set_background(const std::string& path, const std::string& cache_name) {
    // Does nothing in a room that has no background.
    if (bg* background = world().first<bg>()) background->set_sprite(loadSprite(path, cache_name));
}

}  // namespace orbit
