#pragma once

#include "fuelling/g3_gun.h"
#include "support/play.h"

namespace orbit {

/// Drags a gun by its middle until its nozzle is `miss` from the filler, and lifts the finger.
void drop_at_filler(Play& play, const g3_gun& gun, Vec2 miss = {});

/// Each plays its room from whatever state it is in, with all fingers up, by touches alone, until
/// the room has been left or the stage-complete screen is up.
void solve_fuel_station(Play& play);
void solve_pistol_game(Play& play);
/// This game has no way on: it is over when it starts again.
void solve_canister_game(Play& play);

}  // namespace orbit
