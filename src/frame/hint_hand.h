#pragma once

#include <string>

#include "frame/basics.h"
#include "frame/fsnd.h"
#include "frame/game.h"

namespace orbit {

/// Switches the hints on again and says `phrase`, then calls `show_hand`: a hint is heard before
/// its hand is seen.
Phrase speak_hint(const std::string& phrase, Callback show_hand);

/// The glove that shows the child what to do, with its fingertip at its position.
class HintHand : public Instance {
public:
    /// Shows it open, in front of every piece.
    void on_create() override;

    [[nodiscard]] bool pressing() const { return frame == 1; }
    void set_pressing(bool pressing) { frame = pressing ? 1 : 0; }
    void toggle() { set_pressing(!pressing()); }

protected:
    /// One frame of sinking toward the screen; true, and pressing, once it is down to that scale.
    bool sink_to(double lowest_scale);
    /// One frame of pressing a button: it sinks onto it and, once down, holds it for a second with
    /// the timer `leave`, at whose end the hand is to go. True on the frame that it gets down; does
    /// nothing while it is pressing.
    bool press_for_a_second(double lowest_scale, int leave);

    /// For `on_create`: a hand that comes while the child holds its piece already makes every hand
    /// of type `Hand` go, and calls `stop_hints` so that no other comes for now.
    template <class Hand, class StopHints>
    static void give_way_if_held(bool piece_held, StopHints stop_hints) {
        if (!piece_held) return;
        world().destroy_all<Hand>();
        stop_hints();
    }
    /// For `on_create`: the hand goes at once while the game has switched its hints off.
    void go_if_hints_off();
};

/// A hand that fades in, waits a second, dips to tap, rises again and goes.
class TappingHand : public HintHand {
public:
    /// `rise_speed` is the scale that it regains a frame.
    explicit TappingHand(double rise_speed) : rise_speed_(rise_speed) {}

    void on_create() override;
    void on_timer(int) override { sc = true; }
    void draw(Canvas& canvas) override;

protected:
    /// The moment of the tap.
    virtual void tap() {}

private:
    double rise_speed_;
    /// Dipping; and the tap has been made.
    bool sc = false;
    bool busy = false;
};

}  // namespace orbit
