#pragma once

#include "frame/touch.h"
#include "missions/rocket_control.h"

namespace orbit {

/// Lies unseen over the whole rocket course and turns a finger's sideways move into a direction,
/// which holds until the finger is lifted or has gone as far to the other side.
class rocket_swipe_mask : public mtObj {
public:
    explicit rocket_swipe_mask(rocket_control& course) : course_(course) {}

    /// The way that the module is being turned, by a finger or by the tutorial's hand.
    Swipe swipe = Swipe::none;
    /// A finger is down, and the one that steers came down at this x.
    bool md = false;
    double md_x = -1;

    void on_create() override;
    void press() override;
    void step() override;
    void global_release() override;

private:
    void report_press();
    void steer(Swipe direction);

    rocket_control& course_;
    /// The direction whose start animations this press has played last.
    Swipe animated_ = Swipe::none;
    std::string swipe_type = "other";
    /// This press has not been reported as a swipe yet.
    bool anl_check_swipe = true;
};

}  // namespace orbit
