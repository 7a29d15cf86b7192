/*
 * Holds the table of rooms: what each one contains at the start, what runs on its creation and
 * which stages it can be played in. add_rooms() registers the rows with the world once; from then
 * on the world calls back into enter(), which sets the view and runs the layout. The stage is
 * compared with the row's bits at the time of the call, not at registration. A room without data
 * for the current stage is left empty and the developer menu is opened instead.
 */
#include "app/rooms.h"

#include "frame/bg.h"
#include "frame/helpers.h"
#include "frame/sprites.h"
#include "frame/start.h"
#include "frame/swap_room.h"
#include "frame/touch.h"
#include "frame/view.h"
#include "fuelling/editing_aids.h"
#include "fuelling/fuel_controll.h"
#include "fuelling/fuel_controller.h"
#include "fuelling/g3_control.h"
#include "fuelling/station.h"
#include "missions/photo_controller.h"
#include "missions/rocket_control.h"
#include "puzzles/puzzle_room.h"
#include "scenes/action_controll.h"
#include "scenes/parad_controller.h"
#include "screens/dev_menu.h"
#include "screens/gated_buttons.h"
#include "screens/lang_buttons.h"
#include "screens/lang_control.h"
#include "screens/menu_carousel.h"
#include "screens/pause_buttons.h"
#include "screens/sound_switches.h"
#include "screens/store_buttons.h"
#include "washing/cleaner_controller.h"
#include "washing/wash_controll.h"

