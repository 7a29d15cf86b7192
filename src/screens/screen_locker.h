#pragma once

#include "frame/touch.h"

namespace orbit {

/// Lies behind a modal window and takes every touch that misses it. A tap runs the user event `ev`
/// of the window `obj`, if it has one.
class screen_locker : public mtObj {
public:
    static constexpr Colour shade = Colour::hex(0x0B0F33);

    Ref<Instance> obj;
    int ev = 0;

    void on_create() override;
    void press() override;
    void step() override;
    /// Softly dims the room behind the window.
    void draw(Canvas& canvas) override;
};

screen_locker& lock_screen_behind(Instance& window, int close_event);

}  // namespace orbit
