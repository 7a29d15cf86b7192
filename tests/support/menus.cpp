/*
 * Plays the main menu by touch, and reads the game's own objects to decide where to touch. Moving
 * along the carousel alternates a tap on a neighbouring button with a wait until nothing moves,
 * because the index at the top means something only at rest. Nothing is kept between calls, so
 * each function works from what the game shows at that moment.
 */
#include "support/menus.h"

#include "frame/saves.h"
#include "screens/captcha_dialog.h"
#include "screens/dialog_parts.h"
#include "screens/dlg.h"
#include "screens/menu_carousel.h"

namespace orbit {

void launch_into_menu(Play& play, int progress) {
    play.launch_into(Room::rm_menu, 0, [progress] { set_progress(0, progress); });
    play.step();
}

int let_carousel_settle(Play& play) {
    const auto& carousel = Play::the<menu_carousel>();
    play.step_until(
        [&] {
            return !carousel.move_to && carousel.pre_dpos == 0 &&
                   carousel.pos == std::round(carousel.pos);
        },
        200);
    return static_cast<int>(carousel.pos);
}

void turn_carousel_to(Play& play, int index) {
    int top = let_carousel_settle(play);
    // Going from 2 to 5 taps buttons 3, 4 and 5, and reads the top afresh after each tap. It
    // throws if 30 taps have not been enough.
    for (int taps = 0; top != index; ++taps) {
        if (taps == 30) throw std::runtime_error("the carousel does not reach that button");
        play.tap(Play::the<menu_carousel>().btns[top + (index > top ? 1 : -1)].get()->position());
        top = let_carousel_settle(play);
    }
}

void start_stage_from_menu(Play& play, int stage) {
    // A press that is under way may still open a window.
    play.step(10);
    if (world().exists<btn_close>()) push<btn_close>(play);
    turn_carousel_to(play, stage);
    play.tap(Play::the<menu_carousel>().btns[stage].get()->position());
}

void answer_gate(Play& play, bool rightly) {
    const std::string& task = Play::the<captcha_dialog>().task_string;
    // For "3+4" the first stoi stops at the plus sign and gives 3, the second starts behind it and
    // gives 4, so the sum is "7".
    const std::string sum = to_text(std::stoi(task) + std::stoi(task.substr(task.find('+') + 1)));
    // With `rightly` false this picks the first button whose text differs from the sum.
    push(play, world().first<capBtn>(
                   [&](const capBtn& answer) { return (answer.ind == sum) == rightly; }));
}

void push_dialog_button(Play& play, const std::string& label) {
    push(play,
         world().first<dlg_btn>([&](const dlg_btn& button) { return button.spr.name() == label; }));
}

std::string open_dialog_name() {
    const dlg* dialog = world().first<dlg>();
    return dialog ? dialog->name : "";
}

}  // namespace orbit
