/*
 * Sets named probes in a bare room, plays fingers and keys through the driver and compares the
 * notes that the probes leave, in order, with the events they should get. The lower depth number
 * lies nearer the front. A finger set on the driver is dealt with when a step runs, so whatever
 * changes between two steps falls in one frame.
 */
#include "frame/bare_rooms.h"

namespace orbit {
namespace {

constexpr Vec2 here{200, 200}, there{600, 200}, nowhere{400, 500};

struct Dispatcher : BareRooms {
    Dispatcher() { launch_bare(); }
};

TEST_F(Dispatcher, ATapGoesToTheFrontmostEnabledPieceAndTheOlderOfEquals) {
    probe("behind", here, 1), probe("older", here, 0), probe("younger", here, 0);
    // At depth -1 this piece would win the tap if mt_enable were not looked at.
    probe("disabled", here, -1).mt_enable = false;
    tap(here, 3);
    EXPECT_THAT(notes, ElementsAre("older press", "older release", "older global_release"));
}

TEST_F(Dispatcher, OfTwoFingersInOneFrameOnlyOneIsEverHandedOut) {
    probe("behind", here, 1), probe("front", there, 0);
    driver().down(0, here), driver().down(1, there);
    step(3);
    driver().up(0);
    step();
    EXPECT_THAT(notes, ElementsAre("front press"));
}

TEST_F(Dispatcher, APieceFollowsItsFingerAnywhereUntilANewerOneTakesOver) {
    const Probe& piece = probe("piece", here);
    probe("other", there);
    driver().down(0, here);
    step();
    slide(here, there, 4);
    EXPECT_EQ(piece.mt_mouse, there);
    // Four moves cover the 400 from x 200 to 600, so the last but one ended at 500.
    EXPECT_EQ(piece.mt_mouse_prev, Vec2(500, 200));
    EXPECT_FALSE(piece.mt_over);

    driver().down(2, here);
    step();
    // Finger 2 has the piece by now, so lifting finger 0 leaves no note.
    driver().up(0);
    slide(here, nowhere, 1, 2);
    EXPECT_THAT(take_notes(), ElementsAre("piece press", "piece press"));
    driver().up(2);
    step();
    EXPECT_THAT(notes, ElementsAre("piece global_release"));
    EXPECT_FALSE(piece.mt_devId_p);
}

TEST_F(Dispatcher, AGlobalPieceHearsOfEveryFingerAndTwiceOfItsOwnLifting) {
    Probe& piece = probe("g", here);
    piece.mt_global = true;
    tap(nowhere, 4);
    EXPECT_THAT(take_notes(), ElementsAre("g global_press", "g global_release"));
    EXPECT_EQ(piece.mt_globalDevId, 4);
    EXPECT_EQ(piece.mt_mouse, nowhere);
    tap(here);
    EXPECT_THAT(notes, ElementsAre("g global_press", "g press", "g global_release", "g release",
                                   "g global_release"));
}

TEST_F(Dispatcher, TheBackKeyGoesToTheFrontmostInstanceThatAsksAndToNobodyElse) {
    probe("deaf", {}, -9);
    probe("too deep", {}, 99999).track_back_key = true;
    press(Key::back);
    EXPECT_THAT(notes, IsEmpty());
    // The equal depths of "front" and "younger" make age decide.
    for (const auto& [name, depth] : {std::pair{"behind", 2}, {"front", 1}, {"younger", 1}}) {
        probe(name, {}, depth).track_back_key = true;
    }
    press(Key::back);
    EXPECT_THAT(notes, ElementsAre("front back"));
}

}  // namespace
}  // namespace orbit
