#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/runtime.h"

/// The game. The engine's everyday names are at home here too.
namespace orbit {

using engine::at_least, engine::at_most, engine::equal, engine::polar, engine::seconds,
    engine::sign;
using engine::black, engine::white, engine::Colour;
using engine::Box, engine::Vec2;
using engine::Canvas, engine::Look, engine::OwnedSprite, engine::Shader, engine::Sprite;
using engine::Instance, engine::Key, engine::Ref, engine::Sound, engine::Values;
using engine::to_text;

/// Every room has this size; the view may show more around it.
inline constexpr int room_width = 1024;
inline constexpr int room_height = 575;
inline constexpr Vec2 room_centre{room_width / 2.0, room_height / 2.0};
/// The centre with each half cut to a whole number.
inline constexpr Vec2 room_centre_whole{room_width / 2, room_height / 2};

/// Of the interface's labels and texts.
inline constexpr Colour label_colour = Colour::hex(0x784829);

inline constexpr std::string_view game_version = "1.0.12";

enum class Room {
    none = -4,
    rm_parad = 0,
    rm_rocket_control = 1,
    rm_cleaner = 2,
    rm_photos = 3,
    rm_langSel = 4,
    rm_canister = 5,
    rm_start = 6,
    rm_menu = 7,
    rm_pause = 8,
    rm_parental = 9,
    rm_puzzle = 10,
    rm_wash = 11,
    rm_action_lvl = 12,
    rm_gas = 13,
    rm_menu_dev = 14,
    /// The older pistol-and-pump game, which no stage or button leads to.
    rm_pistol = 15,
};

}  // namespace orbit
