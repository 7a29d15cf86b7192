/*
 * Carries a tool a short way and gives it back, in steps driven by two timers and one movement:
 * `set_off` leads to take_hold(), the path's end starts `let_go`, and on_timer() then returns the
 * tool and destroys the hand. The tool is fetched through `idd` each time, as it may have gone
 * meanwhile. However the hand ends, on_destroy() stops its sound and tells the tools.
 */
#include "washing/wash_help.h"

#include "frame/game.h"
#include "washing/wash_controll.h"

namespace orbit {
namespace {

enum TimerNumber { set_off = 1, let_go = 2 };

constexpr double wait_frames = 15;
constexpr double carried_depth = -110;

}  // namespace

void wash_help::on_create() {
    HintHand::on_create();
    timer[set_off].start(wait_frames);
    if (wash_tutorial_done()) report_first_wash_hint();
    if (kept_for_pause() || room() == Room::rm_pause) destroy();
    for (WashTool& tool : world().all<WashTool>()) {
        tool.notice_hand();
        if (!tool.md) continue;
        // A tool that is already held needs no hint, so all hands go, this one included.
        world().destroy_all<wash_help>();
        stop_wash_hint();
    }
    go_if_hints_off();
}

void wash_help::on_destroy() {
    sound.stop();
    for (WashTool& tool : world().all<WashTool>()) {
        tool.mt_enable = true;
        tool.notice_hand_gone();
    }
}

void wash_help::on_timer(int number) {
    WashTool* tool = idd.get();
    if (tool && number == set_off) return take_hold(*tool);
    if (tool) tool->end_hint(start_position);
    destroy();
}

void wash_help::take_hold(WashTool& tool) {
    if (mode == Kind::demonstration) {
        sound = tool.begin_demonstration();
        // RailTool::step() tests this flag, so the tool now works as if a finger held it.
        tool.md = true;
    }
    ++tool.help_cnt;
    tool.depth = carried_depth;
    drag_item = true;
    set_pressing(true);
    move_straight(tar, carry_speed);
}

// Straight after the dispatcher, so that a finger that rests on the tool cannot steer it.
void wash_help::begin_step() {
    WashTool* tool = idd.get();
    if (tool && mode == Kind::demonstration) tool->carry_to(position());
}

void wash_help::step() {
    WashTool* tool = idd.get();
    if (tool && mode == Kind::plain && drag_item) tool->set_position(position());
}

void wash_help::path_end() {
    set_pressing(false);
    timer[let_go].start(wait_frames);
}

}  // namespace orbit
