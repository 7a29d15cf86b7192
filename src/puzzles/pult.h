#pragma once

#include "frame/analytics.h"
#include "frame/hint_hand.h"
#include "frame/touch.h"

namespace orbit {

class puzle_mks_control;

/// Where the warming panel reports to.
inline Place warming() {
    return Place::level("_food_warming");
}

/// The button of the warming panel, which slides in from above. Each press lights one lamp, and
/// the last ends the food puzzle.
class pult : public mtObj {
public:
    enum TimerNumber { wait_for_hand = 0, make_hand = 1 };
    enum UserEvent { introduced = 14 };

    explicit pult(puzle_mks_control& control) : control_(control) {}

    /// It has slid into place.
    bool pult_show = false;
    /// From then until the last lamp is lit.
    bool allow_press = false;
    /// The last lamp lit.
    int num_lamp = -1;
    int click_num = 0;
    /// The hands shown so far.
    int cnt_help = 0;
    /// The wait for the next hand is to be started.
    bool flag = true;

    void on_create() override;
    void step() override;
    void on_timer(int number) override;
    void user_event(int) override;
    void press() override;
    void animation_end() override;

    void stop_hints();

private:
    void slide_in();

    puzle_mks_control& control_;
    Ref<Instance> panel_;
    /// From the panel's centre down to the button.
    double drop_ = 0;
};

/// The hand that shows the button: it sinks onto it, presses for a second and goes.
class pult_help : public HintHand {
public:
    enum TimerNumber { removal = 0 };

    void on_create() override;
    void step() override;
    void on_timer(int) override { destroy(); }
};

/// Stands under a dish, and stays lit once its "action" has played.
class lamp : public Instance {
public:
    void animation_end() override;
};

}  // namespace orbit
