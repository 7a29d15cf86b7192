/*
 * Plays the puzzle rooms step by step and checks when a hand appears, what it does with a part and
 * what stops it. A plain launch_into counts as a first visit, where the hand really places a part;
 * enter() skips that, so later hands carry a part to its slot and take it back. The tests wait on
 * the hand or the part, act at that moment, then compare phrases, reports and the bar.
 */
#include "puzzle_play.h"
#include "support/pausing.h"

namespace orbit {
namespace {

using testing::AnyOf;

TEST_F(Puzzles, OnTheFirstVisitTheHandPlacesAPart) {
    launch_into(Room::rm_puzzle, 0);
    PuzzlePart& part = in_bar(0);
    const Vec2 slot = slot_for(part).position();
    step_until(hand_shows);
    EXPECT_THAT(phrases(), ElementsAre(StartsWith("ph_lets_assemble1_"),
                                       StartsWith("ph_light_tutor_auto_puzzle_")));
    step(20);
    // This drag happens while the hand is at work. The exact list below has no entry for it, so
    // the touch must not count as a move by the child.
    drag_to_slot(*this, in_bar(1));
    step_until([] { return !hand_shows(); });
    EXPECT_EQ(part.position(), slot);
    EXPECT_THAT(reported(),
                ElementsAre("enter", "hint_detail+2", "tutorial_action", "success_detail+2"));
    EXPECT_EQ(saved("setting.json").number("tutor_puzzle"), 0);

    settle();
    place(in_bar(0));
    EXPECT_EQ(reported().back(), "after_tutorial_success");
    solve_puzzle(*this);
    EXPECT_THAT(reported(), Contains("after_tutorial_success").Times(1));
}

TEST_F(Puzzles, APressDuringTheGreetingCancelsTheTutorial) {
    launch_into(Room::rm_puzzle, 0);
    tap(in_bar(1).position());
    step_until(hand_shows);
    EXPECT_EQ(the<DragHand>().mode, DragHand::Mode::demonstration);
    EXPECT_THAT(phrases().back(),
                AnyOf(StartsWith("ph_light_tutor_puzzle_"), StartsWith("ph_continue_")));
}

TEST_F(Puzzles, APauseDuringTheTutorialSendsItsPartHome) {
    launch_into(Room::rm_puzzle, 0);
    // Parts rest at view_x + 85, so an x beyond 200 shows that the hand has already carried this
    // one out of the bar.
    step_until([] { return in_bar(0).x > 200; });
    pause_and_continue(*this);
    step(20);
    EXPECT_FALSE(hand_shows());
    expect_tidy_bar(6);
    place(in_bar(0));
    expect_tidy_bar(5);
}

TEST_F(Puzzles, AfterAQuietWhileAHandShowsAMoveAndTakesItBack) {
    for (const auto& [stage, hand] : {std::pair{3, "help_drag_hand"},
                                      {solar_system_stage, "help_drag_space"},
                                      {lab_stage, "help_drag_mks"}}) {
        enter(stage);
        // Only the solar system stage adds the length of its greeting to the quiet time. It is
        // read before the wait, while the sound still exists, and turned into steps.
        const double greeting =
            stage == solar_system_stage ? seconds(the<fsnd>().sound.length()) : 0;
        PuzzlePart& part = in_bar(0);
        forget();
        EXPECT_NEAR(step_until([&] { return !phrases().empty(); }), 240 + greeting, 1);
        EXPECT_THAT(phrases(), ElementsAre(StartsWith("ph_light_tutor_puzzle_")));
        step_until(hand_shows);
        EXPECT_EQ(the<DragHand>().object_name(), hand);
        step_until([&] { return part.position() == slot_for(part).position(); });
        step(15);
        EXPECT_FALSE(hand_shows());
        EXPECT_THAT(reported(), ElementsAre("hint_detail+" + to_text(part.ind)));
        // The count covers all parts of the puzzle, so a part left in its slot by the hand would
        // fail here.
        expect_tidy_bar(world().count<PuzzlePart>());
        step_until(hand_shows, 400);
    }
}

TEST_F(Puzzles, ADemonstratedPartIsSeenInFrontOfItsSlot) {
    for (const int stage : {solar_system_stage, lab_stage}) {
        enter(stage);
        const PuzzlePart& part = in_bar(0);
        step_until([&] { return part.position() == slot_for(part).position(); });
        EXPECT_LT(part.depth, slot_for(part).depth) << stage;
    }
}

TEST_F(Puzzles, APressOnAnotherPartEndsTheDemonstration) {
    enter(0);
    step_until([] { return in_bar(0).x > 200; });
    tap(in_bar(1).position());
    EXPECT_FALSE(hand_shows());
    settle();
    expect_tidy_bar(6);
}

TEST_F(Puzzles, NoHandComesWhileAPartIsHeldOrAfterOneWasPlaced) {
    for (const int stage : {0, food_stage}) {
        for (const bool placed : {false, true}) {
            enter(stage);
            step_until([&] { return phrases().size() == 2; });
            hold(in_bar(0), placed ? slot_for(in_bar(0)).position() : nowhere);
            step(150);
            // When placed is true the part snaps at the slot, which must delay the hand just as
            // holding a part does.
            EXPECT_THAT(reported(), Not(Contains(StartsWith("hint_detail"))));
            if (!placed) {
                // The vehicle's hints go on while the part is held; the others wait for its drop.
                step(200);
                EXPECT_EQ(phrases().size(), stage == 0 ? 3 : 2) << stage;
                EXPECT_FALSE(hand_shows());
            }
            lift();
            step_until(hand_shows, 400);
        }
    }
}

TEST_F(Puzzles, APartThatIsCarriedWhileTheBarClosesEndsAtItsNewHome) {
    enter(0);
    PuzzlePart& first = in_bar(0);
    snap_slowly(first, 25);
    game().help_destr = false;
    // Raising the event directly brings the hand while the first part is still on its 25-frame
    // slide, without the long quiet wait.
    the<PuzzleControl>().user_event(PuzzleControl::hint_spoken);
    step_until([&] { return !first.on_path(); });
    // The first part is busy, so in_bar(0) now finds the part that moved up from place 1, and the
    // hand must still be carrying it.
    ASSERT_TRUE(the<DragHand>().carries(in_bar(0)));
    step(20);
    expect_tidy_bar(5);
}

}  // namespace
}  // namespace orbit
