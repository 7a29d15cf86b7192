/*
 * Asks for a small sum before it lets an owner's event run. `captcha` opens the window and notes
 * the owner and the event; the window makes a task and four answer buttons, and a pressed answer
 * is stored in `otvet` and checked through `user_event`. The right answer runs the owner's event;
 * every outcome closes the window, which takes its buttons and screen lock with it.
 */
#include "screens/captcha_dialog.h"

#include "frame/analytics.h"
#include "frame/helpers.h"
#include "frame/sprites.h"
#include "screens/dlg.h"
#include "screens/gated_buttons.h"

namespace orbit {
namespace {

/// The size of the font of the task and the answers.
constexpr double fnt_default = 68;
constexpr int largest_number = 10;
constexpr std::size_t answer_count = 4;
constexpr Vec2 task_offset{15, -(78 + 1.0 / 3)};
constexpr double task_margin = 20;
constexpr double first_answer_x = 303;
constexpr double answer_gap = 150;
constexpr double answer_row_offset = 120;

Sprite lettered(const std::string& text) {
    return runtime().lettering.get(text, fnt_default);
}

}  // namespace

void captcha_dialog::on_create() {
    track_back_key = true;
    set_sprite(loadSprite(window_frame_path, "spr_frame_captcha"));
    set_position(room_centre);
    depth = -100;
    spr = loadSprite("UI/spr_captcha_greybase.png", "spr_podklad");
    // `captcha` sets `obj` and `ev` only after it has created the window, so the owner cannot be
    // named yet.
    timer[report_entry].start(1);
    ist = lock_screen_behind(*this, close);
    istt = add_close_button(*this, close);
    set_task();
    offer_answers();
}

void captcha_dialog::set_task() {
    num1 = chance().whole(0, largest_number);
    // Keeps the sum within 10, the range of the offered answers: after a 7 the second number is at
    // most 3.
    num2 = chance().whole(0, largest_number - num1);
    num3 = num1 + num2;
    task_string = to_text(num1) + " + " + to_text(num2) + " = ?";
}

void captcha_dialog::offer_answers() {
    std::vector<int> answers{num3};
    // Drawing again on a duplicate keeps the four answers distinct, so just one is right. The loop
    // needs more possible numbers than answers to come to an end.
    while (answers.size() < answer_count) {
        const int number = chance().whole(0, largest_number);
        if (std::count(answers.begin(), answers.end(), number) == 0) answers.push_back(number);
    }
    chance().shuffle(answers);
    chance().shuffle(answers);
    Vec2 place(first_answer_x, y + answer_row_offset);
    for (const int number : answers) {
        world().create<capBtn>(place, depth - 1, number);
        place.x += answer_gap;
    }
}

void captcha_dialog::on_destroy() {
    world().destroy_all<capBtn>();
    ist.destroy();
    istt.destroy();
}

void captcha_dialog::user_event(int number) {
    if (number == check_answer) return user_event(otvet == num3 ? right_answer : wrong_answer);
    // An owner that has gone in the meantime is passed over, and the window just closes.
    if (number == right_answer && obj) obj.get()->user_event(ev);
    world().destroy_all<captcha_dialog>();
    if (number == wrong_answer) report("solved_wrong");
    if (number == close) report("close");
}

void captcha_dialog::report(const std::string& outcome) const {
    // Only a gated button has a place to report from; for other owners nothing is sent.
    if (const auto* owner = dynamic_cast<const GatedButton*>(obj.get())) {
        Place(owner->place).send("captcha", outcome);
    }
}

void captcha_dialog::draw(Canvas& canvas) {
    draw_self(canvas);
    const Vec2 centre = position() + task_offset;
    spr.draw_at(canvas, centre);
    const double fit = text_scale_box(sprite().size() - task_margin, task_string);
    lettered(task_string)
        .draw(canvas, {.position = centre, .scale = scale * fit, .colour = label_colour});
}

void capBtn::on_create() {
    set_sprite(builtin_sprite("capBtn"));
}

void capBtn::draw(Canvas& canvas) {
    draw_self(canvas);
    lettered(ind).draw(canvas, {.position = position(), .scale = scale, .colour = col});
}

void capBtn::act() {
    // An answer may outlast its window for a moment; then it does nothing.
    captcha_dialog* gate = world().first<captcha_dialog>();
    if (!gate) return;
    gate->otvet = num;
    gate->user_event(captcha_dialog::check_answer);
}

void captcha(Instance& owner, int passed_event) {
    auto& gate = instance_create<captcha_dialog>(room_centre);
    gate.obj = owner;
    gate.ev = passed_event;
}

double text_scale_box(Vec2 box, const std::string& text) {
    // A side of 0, as an empty text may have, counts as 1 and so cannot divide by zero.
    const Vec2 fit = box / glm::max(lettered(text).size(), 1.0);
    // The tighter side decides, and text is only ever shrunk: 600 by 80 in a box of 300 by 100
    // gives 0.5, while a smaller text keeps 1.
    return std::min({fit.x, fit.y, 1.0});
}

}  // namespace orbit
