/*
 * Completes stage 3 and checks that win_end leads to the puzzle room of stage 4 once and no
 * further. The ways there differ: after an interstitial, after advertising that falls silent,
 * without picture or mediation, and with a picture that is too short. Most of these runs end in
 * expect_to_stay_in_stage, which would catch a second move to stage 5.
 */
#include "scenes/win_end.h"

#include "frame/mediation.h"
#include "frame/sprites.h"
#include "screens/pause_buttons.h"
#include "support/pausing.h"
#include "support/solve.h"

namespace orbit {
namespace {

class StageComplete : public Play {
protected:
    void enter() { launch_into(Room::rm_rocket_control, 3, tutorials_done); }
    static void complete_stage() { game().wiring.show_stage_complete(); }
    static bool interstitial_shows() {
        return game().services.advertising.interstitial_on_display();
    }
    /// Also for longer than any timer that could go on a second time.
    void expect_to_stay_in_stage(int stage) {
        // Eleven seconds outlast the ten that win_end waits for the advertising, so a timer left
        // running would show itself here.
        step(seconds(11));
        EXPECT_EQ(room(), Room::rm_puzzle);
        EXPECT_EQ(game().cur_stage, stage);
        EXPECT_EQ(saved("setting.json").number("mks"), stage);
    }
};

TEST_F(StageComplete, AnInterstitialComesBetweenTwoStagesButNotTwiceInHalfAMinute) {
    enter();
    wait_for_an_interstitial(*this);
    complete_stage();
    // Neither the pause button nor the back key may lead away while the stage is being completed.
    push<PauseBtn>(*this);
    press(Key::back);
    step_until(interstitial_shows, 30);
    // The room must wait under the interstitial: 60 frames later win_end still stands at frame 29.
    step(60);
    EXPECT_EQ(room(), Room::rm_rocket_control);
    EXPECT_EQ(the<win_end>().frame, 29);
    step_until_room(Room::rm_puzzle, seconds(5));
    EXPECT_FALSE(interstitial_shows());
    expect_to_stay_in_stage(4);

    // Another interstitial is loaded, so only the time since the last one can keep it away. About
    // 2 + 5 + 11 = 18 seconds have passed at most, less than half a minute.
    ASSERT_TRUE(the<mediation>().int_load);
    complete_stage();
    step_until([] { return game().cur_stage == 5; }, 30);
    EXPECT_FALSE(interstitial_shows());
}

TEST_F(StageComplete, GoesOnAfterTenSecondsWhenTheAdvertisingNeverAnswers) {
    enter();
    wait_for_an_interstitial(*this);
    complete_stage();
    step_until(interstitial_shows, 30);
    // The interstitial is already on display when its mediation goes, so no answer can come from
    // there and the ten seconds have to run out.
    the<mediation>().destroy();
    EXPECT_EQ(step_until_room(Room::rm_puzzle), seconds(10));
    expect_to_stay_in_stage(4);
}

TEST_F(StageComplete, GoesOnOnceWithoutItsPictureOrTheAdvertising) {
    remove_assets({"UI/win_end/"});
    enter();
    world().destroy_all<mediation>();
    complete_stage();
    EXPECT_EQ(step_until_room(Room::rm_puzzle), 30);
    expect_to_stay_in_stage(4);
}

TEST_F(StageComplete, GoesOnOnceWhenItsPictureIsTooShort) {
    enter();
    complete_stage();
    win_end& screen = the<win_end>();
    screen.set_sprite(
        loadSprite("minigames/game_rocket_control/module_zarya/module_zarya.json", "short"));
    screen.set_animation("move_left_start");
    const double length = screen.animation_length();
    // The case needs a picture that ends before frame 29; the room must then change at the
    // picture's own end.
    ASSERT_LT(length, 29);
    EXPECT_EQ(step_until_room(Room::rm_puzzle), length);
    expect_to_stay_in_stage(4);
}

}  // namespace
}  // namespace orbit
