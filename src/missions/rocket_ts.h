#pragma once

#include "frame/touch.h"
#include "missions/rocket_control.h"

namespace orbit {

/// The panel's blinking lamps.
class rocket_ts_lamp : public mtObj {
public:
    void on_create() override;
    void press() override { rocket_control::place().send("tap_buttons"); }
};

/// The rocket course's control panel. It rises from where it is made, at the view's bottom edge,
/// mirrors the swipes, blinks the way to turn, and sinks away with its lamps once the course is
/// set.
class rocket_ts : public Instance {
public:
    explicit rocket_ts(rocket_control& course) : course_(course) {}

    /// It has risen, to this height.
    bool pult_show = false;
    double pult_pos_y = -1;
    /// It has sunk.
    bool pult_hide = false;

    void on_create() override;
    void on_destroy() override { lamps_.destroy(); }
    void step() override;
    void animation_end() override;

private:
    [[nodiscard]] const char* arrow_hint() const;

    rocket_control& course_;
    Ref<rocket_ts_lamp> lamps_;
};

}  // namespace orbit
