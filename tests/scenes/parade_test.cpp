/*
 * Plays the parade room of one stage from its first frame and checks how long it lasts, which
 * actions it logs and how many balloons burst. The run without taps and the run with them are both
 * held to parade_frames, so tapping must not change the timing. A third run leaves by the back
 * key.
 */
#include "scenes/parad_controller.h"
#include "scenes/win_end.h"
#include "support/solve_scenes.h"

namespace orbit {
namespace {

using Parade = Play;

/// The last vehicle enters after 15 frames and 28 seconds, and crosses 1474 units at 3 a frame.
constexpr int parade_frames = 15 + 28 * 30 + 492;

// The 560 steps and one more frame are added to the last wait. The total is 15 + 840 + 492 = 1347,
// where 1474 / 3 is rounded up to 492, so 786 frames remain.
TEST_F(Parade, WithoutTapsTheFirstHandBurstsOneBalloonAndItEndsByItself) {
    launch_into(Room::rm_parad, 11);
    step(560);
    look("parade");
    EXPECT_EQ(561 + step_until_room(Room::rm_action_lvl), parade_frames);
    EXPECT_THAT(actions("level_12_parade"), ElementsAre("enter", "tap_clapper+0", "tutorial_action",
                                                        "first_entrance_hint", "exit"));
}

TEST_F(Parade, EachBalloonBurstsOnceAndTheTimingStays) {
    // With minigame_pos emptied the parade ends in win_end, where the run above goes on to
    // rm_action_lvl.
    launch_into(Room::rm_parad, 11, [] { game().minigame_pos.clear(); });
    const long began = runtime().frames();
    step_until([&] { return actions("level_12_parade").back() == "tutorial_action"; });
    // This tap comes before the hint is due, so the log gets after_tutorial_success in place of
    // first_entrance_hint.
    tap(the<ballon>().position());
    solve_parade(*this);

    EXPECT_TRUE(world().exists<win_end>());
    EXPECT_EQ(runtime().frames() - began, parade_frames);
    EXPECT_THAT(actions("level_12_parade"),
                ElementsAre("enter", "tap_clapper+0", "tutorial_action", "tap_clapper+1",
                            "after_tutorial_success", "tap_clapper+2", "tap_clapper+3",
                            "tap_clapper+4", "tap_clapper+5", "tap_clapper+6", "exit"));
    // Seven bursts match tap_clapper+0 to tap_clapper+6, and the first of them needs no tap.
    EXPECT_EQ(std::count(heard().begin(), heard().end(), "balloon_burst"), 7);
}

TEST_F(Parade, TheBackKeyGoesHome) {
    launch_into(Room::rm_parad, 11);
    press(Key::back);
    EXPECT_EQ(room(), Room::rm_menu);
    EXPECT_THAT(actions("level_12_parade"), ElementsAre("enter", "pause_to_main_menu"));
}

}  // namespace
}  // namespace orbit
