#pragma once

#include "frame/dragging.h"
#include "frame/hint_hand.h"

namespace orbit {

/// A blue or yellow canister. Dropped near the tank of its colour it locks itself, by switching
/// `mt_enable` off, pours and fades away; dropped elsewhere it is back on the bar at once.
class fuel_canister : public Draggable {
public:
    enum TimerNumber { poured = 1 };
    enum UserEvent { choose_colour = 1 };

    /// Its size away from the bar.
    static constexpr double default_scale = 0.2;

    bool is_blue = false;
    /// Its tank's place; once it is used, the place that it pours from.
    double tank_x = -1;
    double tank_y = -1;
    /// It has been brought to its tank.
    bool is_used = false;
    /// It is past the blue tank, and faces back toward it.
    bool is_flip = false;
    /// It is fading out.
    bool is_destroy = false;
    double default_angle = 0;

    void on_create() override;
    void user_event(int) override;
    void step() override;
    void press() override;
    /// A finger counts wherever it is lifted: the canister shrinks, and may slip from under it.
    void global_release() override;
    void path_end() override;
    void on_timer(int) override;

    /// Beside its tank's funnel; only while it is not used.
    [[nodiscard]] Vec2 pour_point() const;
    /// Sets off to pour at that speed, and says so, if it is near its tank.
    bool pour_if_near(double speed);
    void put_back();

private:
    void take_pose();
    void fade();
};

/// Carries the canister to its tank and puts it back; the first time ever it lets it pour.
class fuel_help : public HintHand {
public:
    enum TimerNumber { grip = 0, let_go = 1 };

    explicit fuel_help(fuel_canister& canister) : canister_(canister) {}

    /// It is carrying; it has finished.
    bool drag_item = false;
    bool help_end = false;

    void on_create() override;
    void on_timer(int number) override;
    void step() override;
    void path_end() override;

private:
    Ref<fuel_canister> canister_;
};

}  // namespace orbit
