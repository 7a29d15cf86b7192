/*
 * Steps the video room through the intro and the outro and checks when each line starts, which
 * scene shows with it and where the story leads. The tests follow the story by polling
 * video_controller: a line is over when intro_snd stops, and the next has begun when sound_name
 * changes. The parameter decides in SetUp whether voice files exist, and both kinds of run must
 * meet the same expectations.
 */
#include "scenes/video_controller.h"
#include "scenes/win_end.h"
#include "support/pausing.h"

namespace orbit {
namespace {

/// With every voice file, and with none.
class Story : public Play, public testing::WithParamInterface<bool> {
protected:
    // SetUp comes before the test body, so the voices are gone by the time launch_into starts the
    // game.
    void SetUp() override {
        if (!GetParam()) remove_assets({"sound/en/"});
    }
    static std::string line() { return the<video_controller>().sound_name; }
    /// The frames from the end of the current line to the start of the next.
    int gap_after_line() {
        step_until([] { return !the<video_controller>().intro_snd.playing(); });
        // The name is copied once, when the lambda is made, and each later step is compared with
        // that copy. The number of frames stepped is the gap.
        return step_until([spoken = line()] { return line() != spoken; });
    }
};

TEST_P(Story, TheIntroRunsByItsTimelineAndLeadsToThePuzzle) {
    launch_into(Room::rm_action_lvl, 0, [] {
        game().intro = true;
        game().minigame_pos = {Room::rm_puzzle};
    });
    // Each row holds the frames of silence after a line and the value of cnt once the next line
    // has begun. In the second row the silence lasts 75 frames and the scene has moved from 0 to
    // 1. Six rows lead from the first line to the seventh.
    const struct {
        int gap;
        int scene_of_next_line;
    } timeline[] = {{61, 0}, {75, 1}, {4, 2}, {4, 2}, {31, 3}, {31, 3}};
    for (const auto& [gap, scene] : timeline) {
        EXPECT_NEAR(gap_after_line(), gap, 1) << line();
        EXPECT_EQ(the<stage_video>().cnt, scene) << line();
    }
    EXPECT_EQ(line(), "gc_start_iss_7");
    // The length is taken before the tap, which must not cut the line short. Half a second of
    // silence belongs to it.
    const double last_line = seconds(the<video_controller>().intro_snd.length() + 0.5);
    tap(room_centre);
    // The wait begins counting after the tap, so 2 frames are added to its result.
    EXPECT_NEAR(step_until_room(Room::rm_puzzle) + 2, last_line, 1);
    EXPECT_THAT(actions("level_1_intro_story"),
                ElementsAre("enter", "dialog_changed+0", "dialog_changed+1", "dialog_changed+2",
                            "dialog_changed+3", "exit"));
    // A minigame follows the intro, so cooming_soon stays false; in the outro below, where
    // minigame_pos is empty, it becomes true.
    EXPECT_FALSE(game().intro || game().cooming_soon);
}

TEST_P(Story, TheOutroSurvivesAPauseAndEndsTheChapter) {
    launch_into(Room::rm_action_lvl, 11, [] {
        game().outro = true;
        game().minigame_pos.clear();
    });
    pause_and_continue(*this);
    // Three waits in a row prove the order: action_1, then action_2, then win_end.
    step_until([] { return the<stage_video>().animation() == "action_1"; });
    step_until([] { return the<stage_video>().animation() == "action_2"; });
    step_until([] { return world().exists<win_end>(); });
    EXPECT_TRUE(game().cooming_soon);
    step(20);
    look("outro_end");
    step_until_room(Room::rm_menu);
    EXPECT_THAT(actions("level_12_outro_story"),
                ElementsAre("enter", "dialog_changed+0", "pause_enter", "pause_continue",
                            "dialog_changed+1", "exit"));
    // The outro was started in stage 11, so the saved number has gone up by one.
    EXPECT_EQ(saved("setting.json").number("mks"), 12);
    EXPECT_FALSE(game().outro);
}

INSTANTIATE_TEST_SUITE_P(Voiced, Story, testing::Bool());

}  // namespace
}  // namespace orbit
