#pragma once

#include <optional>

#include "missions/rocket_control.h"

namespace orbit {

/// The module of the rocket course. It turns with the swipes until the course is locked, settles on
/// its finish angle, and then flies off along the ring or unfolds its batteries.
class rocket : public Instance {
public:
    explicit rocket(rocket_control& course) : course_(course) {}

    /// It has reached its finish angle.
    bool is_set = false;
    /// The tutorial has steered, and the child not since.
    bool anl_after_auto = false;

    void on_create() override;
    void step() override;
    void end_step() override;
    void on_timer(int number) override;
    void animation_end() override;
    void draw(Canvas& canvas) override;
    void room_end() override;

    /// One frame of turning, the way that the swipe catcher says.
    void turn();

private:
    enum TimerNumber { leave = 0, the_end = 1, praise = 2 };

    void scroll_to_earth();
    void settle();
    void fly_off();
    void unfold();

    rocket_control& course_;
    /// The angle that it turns toward in flight.
    std::optional<double> last_arr_dir;
    Sound snd_rotate;
};

}  // namespace orbit
