/*
 * Finishes a puzzle by touch: each turn drags a resting part to the slot with the same `ind`, else
 * taps the button once it takes presses, else lets a frame pass.
 */
#include "support/solve_puzzles.h"

#include "puzzles/pult.h"

namespace orbit {

PuzzleSlot& slot_for(const PuzzlePart& part) {
    auto* slot =
        world().first<PuzzleSlot>([&](const PuzzleSlot& free) { return free.ind == part.ind; });
    if (!slot) throw std::runtime_error("no slot for part " + to_text(part.ind));
    return *slot;
}

PuzzlePart* waiting_part() {
    return world().first<PuzzlePart>([](const PuzzlePart& part) {
        // A part still travelling or away from `home` is skipped, so a drag starts only from the
        // bar.
        return !part.busy && !part.md && part.visible && part.mt_enable && !part.on_path() &&
               equal(part.position(), part.home) && part.y < room_height;
    });
}

void drag_to_slot(Play& play, const PuzzlePart& part, Vec2 miss) {
    play.drag(part.position(), slot_for(part).position() + miss);
}

void solve_puzzle(Play& play) {
    // Idle frames count as moves too, so a puzzle that stalls throws instead of hanging.
    constexpr int most_moves = 3000;
    for (int moves = 0; room() == Room::rm_puzzle && !game().wiring.stage_complete_showing();
         ++moves) {
        if (moves == most_moves) throw std::runtime_error("the puzzle cannot be finished");
        const pult* button = world().first<pult>();
        if (const PuzzlePart* part = waiting_part()) {
            drag_to_slot(play, *part);
        } else if (button && button->allow_press) {
            play.tap(button->position());
        } else {
            play.step();
        }
    }
}

}  // namespace orbit
