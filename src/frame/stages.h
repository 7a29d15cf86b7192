#pragma once

#include <array>
#include <deque>
#include <string>

#include "frame/basics.h"

namespace orbit {

/// Empty, and 0 stages, for a number that is no chapter.
std::string get_name_chapter(int chapter);
int get_stages_cnt(int chapter);

/// The current stage's vehicle; empty on an information stage.
std::string get_name_ts();
constexpr bool is_rocket_name(std::string_view vehicle) {
    return vehicle.starts_with('r');
}

/// The stages that have a space topic in the place of a vehicle.
constexpr std::array<int, 4> get_info_stage_num() {
    return {4, 7, 10, 11};
}
bool is_info_stage(int stage);
bool get_info_stage_check();

/// The current stage's rooms in playing order. With the stories off it also clears `intro` on the
/// first stage and `outro` on the last.
std::deque<Room> get_minigame_pos();

/// Takes the next room out of the stage's queue, which must not be empty.
Room take_next_room();

/// What every mini-game does when it is done: slides to the stage's next room or, when none is
/// left, shows the stage-complete screen.
void advance_stage();

/// Stores the progress and starts that stage, or returns to the menu after the last.
void set_next_lvl(int stage);

/// A room's name in the older pistol game's analytics.
std::string get_name_game(Room room);

}  // namespace orbit
