#pragma once

#include "screens/btn.h"
#include "support/play.h"

namespace orbit {

/// A finger that the tests of the games seldom need, so that a piece can be held meanwhile.
inline constexpr int spare_finger = 4;

/// Taps a button and waits until it has acted; throws when there is none.
void push(Play& play, btn* button);
/// The same for the oldest instance of a button class.
template <class Button>
void push(Play& play) {
    push(play, &Play::the<Button>());
}

/// Taps the pause button and waits for the pause room.
void open_pause(Play& play);

/// These open the pause unless it is open, and return in the first frame of the room that follows.
void pause_and_continue(Play& play);
void pause_and_replay(Play& play);
void pause_and_go_home(Play& play);

}  // namespace orbit
