/*
 * Holds the table of rocket courses and picks the row for the current stage. `get_module` also
 * dresses the room: space and the Earth when the camera moves, another background otherwise, and
 * the Sun for a module that stays. `get_rocket_snd` reads the same row, so phrase and course
 * agree, and it changes nothing in the room.
 */
#include "missions/module_info.h"

#include "frame/bg.h"
#include "frame/game.h"
#include "frame/sprites.h"

namespace orbit {
namespace {

constexpr double middle = room_centre_whole.y;
// `y` grows downwards, so this is 100 above the middle.
constexpr Vec2 usual_place{room_centre_whole.x, middle - 100};
constexpr double earth_scale = 1.2;
/// The Earth and the Sun stand in front of the backdrop and behind the ring, the module and its
/// pointers, so that nothing of the course is hidden behind them.
constexpr double scenery_depth = 1;

// Rows are filled by position: the two flags at the end may be left out as false, but a row that
// sets `not_fly` has to spell out `camera_move` first.
constexpr ModuleInfo modules[] = {
    {3,
     "module_zarya",
     "iss_4",
     usual_place,
     {100, middle + 250},
     0.35,
     3,
     {606, 347},
     {-149, 211},
     0.275},
    {4,
     "modules_zarya_zvezda",
     "planet_lab_iss_5",
     {528, 220},
     {170, middle + 10},
     0.2,
     4.5,
     {518, 381},
     {-180, 185},
     0.5,
     true},
    {7,
     "modules_zarya_zvezda",
     "iss_8",
     usual_place,
     {100, middle + 250},
     0.27,
     3,
     {606, 347},
     {-149, 211},
     0.275,
     false,
     true},
    {9,
     "module_souz",
     "module_people_10",
     usual_place,
     {100, middle - 400},
     0.35,
     3,
     {393, 300},
     {-220, 137},
     0.275},
};

const ModuleInfo& current_module() {
    for (const ModuleInfo& module : modules) {
        if (module.stage == game().cur_stage) return module;
    }
    // A stage without a row gets the first one, stage 3's.
    return modules[0];
}

void set_up_earth() {
    set_background(space_backdrop_path, "spr_bg_control");
    for (bg& background : world().all<bg>()) background.set_scale(earth_scale);
    create_obj_sprite("Earth", "chapter/mks/stage_4/stage_5_0.json", {190, middle}, scenery_depth)
        .set_scale(earth_scale);
}

}  // namespace

// The scenery is created on each call, so a second call on stage 4 would add a second Earth.
ModuleInfo get_module() {
    const ModuleInfo& module = current_module();
    if (module.camera_move) {
        set_up_earth();
    } else {
        set_background("background/stage_7_bg.png", "spr_bg_control");
    }
    if (module.not_fly) {
        create_obj_sprite("spr_sun", "background/animation_bg/main_menu.json", room_centre,
                          scenery_depth)
            .set_animation("idle_sun");
    }
    return module;
}

std::string get_rocket_snd() {
    return std::string("ph_lets_control_") + current_module().topic;
}

}  // namespace orbit
