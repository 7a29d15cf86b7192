/*
 * Plays the game in bare rooms against simulated advertisements and measures in frames when the
 * banner and the full-screen interstitial appear, hide, load and close. The tests move between
 * rooms or finish a stage, then step until the service or the mediation object reports a change.
 * They also check that the game below gets no touches or keys, that music stops and resumes, and
 * that a stage advances once.
 */
#include "frame/bare_rooms.h"
#include "frame/dragging.h"
#include "frame/mediation.h"
#include "frame/sound.h"
#include "frame/stages.h"
#include "scenes/win_end.h"
#include "support/rig.h"

namespace orbit {
namespace {

using enum Room;

struct Advertising : BareRooms {
    static services::Advertising& service() { return game().services.advertising; }
    int step_until_banner() {
        return step_until([] { return service().banner_on_display(); });
    }
    void launch_with_banner() {
        launch_bare();
        step(seconds(7));
        go(rm_gas);
        // The seven seconds let a banner load beforehand, so these 40 frames are the delay of
        // showing it alone.
        EXPECT_EQ(step_until_banner(), 40);
    }
    void launch_with_interstitial() {
        launch_bare();
        // Waiting here means that the next finished stage has an interstitial ready.
        step_until([] { return the<mediation>().int_load; });
        go(rm_wash);
    }
    /// Runs the stage-complete screen up to its freeze.
    void finish_stage() {
        game().minigame_pos.clear();
        advance_stage();
        step(30);
    }
    // Compares the playing position across one frame, so each call also moves the game on by a
    // frame.
    bool music_runs() {
        const Sound music = audio().sounds_of("actions_snd").at(0);
        const double before = music.position();
        step();
        return music.position() != before;
    }
};

TEST_F(Advertising, TheBannerStaysBetweenMiniGamesAndHidesElsewhere) {
    launch_with_banner();
    go(rm_wash);
    // Checked without a step in between: going from one mini-game to another does not hide the
    // banner even for a moment.
    EXPECT_TRUE(service().banner_on_display());
    keep_and_pause();
    EXPECT_FALSE(service().banner_on_display());
    return_to(rm_wash);
    EXPECT_EQ(step_until_banner(), 40);

    // After a long pause the banner has been removed, and a new one is added.
    keep_and_pause();
    // Up to here the banner was only hidden and came back in 40 frames. After 25 seconds it is
    // gone, and loading a new one adds about 13 frames.
    step(seconds(25));
    EXPECT_FALSE(service().banner_loaded());
    return_to(rm_wash);
    EXPECT_NEAR(step_until_banner(), 53, 3);

    go(rm_action_lvl);
    EXPECT_EQ(step_until([] { return !service().banner_loaded(); }), seconds(25));
    go(rm_cleaner);
    EXPECT_NEAR(step_until_banner(), 53, 3);
}

TEST_F(Advertising, TheBannerIsDrawnInItsGlowAndTakesTheTouchesOnIt) {
    launch_with_banner();
    const host::Image shot = driver().shot();
    // The first two checks show that the advertisement itself is drawn, being neither glow nor
    // black. The glow is full just below it, at 60% over black beyond its side (0xE9 * 0.6 =
    // 0x8C), and gone by y = 57.
    EXPECT_NE(pixel_at(shot, 160, 25), 0xE9FFA6FF);
    EXPECT_NE(pixel_at(shot, 160, 25), 0x000000FFU);
    EXPECT_EQ(pixel_at(shot, 160, 50), 0xE9FFA6FF);
    EXPECT_THAT(pixel_at(shot, 323, 25), LooksLike(0x8C9964FF));
    EXPECT_EQ(pixel_at(shot, 160, 57), 0x000000FFU);

    game().cur_stage = 2;
    game().combination_num = 1;
    game().color = "red";
    Probe& piece = probe("piece", {50, 30});
    tap({50, 30});
    // The stage counts from 0 but is reported from 1, so 2 becomes level_3. The piece under the
    // banner must note nothing of the tap.
    EXPECT_THAT(events(), ElementsAre(R"(level_3_fuel_station_1_red:{"adv_click":"1"})"));
    EXPECT_THAT(notes, IsEmpty());

    keep_in_reach(piece, *piece.box(), get_banner_size());
    // The piece is pushed down until its top is at 39.5, and its x does not change.
    EXPECT_THAT(*piece.box(), IsBox(0, 39.5, 100, 139.5));
}

TEST_F(Advertising, FailedLoadsAreTriedAgainEveryFifteenSeconds) {
    // Set before the launch, so that the very first loads fail too.
    options.offline = true;
    launch_bare();
    go(rm_wash);
    step(seconds(31));
    driver().set_offline(false);
    EXPECT_NEAR(step_until_banner(), seconds(4) + 15, 10);
    EXPECT_NEAR(step_until([] { return the<mediation>().int_load; }), seconds(10), 20);
}

TEST_F(Advertising, WithTheSwitchOffNothingIsShown) {
    launch_with_interstitial();
    // Switched off with an interstitial already loaded, which must then stay unused: the stage
    // goes straight on to the puzzle.
    game().ad = false;
    step(60);
    EXPECT_FALSE(service().banner_on_display());
    finish_stage();
    EXPECT_EQ(room(), rm_puzzle);
}

TEST_F(Advertising, AnInterstitialCoversTheGameUntilItIsClosedInAnyOfThreeWays) {
    launch_with_interstitial();
    // The close button, the back key, and waiting until it closes by itself. The wait stops 3
    // frames short of five seconds because some have already passed.
    const std::function<void()> ways[] = {
        [&] {
            tap({950, 70});
        },
        [&] { press(Key::back); },
        [&] { step(seconds(5) - 3); },
    };
    for (const auto& close : ways) {
        const int stage = game().cur_stage;
        // Listens for the back key too, so a press that got through to the game would be noted.
        probe("piece", room_centre).track_back_key = true;
        finish_stage();
        ASSERT_TRUE(service().interstitial_on_display());
        EXPECT_FALSE(music_runs());
        // A tap away from the button must neither close the interstitial nor reach the probe.
        tap(room_centre);
        EXPECT_EQ(game().cur_stage, stage);

        close();
        EXPECT_LE(step_until([&] { return game().cur_stage == stage + 1; }), 1);
        EXPECT_THAT(notes, IsEmpty());
        EXPECT_TRUE(music_runs());

        // The next one is loaded soon, but must wait half a minute.
        step(seconds(28));
        EXPECT_TRUE(the<mediation>().int_load);
        // One is loaded, but too little time has passed since the last, so the stage ends at once.
        // Each round thus advances two stages.
        finish_stage();
        EXPECT_EQ(game().cur_stage, stage + 2);
        // Lets the half minute run out, so that the next round gets its interstitial.
        step(seconds(1));
    }
}

TEST_F(Advertising, WithoutAnInterstitialTheStageEndsAtOnceAndOneIsLoaded) {
    launch_bare();
    finish_stage();
    EXPECT_EQ(game().cur_stage, 1);
    EXPECT_NEAR(step_until([] { return the<mediation>().int_load; }), seconds(2) + 2, 3);
}

TEST_F(Advertising, AnInterstitialThatCannotBeShownCountsAsClosed) {
    launch_bare();
    go(rm_wash);
    // Claims a loaded interstitial when there is none, so that showing it fails.
    the<mediation>().int_load = true;
    finish_stage();
    EXPECT_EQ(step_until_room(rm_puzzle), 1);
    EXPECT_TRUE(music_runs());
}

TEST_F(Advertising, WithoutAnAnswerTheGameGoesOnAfterTenSecondsAndALateOneAdvancesNothing) {
    launch_with_interstitial();
    finish_stage();
    const int waited = step_until([] {
        // Showing it again on each frame keeps it from closing after its five seconds, so only the
        // game's own limit of ten can end the wait.
        service().show_interstitial();
        return room() == rm_puzzle;
    });
    EXPECT_EQ(waited, seconds(10));
    EXPECT_TRUE(music_runs());
    // Long enough for the interstitial to close by itself. That late answer must not advance the
    // stage a second time.
    step(seconds(6));
    EXPECT_FALSE(the<mediation>().time_inter);
    EXPECT_EQ(game().cur_stage, 1);
}

}  // namespace
}  // namespace orbit
