/*
 * Decides which rooms a stage consists of and moves the player through them. `set_next_lvl` stores
 * the progress, selects the stage and fills the queue `game().minigame_pos` from the `stages`
 * table; each finished mini-game then calls `advance_stage`, which takes one room from the queue
 * until it is empty. The other functions look up facts about the chapter or stage that
 * `game().cur_chapter` and `game().cur_stage` select.
 */
#include "frame/stages.h"

#include "frame/game.h"
#include "frame/saves.h"
#include "frame/swap_room.h"

namespace orbit {
namespace {

using enum Room;

struct Chapter {
    const char* name;
    int stages;
};
// The first chapter's count must equal the number of rows in `stages`, because `set_next_lvl` goes
// by this count to tell when the chapter is over.
constexpr Chapter chapters[] = {{"mks", 12}, {"strawberry", 17}, {"corn", 17}, {"wheat", 13}};

/// Every stage opens with its puzzle and has its cartoon between these two mini-games.
struct Stage {
    const char* vehicle;
    Room before_cartoon;
    Room after_cartoon;
};
// The row's index is the stage number. Rows without a vehicle (4, 7, 10 and 11) must stay in step
// with `get_info_stage_num`.
constexpr Stage stages[] = {
    {"g1_concrete_mixer", rm_gas, rm_wash},
    {"g2_truck_crane", rm_gas, rm_wash},
    {"g4_truck_blue", rm_gas, rm_wash},
    {"r1_rocket_proton", rm_gas, rm_rocket_control},
    {"", rm_photos, rm_rocket_control},
    {"g6_huge_truck", rm_gas, rm_wash},
    {"r2_rocket_shuttle", rm_gas, rm_wash},
    {"", rm_photos, rm_rocket_control},
    {"g8_transfer", rm_gas, rm_wash},
    {"r3_rocket_souz", rm_rocket_control, rm_wash},
    {"", none, rm_cleaner},
    {"", rm_photos, rm_parad},
};

constexpr std::pair<Room, const char*> game_names[] = {
    {rm_puzzle, "assembly"}, {rm_gas, "fuel_station"},     {rm_action_lvl, "target_action"},
    {rm_wash, "car_wash"},   {rm_canister, "fuel_rocket"}, {rm_rocket_control, "rocket_control"},
};

Chapter chapter_at(int number) {
    // `std::ssize` is signed, so a negative number is compared as it is and gets the empty
    // chapter.
    return number >= 0 && number < std::ssize(chapters) ? chapters[number] : Chapter{"", 0};
}

/// Null outside the one chapter that has content.
const Stage* current_stage() {
    const int number = game().cur_stage;
    return game().cur_chapter == 0 && number >= 0 && number < std::ssize(stages) ? &stages[number]
                                                                                 : nullptr;
}

}  // namespace

std::string get_name_chapter(int chapter) {
    return chapter_at(chapter).name;
}

int get_stages_cnt(int chapter) {
    return chapter_at(chapter).stages;
}

std::string get_name_ts() {
    return current_stage() ? current_stage()->vehicle : "";
}

bool is_info_stage(int stage) {
    constexpr auto info_stages = get_info_stage_num();
    return std::find(info_stages.begin(), info_stages.end(), stage) != info_stages.end();
}

bool get_info_stage_check() {
    return game().cur_chapter == 0 && is_info_stage(game().cur_stage);
}

std::deque<Room> get_minigame_pos() {
    const Stage* stage = current_stage();
    if (!stage) return {};
    // Stage 1 gives puzzle, gas, cartoon, wash. Stage 10 has `none` before its cartoon, so three
    // rooms remain: puzzle, cartoon, cleaner.
    std::deque rooms{rm_puzzle, stage->before_cartoon, rm_action_lvl, stage->after_cartoon};
    std::erase(rooms, none);
    // `current_stage` points into `stages` itself, so comparing addresses tells which stage it is.
    // With the intro on, the first stage has five rooms and opens with `rm_action_lvl`.
    if (stage == std::begin(stages)) {
        game().intro = game().intro && show_movie();
        if (game().intro) rooms.push_front(rm_action_lvl);
    }
    if (stage == std::end(stages) - 1) {
        game().outro = game().outro && show_movie();
        if (show_movie()) rooms.push_back(rm_action_lvl);
    }
    return rooms;
}

Room take_next_room() {
    // On an empty queue `at` throws, before `pop_front`, which makes no such check, is reached.
    const Room next = game().minigame_pos.at(0);
    game().minigame_pos.pop_front();
    return next;
}

void advance_stage() {
    if (game().minigame_pos.empty()) return game().wiring.show_stage_complete();
    room_goto_ext(take_next_room(), Transition::slide);
}

void set_next_lvl(int stage) {
    set_progress(game().cur_chapter, stage);
    // `stage` counts from 0, so it also equals the number of stages before it: 1 stores a progress
    // of 1 and starts the second stage, while 12 in the first chapter leads to the menu.
    if (stage >= get_stages_cnt(game().cur_chapter))
        return room_goto_ext(rm_menu, Transition::fade);
    // This must be set before `get_minigame_pos`, which reads it to find the row.
    game().cur_stage = stage;
    game().minigame_pos = get_minigame_pos();
    if (!game().minigame_pos.empty()) room_goto_ext(take_next_room(), Transition::fade);
}

std::string get_name_game(Room room) {
    for (const auto& [known, name] : game_names) {
        if (known == room) return name;
    }
    return "uknown room1";
}

}  // namespace orbit
