#pragma once

#include "support/play.h"

namespace orbit {

/// Finishes the mini-game of the current room by touches, and sits out the stage-complete screen if
/// that follows.
void solve_room(Play& play);

/// Waits until the advertising holds an interstitial, so that the next stage-complete screen stays
/// up while it is shown, for longer than a hint's wait.
void wait_for_an_interstitial(Play& play);

/// From the main menu: starts the first stage and plays on until the menu is back. It gives the
/// rooms that were played.
std::vector<Room> play_chapter(Play& play);

}  // namespace orbit
