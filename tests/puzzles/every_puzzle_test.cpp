/*
 * Solves the puzzle of all twelve stages by touch and checks that it is finished, reported and
 * drawn properly. A table holds what is expected of the stages; the parameterised tests read it
 * while placing parts neatly, roughly or after random fingers. A further test compares pictures
 * from just before and just after the parts give way to the finished vehicle, for the stages run
 * by puzle_controll.
 */
#include "frame/view.h"
#include "puzzle_play.h"
#include "puzzles/puzle_ts.h"

namespace orbit {
namespace {

using testing::MatchesRegex;

struct StageFacts {
    const char* controller;
    int parts;
    const char* greeting;
};

// The row number is the stage, counted from zero, so the rows have to match the range of the tests
// below. A greeting is a regular expression: [12] accepts either of two endings.
constexpr StageFacts stages[] = {
    {"puzle_controll", 6, "ph_lets_assemble1_[12]"},
    {"puzle_controll", 6, "ph_lets_assemble2_[12]"},
    {"puzle_controll", 6, "ph_lets_assemble4_[12]"},
    {"puzle_controll", 6, "ph_lets_assemble_r1_[12]"},
    {"puzle_space_control", 6, "ph_lets_assemble_iss_5"},
    {"puzle_controll", 6, "ph_lets_assemble6_[12]"},
    {"puzle_controll", 6, "ph_lets_assemble_r2_[12]"},
    {"puzle_space_control", 5, "ph_lets_assemble_iss_8"},
    {"puzle_controll", 6, "ph_lets_assemble8_[12]"},
    {"puzle_controll", 6, "ph_lets_assemble_r3_[12]"},
    {"puzle_mks_control", 6, "ph_lets_assemble_iss_11"},
    {"puzle_mks_control", 4, "ph_lets_assemble_iss_12"},
};

class EveryPuzzle : public Puzzles, public testing::WithParamInterface<int> {};
INSTANTIATE_TEST_SUITE_P(Stage, EveryPuzzle, testing::Range(0, 12));

TEST_P(EveryPuzzle, IsFinishedByTouchAndLeadsToTheNextRoom) {
    const StageFacts& facts = stages[GetParam()];
    launch_into(Room::rm_puzzle, GetParam());
    // The next room is read before the puzzle is solved, while it still stands at the front of the
    // queue.
    const Room next = game().minigame_pos.front();
    EXPECT_EQ(the<PuzzleControl>().object_name(), facts.controller);
    EXPECT_THAT(phrases(), ElementsAre(MatchesRegex(facts.greeting)));
    EXPECT_THAT(reported(), ElementsAre("enter"));

    solve_puzzle(*this);
    EXPECT_EQ(room(), next);
    EXPECT_THAT(reported(), Contains(StartsWith("success_detail+")).Times(facts.parts));
    EXPECT_EQ(reported().back(), "exit");
    EXPECT_THAT(heard(), Contains("snap").Times(facts.parts));
    EXPECT_THAT(phrases(), Contains(StartsWith("gc_inspiration_")).Times(1));
    EXPECT_EQ(saved("setting.json").number("tutor_puzzle"), 1);
}

TEST_P(EveryPuzzle, TakesRoughDropsInEveryWindowShape) {
    double direction = 0;
    for (const host::Size size : {host::Size{1280, 720}, {1024, 768}, {1560, 720}}) {
        options.size = size;
        enter(GetParam());
        while (const PuzzlePart* part = waiting_part()) {
            // The part's bounds are moved to its slot before it is dropped there. An overlap with
            // the view as large as the part itself means that nothing sticks out, and an empty one
            // with the banner's corner that nothing is hidden.
            const Box placed = part->sprite().bounds().moved(slot_for(*part).position());
            EXPECT_TRUE(equal(placed.overlap(view()).size(), placed.size()))
                << part->sprite().name();
            EXPECT_TRUE(placed.overlap(Box::sized(view().corner(), fixed_banner_size())).empty())
                << part->sprite().name();
            // Only the nearest slot takes a part, so the miss leans away from any other key's.
            const Vec2 slot = slot_for(*part).position();
            // The angle is carried on from part to part and from window to window, so the misses
            // lean in different directions.
            Vec2 miss = polar(45, direction += 100);
            for (int turn = 0; world().nearest<PuzzleSlot>(slot + miss)->ind != part->ind; ++turn) {
                // 36 turns of ten degrees make a full circle, so a part that gets this far has no
                // direction in which its own slot is the nearest.
                ASSERT_LT(turn, 36) << part->sprite().name();
                miss = polar(45, direction += 10);
            }
            hold(*part, slot + miss);
            lift();
            ASSERT_TRUE(part->busy)
                << part->sprite().name() << " in a window " << size.width << " wide";
            // The part has to come to rest before the next one is looked for.
            settle();
        }
        EXPECT_THAT(heard(), Contains("snap").Times(stages[GetParam()].parts));
    }
}

TEST_P(EveryPuzzle, CanBeFinishedAfterWildFingers) {
    launch_into(Room::rm_puzzle, GetParam(), [] { game().help_timer = 1; });
    engine::Random wild(GetParam());
    for (int frame = 0; frame < 500 && room() == Room::rm_puzzle; ++frame) {
        const int finger = wild.whole(0, 4);
        const double deed = wild.real(0, 1);
        // A frame brings a press in 20 per cent of cases, a move in 30, a lift in 20 and nothing
        // in the remaining 30. The generator is seeded with the stage, so a failure repeats.
        if (deed < 0.2) {
            driver().down(finger, {85, wild.real(100, 570)});
        } else if (deed < 0.5) {
            driver().move(finger, {wild.real(0, 900), wild.real(100, 570)});
        } else if (deed < 0.7) {
            driver().up(finger);
        }
        step();
    }
    // A finger may still hold a part, so all five are lifted before the solver begins.
    for (int finger = 0; finger < 5; ++finger) lift(finger);
    solve_puzzle(*this);
    EXPECT_THAT(reported(), Contains("exit").Times(1));
}

bool differ(Colour a, Colour b) {
    // The differences of the three channels are added up, so slight changes of shade pass as
    // equal.
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.6;
}

/// The share of the pixels in an area that have neither stayed nor moved by `shift`.
double changed_share(const host::Image& before, const host::Image& after, const Box& area,
                     Vec2 shift) {
    int changed = 0, all = 0;
    // Looking at every second unit both ways takes a quarter of the points, which is enough for a
    // share.
    for (double y = area.top; y < area.bottom; y += 2) {
        for (double x = area.left; x < area.right; x += 2, ++all) {
            const Colour a = Play::colour_at(before, {x, y});
            // A point counts when its old colour is found neither in the same place nor at the
            // shifted one, so still background and a moved vehicle both pass.
            changed += differ(a, Play::colour_at(after, {x, y})) &&
                       differ(a, Play::colour_at(after, Vec2(x, y) + shift));
        }
    }
    return double(changed) / all;
}

TEST_F(Puzzles, EveryVehicleComesToLifeWhereItsPartsWere) {
    // Two pixels to a unit, so that the lift's last step is a whole number of them.
    options.size = {2048, 1150};
    for (const int stage : {0, 1, 2, 3, 5, 6, 8, 9}) {
        SCOPED_TRACE(stage);
        enter(stage);
        puzle_ts& vehicle = the<puzle_ts>();
        EXPECT_EQ(Vec2(vehicle.xx, vehicle.yy), vehicle.position());
        EXPECT_EQ(world().exists<puzle_r_ts>(), !vehicle.draw_lift);
        if (!vehicle.draw_lift) {
            EXPECT_EQ(the<puzle_r_ts>().position(), vehicle.position());
        }
        while (const PuzzlePart* part = waiting_part()) place(*part);

        // These counts stop just before the change: the parts are still there after the first
        // picture and gone after the second, with no step() between them, because taking a picture
        // moves the game on.
        step(vehicle.draw_lift ? 14 + 16 : 13);
        const host::Image parts = driver().shot();
        ASSERT_EQ(world().count<PuzzlePart>(), 6);
        const Box area = *vehicle.box();
        const host::Image alive = driver().shot();
        ASSERT_EQ(world().count<PuzzlePart>(), 0);
        EXPECT_THAT(heard(), Contains(get_name_ts() + "_engine_start"));
        EXPECT_EQ(vehicle.y - vehicle.yy, vehicle.draw_lift ? 45 : 0);
        // A lift moves by 2.5 units between the two pictures, which is five whole pixels at this
        // size. Beyond that shift, fewer than two points in a thousand may differ.
        EXPECT_LT(
            changed_share(parts, alive, area.overlap(view()), {0, vehicle.draw_lift ? 2.5 : 0}),
            0.002);
    }
}

TEST_F(Puzzles, ReportsOnceThatTheLastStageWasLeftFromItsLastRoom) {
    launch_into(Room::rm_puzzle, 1, [] { game().skip_last = true; });
    EXPECT_THAT(reported(), ElementsAre("enter_skip_last_lvl", "enter"));
    forget();
    // The room is entered once more, and the report about the skipped stage must not come again.
    press(Key::space);
    EXPECT_THAT(reported(), ElementsAre("enter"));
}

}  // namespace
}  // namespace orbit
