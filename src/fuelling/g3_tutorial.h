#pragma once

#include "frame/hint_hand.h"

namespace orbit {

/// Opens the first visit ever: it speaks, and has a hand carry the right gun into the filler unless
/// the child is already busy with a gun.
class g3_tutorial : public Instance {
public:
    enum TimerNumber { send_hand = 1, nudge = 2 };
    enum UserEvent { begin = 1 };

    void user_event(int) override;
    void on_timer(int number) override;
};

/// The station's hand. It shows the way from where it is made to its target, or a tap if that is
/// the same place. On the first visit it really carries the gun and really presses the pump.
class g2_hand : public HintHand {
public:
    enum TimerNumber { grip = 0, let_go = 1, vanish = 2 };
    enum UserEvent { begin = 0 };

    explicit g2_hand(Vec2 target) : tx(target.x), ty(target.y) {}

    /// Its target.
    double tx, ty;
    /// It is to take the right gun along.
    bool tutorial_fuel = false;
    /// The presses that it has made on the pump.
    int pump_tap = 0;

    void on_create() override;
    void user_event(int) override;
    void on_timer(int number) override;
    void path_end() override;

private:
    void take_hold();
    void carry_gun();
    void lift();
};

}  // namespace orbit
