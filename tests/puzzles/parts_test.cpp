/*
 * Drives parts with one or two fingers and checks where they end: in a slot, or back at their
 * place in the bar. Each test enters a stage, presses and moves parts through the helpers of
 * Puzzles, and lets the slides finish with settle() before it compares positions. Several act on
 * purpose before a slide has finished, because the bar closes up while other parts may be held or
 * moving.
 */
#include "puzzle_play.h"
#include "support/pausing.h"

namespace orbit {
namespace {

TEST_F(Puzzles, ATapAndAWrongDropSendThePartHome) {
    launch_into(Room::rm_puzzle, 0);
    PuzzlePart& wheels = in_bar(0);
    forget();
    tap(wheels.position());
    step(10);
    EXPECT_THAT(reported(), ElementsAre("tap_detail+2"));
    EXPECT_THAT(heard(), ElementsAre("pick_up", "part_return"));

    forget();
    hold(wheels, slot_for(with_key(3)).position());
    step(5);
    EXPECT_EQ(wheels.spr_image_scale, 1);
    lift();
    // The part has key 2 and was dropped on the slot of key 3, so the event names the part in its
    // key and the slot in its value.
    EXPECT_THAT(events(), ElementsAre(HasSubstr("start_detail+2"),
                                      R"(level_1_assemble:{"puzzle_2_wrong":"3"})"));
    step(14);
    expect_tidy_bar(6);
    EXPECT_EQ(wheels.spr_image_scale, wheels.bar_scale);
}

TEST_F(Puzzles, SnapsByReachAndSetting) {
    struct Case {
        int stage;
        bool auto_puzzle;
        double miss;
        bool while_held, when_dropped;
    };
    // Two reaches are pinned down. On stage 0 a held part snaps at 119 but not at 130, and with
    // auto_puzzle off a drop still snaps at 130. On the solar system stage, turning auto_puzzle
    // off stops snapping in the hand altogether, even at 10, and a drop at 151 fails.
    for (const Case& c : {Case{0, true, 119, true, true},
                          {0, true, 130, false, false},
                          {0, false, 119, true, true},
                          {0, false, 130, false, true},
                          {solar_system_stage, true, 119, true, true},
                          {solar_system_stage, false, 10, false, true},
                          {solar_system_stage, false, 151, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.stage << " " << c.auto_puzzle << " " << c.miss);
        launch_into(Room::rm_puzzle, c.stage, [&] { game().auto_puzzle = c.auto_puzzle; });
        PuzzlePart& part = in_bar(0);
        const Vec2 slot = slot_for(part).position();
        // The miss is to the left of the slot on stage 0 and above it on the other stage.
        hold(part, slot - (c.stage == 0 ? Vec2(c.miss, 0) : Vec2(0, c.miss)));
        EXPECT_EQ(part.busy, c.while_held);
        lift();
        settle();
        EXPECT_EQ(part.position(), c.when_dropped ? slot : part.home);
    }
}

TEST_F(Puzzles, ANearerSlotOfAnotherKeyKeepsAPartFromSnapping) {
    enter(lab_stage);
    while (with_key(2).pos > 2) place(in_bar(0));
    PuzzlePart& bench = with_key(2);
    const Vec2 slot = slot_for(bench).position();
    // The slot of key 1 lies 14 units to the left of the bench's.
    hold(bench, slot - Vec2(20, 0));
    // The part is now 20 units from its own slot but only 6 from that of key 1, so it must not
    // snap although its own slot is well within reach.
    step(5);
    EXPECT_FALSE(bench.busy);
    forget();
    lift();
    EXPECT_FALSE(bench.busy);
    EXPECT_THAT(events(), Contains(R"(level_12_assemble:{"puzzle_2_wrong":"1"})"));
    settle();
    EXPECT_EQ(bench.position(), bench.home);

    // On the right side its own slot is 20 units away and that of key 1 is 34, so it snaps while
    // still held.
    hold(bench, slot + Vec2(20, 0));
    EXPECT_TRUE(bench.busy);
    lift();
    settle();
    EXPECT_EQ(bench.position(), slot);
}

TEST_F(Puzzles, TwinPartsFitEitherSlot) {
    enter(2);
    // Two parts share key 4. Once the first is placed it is busy, so the loop goes on until the
    // second one reaches the top.
    const auto wheel_on_top = [] { return in_bar(0).ind == 4; };
    for (const double dx : {-125, 256}) {
        while (!wheel_on_top()) place(in_bar(0));
        PuzzlePart& wheel = in_bar(0);
        // The slots are written out as (477, 440) and (858, 441), because a lookup by part could
        // not say which of the two is meant.
        const Vec2 slot = Vec2(602, 354) + Vec2(dx, dx < 0 ? 86 : 87);
        hold(wheel, slot);
        lift();
        settle();
        EXPECT_EQ(wheel.position(), slot);
    }
}

TEST_F(Puzzles, AHeldPartStaysInViewAndBelowTheBanner) {
    for (const bool ad : {true, false}) {
        launch_into(Room::rm_puzzle, 0, [=] { game().ad = ad; });
        PuzzlePart& part = in_bar(0);
        hold(part, {0, 0});
        const Box shown = part.sprite().bounds();
        // The bounds are relative to the part's position and unscaled. With a left bound of -80
        // and a bar_scale of 0.5, for example, x must be view_x + 40 for the picture to touch the
        // edge.
        EXPECT_NEAR(part.x + shown.left * part.bar_scale, game().view_x, 0.01);
        EXPECT_NEAR(part.y + shown.top * part.bar_scale,
                    game().view_y + (ad ? fixed_banner_size().y : 0), 0.01);
    }
}

TEST_F(Puzzles, APictureWithAWideMarginIsNotHeldBackFromItsSlot) {
    enter(5);
    while (with_key(0).pos > 2) place(in_bar(0));
    PuzzlePart& body = with_key(0);
    const Vec2 beside_slot = slot_for(body).position() - Vec2(200, 0);
    hold(body, beside_slot);
    step();
    // A limit that counted the empty margin as picture would push the part away from the finger.
    EXPECT_TRUE(equal(body.position(), beside_slot));
}

TEST_F(Puzzles, ASecondFingerTakesNoOtherPart) {
    enter(0);
    PuzzlePart& first = in_bar(0);
    hold(first, nowhere);
    hold(in_bar(1), slot_for(in_bar(1)).position(), 1);
    lift(1);
    EXPECT_TRUE(first.md);
    EXPECT_EQ(in_bar(1).position(), in_bar(1).home);
    slide(nowhere, slot_for(first).position());
    EXPECT_TRUE(first.busy);
}

TEST_F(Puzzles, ASecondFingerOnTheHeldPartTakesItOverWithoutAJump) {
    enter(solar_system_stage);
    PuzzlePart& sun = in_bar(0);
    const Vec2 held_at{850, 400}, off_centre{50, 40};
    hold(sun, held_at);
    // The second finger lands beside the centre. The part must keep that offset when the first
    // finger lifts, and so the slide below aims at the slot plus the same offset.
    driver().down(1, held_at + off_centre);
    step();
    lift(0);
    EXPECT_TRUE(equal(sun.position(), held_at));
    slide(held_at + off_centre, slot_for(sun).position() + off_centre, 10, 1);
    EXPECT_TRUE(sun.busy);
}

TEST_F(Puzzles, APauseDropsTheHeldPart) {
    for (const int stage : {0, solar_system_stage, food_stage}) {
        enter(stage);
        hold(in_bar(0), nowhere);
        pause_and_continue(*this);
        EXPECT_FALSE(any_part_held());
        lift();
        settle();
        // The pause already sends the part home, so the later lift must not do it a second time.
        EXPECT_THAT(heard(), Contains("part_return").Times(1));
        expect_tidy_bar(world().count<PuzzlePart>());
    }
}

TEST_F(Puzzles, TheBarClosesUpOnlyBelowThePlacedPart) {
    enter(0);
    const PuzzlePart& above = in_bar(0);
    const PuzzlePart& below = in_bar(2);
    place(in_bar(1));
    EXPECT_EQ(&in_bar(0), &above);
    EXPECT_EQ(&in_bar(1), &below);
    expect_tidy_bar(5);
}

TEST_F(Puzzles, APartThatIsAwayWhileTheBarClosesEndsAtItsNewHome) {
    enum Away { held, flying, snapping };
    for (const int stage : {1, solar_system_stage, food_stage}) {
        for (const Away away : {held, flying, snapping}) {
            SCOPED_TRACE(testing::Message() << stage << " " << away);
            enter(stage);
            const int parts = world().count<PuzzlePart>();
            PuzzlePart& first = in_bar(0);
            PuzzlePart& second = in_bar(1);
            snap_slowly(first, 5);
            if (away == snapping) {
                snap_slowly(second, 10, 1);
            } else {
                hold(second, nowhere, 1);
            }
            // Thirty steps outlast the five-frame slide of the first part, so the bar closes while
            // the second is still in the hand. An x above 500 shows that it was not pulled home.
            if (away == held) {
                step(30);
                EXPECT_TRUE(second.md);
                EXPECT_GT(second.x, 500);
            }
            // For the other two cases the first part must still be sliding here, or the bar would
            // have closed too early to test anything.
            ASSERT_EQ(first.on_path(), away != held);
            lift(1);
            settle();
            expect_tidy_bar(parts - (away == snapping ? 2 : 1));
        }
    }
}

}  // namespace
}  // namespace orbit
