#pragma once

#include "support/play.h"

namespace orbit {

/// Finishes the mini-game of the current room by touches, and sits out the stage-complete screen if
/// that follows.
void solve_room(Play& play);

/// From the main menu: starts the first stage and plays on until the menu is back. It gives the
/// rooms that were played.
std::vector<Room> play_chapter(Play& play);

}  // namespace orbit
