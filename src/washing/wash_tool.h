#pragma once

#include <string>

#include "frame/dragging.h"

namespace orbit {

class wash_ts;

/// What the foam gun, the brush and the rinse gun have in common, and all that a hint hand needs.
class WashTool : public Draggable {
public:
    enum class Pass { first = 1, second = 2 };

    Pass stage = Pass::first;
    /// It is leaving for good.
    bool busy = false;
    /// The next press is the first.
    bool first_tap = true;
    /// The hint hands that were shown on it.
    int help_cnt = 0;

    /// A hint hand has been made, for whichever tool.
    virtual void notice_hand() {}
    /// A hint hand has gone, for whatever reason.
    virtual void notice_hand_gone() {}
    /// A hand begins to work it. Gives the sound, if any, that is to end with that hand.
    virtual Sound begin_demonstration() = 0;
    /// A hand lets go of it and sends it back to where it found it.
    virtual void end_hint(Vec2 found_at);

    /// Sends that action with `help_cnt`.
    void report_hints(const std::string& action) const;

protected:
    /// The child takes over from any hint hand.
    void dismiss_hands();
    /// Sends the actions that are due at a press: one for the first, and one when a hand has ended
    /// since the last.
    void report_press(const char* first_action, bool& after_hand, const char* after_hand_action);
};

/// A tall tool that runs along the hall's rail, in one pass over the vehicle and one back.
class RailTool : public WashTool {
public:
    /// It accepts presses; not before the hand comes when a demonstration is due.
    bool init = true;

    void notice_hand() override { init = true; }
    void end_hint(Vec2 found_at) override;
    void step() override;

protected:
    static constexpr double leftmost_x = 100;
    static constexpr double rightmost_x = 865;

    /// Shows the brush skeleton, cached under that name, at rest.
    void set_up(const std::string& cache_name);
    /// False when a finger holds it already.
    bool take();
    /// Lets go, and the wait for the next hint begins unless it is leaving.
    void let_go();
    /// One frame of being held.
    virtual void work(wash_ts& vehicle) = 0;
};

}  // namespace orbit