namespace orbit {
namespace {

constexpr Vec2 top_left_button{66, 64};

/// Puts an instance into the room's layout.
template <class T>
T& place(Vec2 position = {0, 0}) {
    // Returns the new instance so that a layout can go on to adjust it, as the menu does with
    // set_scale().
    return world().create<T>(position, 0);
}

/// What every room with a background has.
void lay_out_basics() {
    place<mtPool>();
    place<bg>();
}

/// What every mini-game that can be paused has.
void lay_out_game() {
    lay_out_basics();
    place<PauseBtn>();
}

void lay_out_start() {
    place<start>(room_centre);
}

void lay_out_language_room() {
    lay_out_basics();
    place<btn_loc_back>(top_left_button).depth = -1;
    place<lang_control>();
}

void lay_out_menu() {
    lay_out_basics();
    place<menu_carousel>();
    place<btnParental>(top_left_button);
    place<lang_menu>();
    place<btnSound>({52, 524}).set_scale(0.6);
    place<btnMusic>({134, 524}).set_scale(0.6);
    place<btnOther>({894, 514});
    place<btn_dev>({690, 535});
}

void lay_out_parents_corner() {
    lay_out_basics();
    create_obj_sprite("spr_parental_panel", "menu/parental/panel.png", {512, 300}, 0);
    place<btnSound>({400, 215});
    place<btnMusic>({624, 215});
    place<rate_it>({372, 380});
    place<btnOther>({652, 372});
    place<btnBackParental>(top_left_button);
}

void lay_out_developer_menu() {
    lay_out_basics();
    place<dev_control>();
}

void lay_out_pause() {
    place<mtPool>();
}

void lay_out_fuel_station() {
    lay_out_game();
    place<g3_control>();
    // The two instances below are aids for the developer's run, and other systems do not get them.
    if (!on_windows()) return;
    place<g3_transform_strip>();
    place<g3_pointer_dev>({40, 110});
}

void lay_out_pistol_game() {
    lay_out_game();
    place<fuel_controll>();
}

void lay_out_canister_game() {
    lay_out_game();
    place<fuel_controller>();
}

void lay_out_wash() {
    lay_out_game();
    place<wash_controll>();
}

void lay_out_vacuum_game() {
    lay_out_game();
    place<cleaner_controller>();
}

void lay_out_rocket_course() {
    lay_out_game();
    place<rocket_control>();
}

void lay_out_photo_game() {
    lay_out_game();
    place<photo_controller>();
}

void lay_out_parade() {
    lay_out_basics();
    // Created directly, since place() passes 0 as the second argument and this one needs -1000.
    world().create<pHome>({950, 70}, -1000);
    place<parad_controller>();
}

/// A set of stages, a bit each.
template <class... Stages>
constexpr unsigned stages(Stages... numbers) {
    // stages(0, 2) is 1 | 4, or 5. At least one number is needed, as a fold over | has no value
    // for none, and each has to stay below the width of an unsigned int.
    return ((1U << numbers) | ...);
}
constexpr unsigned every_stage = ~0U;
// Shared by rm_gas and rm_pistol, so a change here affects both. The bits add up to 367; stage 4
// is bit 16, and 367 & 16 is 0, so neither room opens for it.
constexpr unsigned fuelled_stages = stages(0, 1, 2, 3, 5, 6, 8);

// One room of the table. `layout` is called without a check and must be set; a null
// `creation_code` means that nothing more is to run.
struct RoomRow {
    Room number;
    const char* name;
    void (*layout)();
    void (*creation_code)() = nullptr;
    /// The stages that it has data for; only the developer menu can ask for another.
    unsigned playable = every_stage;
};

// The order of the rows does not matter, as each carries its own number. The table has to live as
// long as the program, because the callbacks made in add_rooms() refer to its rows.
constexpr RoomRow rooms[] = {
    {Room::rm_parad, "rm_parad", lay_out_parade},
    {Room::rm_rocket_control, "rm_rocket_control", lay_out_rocket_course, nullptr,
     stages(3, 4, 7, 9)},
    {Room::rm_cleaner, "rm_cleaner", lay_out_vacuum_game, nullptr, stages(10)},
    {Room::rm_photos, "rm_photos", lay_out_photo_game, nullptr, stages(4, 7, 11)},
    {Room::rm_langSel, "rm_langSel", lay_out_language_room, report_language_room},
    {Room::rm_canister, "rm_canister", lay_out_canister_game},
    {Room::rm_start, "rm_start", lay_out_start},
    {Room::rm_menu, "rm_menu", lay_out_menu, report_main_menu},
    {Room::rm_pause, "rm_pause", lay_out_pause},
    {Room::rm_parental, "rm_parental", lay_out_parents_corner},
    {Room::rm_puzzle, "rm_puzzle", lay_out_game, start_puzzle_room},
    {Room::rm_wash, "rm_wash", lay_out_wash, nullptr, stages(0, 1, 2, 5, 6, 8, 9)},
    {Room::rm_action_lvl, "rm_action_lvl", lay_out_game, start_cartoon_room},
    {Room::rm_gas, "rm_gas", lay_out_fuel_station, lower_short_view, fuelled_stages},
    {Room::rm_menu_dev, "rm_menu_dev", lay_out_developer_menu},
    {Room::rm_pistol, "rm_pistol", lay_out_pistol_game, nullptr, fuelled_stages},
};

// cur_stage is shifted into a bit here, so it has to be from 0 up to the highest bit of an
// unsigned int.
bool has_data(const RoomRow& row) {
    return row.playable & stages(game().cur_stage);
}

// Lays out a room that the world is entering. The view is set first, so it is in place for the
// layout and also when the room turns out to have no data.
void enter(const RoomRow& row) {
    if (row.number == Room::rm_start) {
        setup_view_start();
    } else if (row.number != Room::rm_pause) {
        // The pause shows a picture of the kept room, and returns to it, in that room's own view.
        setup_view();
    }
    if (has_data(row)) return row.layout();
    sd(std::string(row.name) + " has no data for stage " + to_text(game().cur_stage));
    // Only asks for the other room. The developer menu's own row allows every stage, so this
    // cannot send the game round in circles.
    room_goto_ext(Room::rm_menu_dev, Transition::none);
}

}  // namespace

void add_rooms(engine::World& world) {
    for (const RoomRow& row : rooms) {
        const auto creation_code = [&row] {
            // Repeats the test made in enter(): a room that was not laid out must not run its
            // creation code, which could count on instances that are absent.
            if (row.creation_code && has_data(row)) row.creation_code();
        };
        world.add_room(static_cast<int>(row.number),
                       {row.name, [&row] { enter(row); }, creation_code});
    }
}

}  // namespace orbit
