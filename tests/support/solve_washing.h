#pragma once

#include "support/play.h"

namespace orbit {

/// These play their room to its end by touches, from whatever state it is in with all fingers up.
/// They return when the room has been left or the stage-complete screen is up.
void solve_wash(Play& play);
void solve_cleaner(Play& play);

/// Plays the wash until the brush has come.
void foam_vehicle(Play& play);

}  // namespace orbit
