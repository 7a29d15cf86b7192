#pragma once

#include <string>

#include "frame/touch.h"

namespace orbit {

/// The truck or rocket at the station. It departs when its cap has closed, and the end of that
/// leads to the stage's next room.
class g3_machine : public mtObj {
public:
    enum TimerNumber { depart = 0 };
    /// Comes once `name_` is set.
    enum UserEvent { set_up = 0 };

    std::string name_;
    /// Its filler.
    double tarX = 0;
    double tarY = 0;
    Sound out_snd;
    /// The outline that its skeleton is fitted to.
    Sprite transport_contour;

    void on_create() override { mt_enable = false; }
    void user_event(int) override;
    void on_timer(int) override;
    void animation_end() override;
    void room_end() override;

    [[nodiscard]] Vec2 filler() const { return {tarX, tarY}; }

private:
    void fit_to_contour();
    void furnish_filler();
};

/// The hand that bobs over the filler while the right gun is held.
class g3_pointer : public Instance {
public:
    /// It fades in rather than out.
    bool show = false;
    /// The bobbing's phase, in radians.
    double mp = 0;

    void on_create() override;
    void step() override;
};

/// The filler's cap, in the colour of the fuel that the vehicle wants.
class g3_cap : public Instance {
public:
    void on_create() override;
    void animation_end() override;

    /// When it has closed, it goes and the vehicle departs.
    void close() { set_animation("action_1"); }
};

}  // namespace orbit
