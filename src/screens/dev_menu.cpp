/*
 * Fills the developer menu with captioned buttons and animates their presses. A button holds a
 * mode plus the room, stage or chapter that the mode needs, so its creator sets those fields
 * before anyone can tap it. A press stores the resting scale and the shrink per step; the later
 * steps play the squeeze, and the mode's action runs once the button is back at its resting scale.
 */
#include "screens/dev_menu.h"

#include "frame/drawing.h"
#include "frame/helpers.h"
#include "frame/sprites.h"
#include "frame/swap_room.h"

namespace orbit {
namespace {

using Mode = btn_dev::Mode;

/// How many units a press takes off a button's size, and in how many steps.
constexpr double squeeze = 8;
constexpr double squeeze_steps = 3;
constexpr int stage_buttons = 12;
constexpr int stage_columns = 4;

struct Shortcut {
    const char* caption;
    Vec2 place;
    Room target;
    double scale = 1;
    Mode mode = Mode::go_to_room;
};

// Rows that leave out the scale and mode get 1 and `go_to_room`. The "Outro" row raises a flag in
// the game state instead of changing rooms.
constexpr Shortcut shortcuts[] = {
    {"back", {880, 450}, Room::rm_menu},
    {"action", {880, 50}, Room::rm_action_lvl},
    {"puzzle", {880, 350}, Room::rm_puzzle},
    {"gas", {880, 250}, Room::rm_gas},
    {"wash", {880, 150}, Room::rm_wash},
    {"canister", {286, 444}, Room::rm_canister},
    {"rocket control", {555, 444}, Room::rm_rocket_control},
    {"photos", {555, 340}, Room::rm_photos},
    {"cleaner", {305, 340}, Room::rm_cleaner},
    {"Outro", {100, 340}, Room::rm_menu, 0.5, Mode::raise_outro},
    {"Parad", {100, 440}, Room::rm_parad, 0.5},
};

btn_dev& add_button(const std::string& caption, Vec2 place, Mode mode) {
    auto& button = instance_create<btn_dev>(place);
    button.text = caption;
    button.mode = mode;
    return button;
}

}  // namespace

void btn_dev::on_create() {
    // Anywhere but on Windows the button destroys itself, and the rest of the set-up is skipped.
    if (!on_windows()) return destroy();
    set_sprite(builtin_sprite("btn_dev"));
    set_scale(0.7);
    const host::Size window = runtime().screen.window_size();
    sd("OS TYPE: windows");
    sd("DH:" + to_text(window.height));
    sd("DW:" + to_text(window.width));
}

void btn_dev::press() {
    // A second press during the animation is ignored, because it would take a half-squeezed scale
    // for the resting one.
    if (!visible || down) return;
    down = true;
    const double mean_size = (size().x + size().y) / 2;
    rest_scale_ = scale.x;
    // With a mean size of 80 and a resting scale of 1, the smallest scale is 72 / 80 = 0.9 and a
    // step changes the scale by about -0.033.
    smallest_scale_ = (mean_size - squeeze) / mean_size * rest_scale_;
    scale_step_ = (smallest_scale_ - rest_scale_) / squeeze_steps;
}

void btn_dev::step() {
    if (!down) return;
    set_scale(scale.x + scale_step_);
    // Once the scale falls below the smallest, the step turns positive and the button grows again.
    if (!at_least(scale.x, smallest_scale_)) scale_step_ = std::abs(scale_step_);
    if (!at_least(scale.x, rest_scale_)) return;
    // Growing may overshoot, so the exact resting scale is put back before the action runs.
    set_scale(rest_scale_);
    down = false;
    act();
}

void btn_dev::act() const {
    switch (mode) {
    case Mode::open_menu: room_goto_ext(Room::rm_menu_dev, Transition::fade); break;
    case Mode::set_chapter: game().cur_chapter = ind_cha; break;
    case Mode::set_stage: game().cur_stage = ind_stage; break;
    case Mode::go_to_room: room_goto_ext(rm, Transition::fade); break;
    case Mode::raise_outro: game().outro = true; break;
    }
}

void btn_dev::draw(Canvas& canvas) {
    draw_self(canvas);
    const Sprite caption = runtime().lettering.get(text, font0);
    // The caption takes at most 85% of the button's width and is not enlarged: 200 wide on a
    // button of 100, it is drawn at 0.425. The lower bound of 1 avoids dividing by zero for an
    // empty caption.
    const double fit = std::min(1.0, 0.85 * size().x / std::max(caption.width(), 1.0));
    caption.draw(canvas, {.position = position(), .scale = {fit, fit}, .colour = black});
}

void dev_control::on_create() {
    for (int stage = 0; stage < stage_buttons; ++stage) {
        // Stages fill row by row: stage 6 is in column 2 of row 1, at (470, 150).
        const Vec2 place(150 + 160 * (stage % stage_columns), 50 + 100 * (stage / stage_columns));
        add_button("stage: " + to_text(stage), place, Mode::set_stage).ind_stage = stage;
    }
    for (const Shortcut& shortcut : shortcuts) {
        btn_dev& button = add_button(shortcut.caption, shortcut.place, shortcut.mode);
        button.rm = shortcut.target;
        // This replaces the scale of 0.7 from `btn_dev::on_create()`, which the stage buttons
        // keep.
        button.set_scale(shortcut.scale);
    }
}

}  // namespace orbit
