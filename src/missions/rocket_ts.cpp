/*
 * Runs the panel through its rise, its lever animations and its sinking. The catcher and the
 * module start the lever's moves, and animation_end carries them on by the table of sequels; with
 * the lever at rest and the course not locked, it blinks an arrow instead. Once the module is set,
 * step lowers the panel and destroys it, which the module's camera scroll waits for.
 */
#include "missions/rocket_ts.h"

#include "frame/sprites.h"
#include "missions/rocket.h"
#include "missions/rocket_swipe_mask.h"

namespace orbit {
namespace {

constexpr double travel_speed = 10;
constexpr double risen_height = 300;
constexpr double sunk_depth = 100;

struct Sequel {
    std::string_view after;
    const char* next;
    /// The lever stays over for as long as the finger is down.
    bool on_release = false;
};
constexpr Sequel sequels[] = {
    {"p_action_0", "p_idle_1"}, {"p_idle_1", "p_action_1", true}, {"p_action_1", "p_idle_0"},
    {"p_action_2", "p_idle_2"}, {"p_idle_2", "p_action_3", true}, {"p_action_3", "p_idle_0"},
};

}  // namespace

void rocket_ts_lamp::on_create() {
    set_sprite(loadSprite(std::string(course_folder) + "missile_control_1.json", "spr_lamp"));
    set_animation("lamps_bloom");
}

void rocket_ts::on_create() {
    pult_pos_y = y - risen_height;
    set_sprite(loadSprite(std::string(course_folder) + "missile_control_0.json", "spr_pult"));
    set_animation("p_idle_0");
    lamps_ = world().create<rocket_ts_lamp>(position(), depth - 1);
}

// The rise of 300 takes 30 frames, and sinking from there to 100 below the start takes 40.
void rocket_ts::step() {
    if (!pult_show) {
        y -= travel_speed;
        pult_show = at_most(y, pult_pos_y);
    }
    if (course_.module().is_set) y += travel_speed;
    if (rocket_ts_lamp* lamps = lamps_.get()) lamps->y = y;
    pult_hide = at_least(y, start_position.y + sunk_depth);
    if (pult_hide) destroy();
}

void rocket_ts::animation_end() {
    if (animation() == "p_idle_0" && !course_.busy) return set_animation(arrow_hint());
    for (const Sequel& sequel : sequels) {
        if (animation() == sequel.after && !(sequel.on_release && course_.catcher().md)) {
            return set_animation(sequel.next);
        }
    }
}

// Compares the tilt with the finish angle of its own sign. With finish angles of -200 and 160, a
// tilt of 30 points right and one of -30 points left; at 0 a coin decides.
const char* rocket_ts::arrow_hint() const {
    const double tilt = course_.module().angle;
    const auto [negative, positive] = course_.module_info.finish_angle;
    const bool to_right = tilt == 0 ? chance().coin() : tilt < (tilt < 0 ? negative : positive);
    return to_right ? "strelka_right" : "strelka_left";
}

}  // namespace orbit
