#pragma once

#include <string>

#include "frame/basics.h"

namespace orbit {

/// The vehicle of the puzzle: its contour on the lift at first, and once it is assembled the
/// skeleton that drives off and ends the room. The contour must be in the sprite cache.
class puzle_ts : public Instance {
public:
    enum UserEvent { start_completion = 1, come_to_life = 2 };
    /// Where `get_anim_tran_pos` draws what it measures.
    static constexpr Vec2 measuring_point{512, 288};

    std::string transport;
    bool draw_lift = true;
    bool draw_contour = true;
    double lift_x = 625;
    double lift_y = 510;
    /// Where the contour is drawn, which is the assembly origin.
    double xx = 0;
    double yy = 0;
    /// The completion waits for the lift.
    bool bol = false;

    void on_create() override;
    void user_event(int number) override;
    void draw(Canvas& canvas) override;
    void animation_end() override;

private:
    void lower_lift();
    void start_engine();

    Sprite spr_lift;
};

/// A rocket's stand, in front of the placed parts.
class puzle_r_ts : public Instance {
public:
    void on_create() override { depth = -290; }
};

void create_rocket_stand(const std::string& rocket);

}  // namespace orbit
