#pragma once

#include <optional>
#include <string>

#include "screens/btn.h"

namespace orbit {

/// The parental gate: a sum and four answers. The right one runs the user event `ev` of its owner
/// `obj`; anything else just closes it.
class captcha_dialog : public mtObj {
public:
    enum UserEvent { wrong_answer = 1, right_answer = 2, check_answer = 3, close = 4 };

    Ref<Instance> obj;
    int ev = 0;
    /// The addends and their sum.
    int num1 = 0;
    int num2 = 0;
    int num3 = 0;
    std::string task_string;
    /// The answer that was chosen.
    std::optional<int> otvet;

    void on_create() override;
    void on_destroy() override;
    void on_timer(int) override { report("enter"); }
    void user_event(int number) override;
    void back_key() override { user_event(close); }
    void draw(Canvas& canvas) override;

private:
    enum TimerNumber { report_entry = 1 };

    void set_task();
    void offer_answers();
    void report(const std::string& outcome) const;

    /// The panel behind the task.
    Sprite spr;
    /// The screen locker and the close button.
    Ref<Instance> ist;
    Ref<Instance> istt;
};

/// One of the gate's answers.
class capBtn : public btn {
public:
    explicit capBtn(int number) : num(number), ind(to_text(number)) {}

    const int num;
    /// The label.
    const std::string ind;

    void on_create() override;
    void draw(Canvas& canvas) override;

private:
    void act() override;
};

/// Opens the gate.
void captcha(Instance& owner, int passed_event);

/// The scale, at most 1, at which a text in the gate's font fits a box of that size.
double text_scale_box(Vec2 box, const std::string& text);

}  // namespace orbit
