#pragma once

#include "support/play.h"

namespace orbit {

/// Each plays its room from whatever state it is in, by touches alone, until the room has been left
/// or the stage-complete screen is up.
void solve_cartoon(Play& play);
void solve_parade(Play& play);
void solve_rocket_course(Play& play);
void solve_photo_game(Play& play);

}  // namespace orbit
