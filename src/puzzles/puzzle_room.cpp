/*
 * Creates the one controller that suits the kind of the current stage's puzzle; outside chapter 0
 * there is no kind, so none is made.
 */
#include "puzzles/puzzle_room.h"

#include "puzzles/puzle_controll.h"
#include "puzzles/puzle_mks_control.h"
#include "puzzles/puzle_space_control.h"

namespace orbit {

void start_puzzle_room() {
    // Reading the flag also clears it, so one skip is reported once.
    if (std::exchange(game().skip_last, false)) assembly().send("enter_skip_last_lvl");
    const std::optional<PuzzleKind> kind = get_puzzle_type();
    if (kind == PuzzleKind::vehicle) instance_create<puzle_controll>(room_centre_whole);
    if (kind == PuzzleKind::space) instance_create<puzle_space_control>(room_centre_whole);
    if (kind == PuzzleKind::station) instance_create<puzle_mks_control>(room_centre_whole);
}

}  // namespace orbit
