#pragma once

#include "puzzles/puzzle_part.h"
#include "support/play.h"

namespace orbit {

/// The first slot that the part fits; throws when there is none.
PuzzleSlot& slot_for(const PuzzlePart& part);
/// The topmost part that rests in the bar and takes touches; null when there is none.
PuzzlePart* waiting_part();
/// Drags a part from where it is to its slot, missing it by `miss`, and lifts the finger.
void drag_to_slot(Play& play, const PuzzlePart& part, Vec2 miss = {});

/// Plays whichever puzzle is running to its end, from any state with all fingers up.
void solve_puzzle(Play& play);

}  // namespace orbit
