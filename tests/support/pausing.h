#pragma once

#include "support/play.h"

namespace orbit {

/// A finger that the tests of the games seldom need, so that a piece can be held meanwhile.
inline constexpr int spare_finger = 4;

/// Taps the oldest instance of a button class and waits until it has acted.
template <class Button>
void push(Play& play) {
    const Ref<Button> button = Play::the<Button>();
    const Room before = room();
    play.tap(button.get()->position(), spare_finger);
    play.step_until([&] { return room() != before || !button || !button.get()->btn_frozen; }, 20);
}

/// Taps the pause button and waits for the pause room.
void open_pause(Play& play);

/// These open the pause unless it is open, and return in the first frame of the room that follows.
void pause_and_continue(Play& play);
void pause_and_replay(Play& play);
void pause_and_go_home(Play& play);

}  // namespace orbit
