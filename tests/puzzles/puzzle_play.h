#pragma once

#include "frame/stages.h"
#include "puzzles/puzzle_control.h"
#include "support/solve_puzzles.h"

namespace orbit {

/// Plays the assembly puzzles.
class Puzzles : public Play {
public:
    /// No slot is near it in any puzzle.
    static constexpr Vec2 nowhere{980, 540};

    /// Enters a stage's puzzle as a child who has played one before.
    void enter(int stage) { launch_into(Room::rm_puzzle, stage, tutorials_done); }
    Lines reported() { return actions("level_" + to_text(game().cur_stage + 1) + "_assemble"); }

    /// The part that waits at that place in the bar.
    static PuzzlePart& in_bar(int pos) {
        return found([=](const PuzzlePart& part) { return !part.busy && part.pos == pos; });
    }
    static PuzzlePart& with_key(int key) {
        return found([=](const PuzzlePart& part) { return part.ind == key; });
    }
    static bool hand_shows() { return world().exists<DragHand>(); }

    /// Steps until no part moves.
    void settle() {
        step_until([] {
            return !world().first<PuzzlePart>([](PuzzlePart& part) { return part.on_path(); });
        });
    }
    void place(const PuzzlePart& part) {
        drag_to_slot(*this, part);
        settle();
    }
    /// Presses a part and takes it there in one frame, without lifting the finger.
    void hold(const PuzzlePart& part, Vec2 to, int finger = 0) {
        const Vec2 from = part.position();
        driver().down(finger, from);
        step();
        slide(from, to, 1, finger);
    }
    void lift(int finger = 0) {
        driver().up(finger);
        step();
    }
    /// Snaps a part and draws its slide out to that many frames, for others to act meanwhile.
    void snap_slowly(PuzzlePart& part, int frames, int finger = 0, Vec2 miss = {40, 0}) {
        const Vec2 slot = slot_for(part).position();
        hold(part, slot + miss, finger);
        lift(finger);
        ASSERT_TRUE(part.busy && part.on_path());
        part.move_straight(slot, glm::distance(part.position(), slot) / frames);
    }

    /// The parts that are left stand one below the other from the top of the bar.
    static void expect_tidy_bar(int parts) {
        for (int pos = 0; pos < parts; ++pos) {
            const PuzzlePart& part = in_bar(pos);
            EXPECT_EQ(part.position(), Vec2(game().view_x + 85, 170 + part.manner.bar_step * pos))
                << pos;
            EXPECT_EQ(part.box()->size(), Vec2(170, 160)) << pos;
        }
    }

private:
    template <class Test>
    static PuzzlePart& found(Test fits) {
        auto* part = world().first<PuzzlePart>(fits);
        if (!part) throw std::runtime_error("no such part");
        return *part;
    }
};

}  // namespace orbit
