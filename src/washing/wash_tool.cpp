/*
 * Settles who has hold of a tool, a finger or a hint hand, with `md` standing for either. On the
 * rail, take() begins a press and let_go() ends it, and in between step() calls work() once the
 * tool has stopped rolling and a vehicle is there.
 */
#include "washing/wash_tool.h"

#include "frame/game.h"
#include "frame/sprites.h"
#include "washing/wash_controll.h"
#include "washing/wash_help.h"
#include "washing/wash_ts.h"

namespace orbit {

void WashTool::end_hint(Vec2 found_at) {
    // A leaving tool is on its way out and must keep that path.
    if (!busy) move_straight(found_at, wash_help::carry_speed);
    md = false;
}

void WashTool::report_hints(const std::string& action) const {
    car_wash().send(action, to_text(help_cnt));
}

void WashTool::dismiss_hands() {
    if (world().exists<wash_help>()) md = false;
    world().destroy_all<wash_help>();
}

void WashTool::report_press(const char* first_action, bool& after_hand,
                            const char* after_hand_action) {
    if (std::exchange(first_tap, false)) car_wash().send(first_action);
    if (std::exchange(after_hand, false)) car_wash().send(after_hand_action);
}

void RailTool::set_up(const std::string& cache_name) {
    set_sprite(loadSprite("minigames/game_wash/water_flows.json", cache_name));
    set_animation("brush_idle");
    init = !wash_demonstration_due();
}

void RailTool::end_hint(Vec2 found_at) {
    // A hand that came while it was still rolling in found it outside the view.
    WashTool::end_hint({std::clamp(found_at.x, leftmost_x, rightmost_x), found_at.y});
    global_release();
}

void RailTool::step() {
    auto* vehicle = world().first<wash_ts>();
    if (vehicle && md && !on_path()) work(*vehicle);
}

bool RailTool::take() {
    // This must precede the test of `md`: it clears a hold that came from a hand, so one that
    // remains is a finger's.
    dismiss_hands();
    if (md) return false;
    game().help_destr = true;
    stop_wash_hint();
    grab();
    return true;
}

void RailTool::let_go() {
    if (std::exchange(md, false) && !busy) restart_wash_hint();
}

}  // namespace orbit
