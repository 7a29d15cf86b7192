#pragma once

#include "frame/touch.h"

namespace orbit {

/// The dispenser with its gauge, which tells the controller when it is full.
class g3_station : public Instance {
public:
    /// The needle's angles at empty and at full.
    static constexpr double startAng = 90;
    static constexpr double endAng = -85;

    /// The gauge's level and the level that it rises to, from 0 to 1.
    double fill = 0;
    double f_max = 0;
    /// The gauge follows its target.
    bool act = false;

    void on_create() override;
    void draw(Canvas& canvas) override;

private:
    void raise_gauge();

    Sprite spr_r_tablo, spr_glass, spr_pointer;
};

/// The button that comes up once the gun is in; each tap pumps a quarter of the tank. It also gives
/// the pumping hint and ends the tutorial.
class g3_pump : public mtObj {
public:
    enum TimerNumber { hint = 0 };

    /// It has been called up.
    bool act = false;
    /// It is coming up or playing a press, and ignores taps.
    bool busy = false;
    bool fade = false;
    /// Taps outside the tutorial.
    int tap_num = 0;
    /// The last tap was the tutorial's.
    bool after_tutor_pump = false;

    void on_create() override;
    void on_timer(int) override;
    void step() override;
    void press() override;
    void animation_end() override;
    void room_end() override;

    void come_up(double frames_to_hint);
    /// It goes, and takes the background's front layer with it.
    void fade_out();

private:
    void dim();
    void report_tap();
};

}  // namespace orbit
