#pragma once

namespace orbit {

/// The creation code of `rm_puzzle`: makes the controller of the current stage's puzzle.
void start_puzzle_room();

}  // namespace orbit
