/*
 * Plays the tapped cartoons and checks that taps, spoken lines, effects and pictures keep step. A
 * cartoon alternates between idle and action animations: a tap counts only while the lead layer is
 * idle and no line is playing, and the last action leads out of the room. wait_for_a_tap()
 * therefore comes before nearly every tap, except where a test wants the tap to be ignored. Other
 * tests cover the helping hand, absent assets and the outro flag.
 */
#include "frame/saves.h"
#include "scenes/stage_anim.h"
#include "screens/pause_buttons.h"
#include "support/pausing.h"
#include "support/solve_scenes.h"

namespace orbit {
namespace {

class Cartoon : public Play {
protected:
    /// The layer that taps advance.
    static stage_anim& lead() {
        stage_anim* teller =
            world().first<stage_anim>([](const stage_anim& layer) { return layer.idd; });
        return teller ? *teller : the<stage_anim>();
    }
    // Both conditions matter: the animation can already be idle while the line is still spoken,
    // and a tap then would be lost.
    void wait_for_a_tap() {
        step_until([] {
            return lead().animation().starts_with("idle") &&
                   !the<action_controll>().action_snd.playing();
        });
    }
    // Effect names start with h. Spoken lines do not slip in, because they are recorded with their
    // path, as in sound/en/hiss_8_info_3.ogg.
    Lines effects() {
        Lines names = heard();
        std::erase_if(names, [](const std::string& name) { return !name.starts_with('h'); });
        return names;
    }
};

class EveryCartoon : public Cartoon, public testing::WithParamInterface<int> {};

TEST_P(EveryCartoon, IsTappedThroughAndRaisesTheProgress) {
    const int stage = GetParam();
    const std::string number = to_text(stage + 1);
    launch_into(Room::rm_action_lvl, stage, tutorials_done);
    // Read before the cartoon is played, while the queue still has the room that should follow at
    // its front.
    const Room next = game().minigame_pos.front();
    Lines expected{"enter"};
    for (int taps = 1; !lead().on_last_step(); ++taps) {
        wait_for_a_tap();
        look("cartoon_" + number + "_" + to_text(taps));
        tap({300, 300});
        expected.push_back("tap_action+" + to_text(taps));
    }
    // The list holds the entry and one line for each tap, so stage 3 takes three taps and the
    // other stages two.
    EXPECT_EQ(expected.size(), stage == 3 ? 4 : 3);
    // Progress must not rise on the last tap, but only when the room is left.
    EXPECT_EQ(saved("setting.json").number("mks"), 0);
    step_until_room(next);

    expected.emplace_back("exit");
    EXPECT_EQ(actions("level_" + number + "_target_action"), expected);
    // Each tap adds an idle and an action effect to the one at the entry: two taps give 5 and
    // three give 7.
    EXPECT_EQ(effects().size(), stage == 3 ? 7 : 5);
    EXPECT_EQ(saved("setting.json").number("mks"), stage + 1);
    EXPECT_EQ(saved("setting.json").number("last_mks"), stage == 11 ? 1 : 0);
    EXPECT_EQ(game().outro, stage == 11);
}

// The end of the range is excluded, so the stages run from 0 to 11.
INSTANTIATE_TEST_SUITE_P(Stages, EveryCartoon, testing::Range(0, 12));

TEST_F(Cartoon, EffectsFollowTheTapsAndOtherTouchesChangeNothing) {
    launch_into(Room::rm_action_lvl, 0, tutorials_done);
    // This tap falls in the opening animation and must not be kept for later: the cartoon is still
    // at idle_0 below.
    tap(room_centre);
    wait_for_a_tap();
    pause_and_continue(*this);
    EXPECT_EQ(lead().animation(), "idle_0");
    EXPECT_TRUE(audio().is_playing("h1_action_idle_1"));

    tap(room_centre);
    // The second tap meets an action already under way and must not skip a step.
    tap(room_centre);
    EXPECT_EQ(lead().animation(), "action_1");
    EXPECT_FALSE(audio().is_playing("h1_action_idle_1"));
    solve_cartoon(*this);
    // The first idle effect is listed once although the game was paused during it, so it goes on
    // after the pause and is not started anew.
    EXPECT_THAT(effects(), ElementsAre("h1_action_enter", "h1_action_idle_1", "h1_action_1",
                                       "h1_action_idle_2", "h1_action_out"));
    EXPECT_FALSE(audio().is_playing("h1_action_out"));
}

TEST_F(Cartoon, OnAnInformationStageTheLastActionWaitsForItsLine) {
    launch_into(Room::rm_action_lvl, 7, tutorials_done);
    wait_for_a_tap();
    EXPECT_THAT(lead().costume.attachments, IsEmpty());
    tap(room_centre);
    EXPECT_EQ(lead().animation(), "action_1");
    EXPECT_EQ(lead().costume.attachments.at("bg").sprite.name(), "background/bg_earth_day.png");
    EXPECT_EQ(lead().costume.attachments.at("bg_space").sprite.name(),
              "background/missile_control_bg.png");

    wait_for_a_tap();
    forget();
    tap(room_centre);
    EXPECT_THAT(heard(), ElementsAre("sound/en/hiss_8_info_3.ogg"));
    const double line = seconds(the<action_controll>().action_snd.length());
    // The last tap starts the line at once, but the action waits until the line has ended, give or
    // take three steps.
    EXPECT_NEAR(step_until([] { return lead().animation() == "action_2"; }), line, 3);
    EXPECT_THAT(effects(), ElementsAre("h8_action_idle_2"));
}

TEST_F(Cartoon, TheLaunchGetsItsSkyAtTheSecondTapAndKeepsIt) {
    launch_into(Room::rm_action_lvl, 3, tutorials_done);
    const auto sky = [] {
        Lines pictures;
        for (const char* slot : {"bg_space", "bg"}) {
            // A slot without a picture has no entry at all, so it is searched for; at() would
            // throw before the sky arrives.
            const auto found = lead().costume.attachments.find(slot);
            if (found != lead().costume.attachments.end())
                pictures.push_back(found->second.sprite.name());
        }
        return pictures;
    };
    const Lines launch{"background/stage_4_space_bg.png", "background/stage_1-4_bg.png"};
    // One entry for each tap: nothing after the first, both pictures after the second, and the
    // same two after the third.
    const Lines after_taps[] = {{}, launch, launch};
    for (const Lines& expected : after_taps) {
        wait_for_a_tap();
        tap(room_centre);
        EXPECT_EQ(sky(), expected);
    }
}

TEST_F(Cartoon, ATapWhileTheLineIsSpokenChangesNothing) {
    launch_into(Room::rm_action_lvl, 4, tutorials_done);
    // Two seconds in, the animation already rests but the line is still playing, so only the line
    // can be what blocks the tap.
    step(seconds(2));
    ASSERT_TRUE(the<action_controll>().action_snd.playing());
    tap(room_centre);
    EXPECT_EQ(lead().animation(), "idle");
    EXPECT_THAT(actions("level_5_target_action"), ElementsAre("enter"));

    step_until([] { return !the<action_controll>().action_snd.playing(); });
    tap(room_centre);
    EXPECT_EQ(lead().animation(), "action_0");
    EXPECT_THAT(phrases(), ElementsAre("hiss_5_info_1", "hiss_5_info_2"));
}

TEST_F(Cartoon, BothLayersOfTheCrewsLaunchAdvanceOnTheSameTaps) {
    launch_into(Room::rm_action_lvl, 9, tutorials_done);
    const auto steps = [] {
        Lines playing;
        for (const stage_anim& layer : world().all<stage_anim>())
            playing.emplace_back(layer.animation());
        return playing;
    };
    for (const char* action : {"action_1", "action_2"}) {
        wait_for_a_tap();
        tap(room_centre);
        EXPECT_THAT(steps(), ElementsAre(action, action));
    }
}

TEST_F(Cartoon, TheEarthsMiddleLayerFadesWithTheLastAction) {
    launch_into(Room::rm_action_lvl, 4, tutorials_done);
    const stage_anim& orbit = *the<action_controll>().idd_anm_inst.get();
    for (int taps = 0; taps < 2; ++taps) {
        wait_for_a_tap();
        tap(room_centre);
    }
    // The last action does not start on the tap itself, so the fade is measured from the frame on
    // which action_1 begins.
    step_until([] { return lead().animation() == "action_1"; });
    EXPECT_GT(orbit.alpha, 0.9);
    step(35);
    EXPECT_TRUE(at_most(orbit.alpha, 0));
}

TEST_F(Cartoon, TheFirstHandTapsForTheChildAndLaterOnesOnlyShow) {
    // Setting help_destr without tutorials_done leaves the tutorial unseen but starts the hint
    // timer's way of bringing the hand.
    launch_into(Room::rm_action_lvl, 0, [] { game().help_destr = true; });
    step_until([] { return world().exists<action_tap_help>(); });
    EXPECT_EQ(saved("setting.json").number("tutor_action"), 1);
    step_until([] { return !world().exists<action_tap_help>(); });
    EXPECT_EQ(lead().animation(), "action_1");
    EXPECT_THAT(phrases(), ElementsAre("hiss_1"));

    for (int hands = 0; hands < 2; ++hands) {
        step_until([] { return world().exists<action_tap_help>(); });
        step_until([] { return !world().exists<action_tap_help>(); });
    }
    EXPECT_EQ(lead().animation(), "idle_1");
    // The opening line and one hint for each of the two later hands make three phrases. Since
    // those hands only show the gesture, the animation stays at idle_1.
    EXPECT_EQ(phrases().size(), 3);
    EXPECT_THAT(actions("level_1_target_action"),
                ElementsAre("enter", "tap_action+1", "first_entrance_hint"));

    // A tap while the hint is being spoken leaves no hand to come.
    step_until([&] { return phrases().size() == 4; });
    tap(room_centre);
    // Waiting for either outcome lets a wrongly shown hand end the wait, and the room check below
    // then fails.
    step_until([] { return world().exists<action_tap_help>() || room() == Room::rm_wash; });
    EXPECT_EQ(room(), Room::rm_wash);
}

TEST_F(Cartoon, OnAFirstVisitTheHandComesAsTheFirstLineEndsAndTapsForTheChild) {
    launch_into(Room::rm_action_lvl, 0);
    const double line = seconds(the<action_controll>().action_snd.length());
    // With no hint timer involved, the hand is tied to the end of the line, within three steps.
    EXPECT_NEAR(step_until([] { return world().exists<action_tap_help>(); }), line, 3);
    step_until([] { return !world().exists<action_tap_help>(); });
    EXPECT_EQ(lead().animation(), "action_1");
    EXPECT_THAT(actions("level_1_target_action"), ElementsAre("enter", "tap_action+1"));
    // The hint timer, not the hand, marks the tutorial as seen.
    EXPECT_EQ(saved("setting.json").number("tutor_action"), 0);
}

TEST_F(Cartoon, GoesOnWithoutItsLinesOrItsDrawing) {
    remove_assets({"sound/en/", "chapter/mks/stage_0/", "chapter/mks/stage_4/"});
    // Stages 0 and 4 lose both voice and drawing, while stage 10 loses only its voice. Each must
    // still reach its end and raise the progress.
    for (const int stage : {0, 4, 10}) {
        launch_into(Room::rm_action_lvl, stage, tutorials_done);
        solve_cartoon(*this);
        EXPECT_EQ(get_progress(0), stage + 1);
    }
    // The last effect waits for the last line, which has no length.
    EXPECT_THAT(effects(), ElementsAre("h11_action_enter", "h11_action_idle", "h11_action_1",
                                       "h11_action_idle", "h11_action_out"));
}

TEST_F(Cartoon, TheLastCartoonLeavesNoOutroDueThatNoStoryWillPlay) {
    // The flag is set for the last stage, but here nothing uses it up: in one case stories are
    // switched off, in the other the queue is empty and the game returns to the menu.
    const struct {
        bool stories;
        bool whole_stage;
        Room next;
    } cases[] = {
        {false, true, Room::rm_parad},
        // Started on its own, as the developers' menu does, with nothing after it.
        {true, false, Room::rm_menu},
    };
    for (const auto& [stories, whole_stage, next] : cases) {
        launch_into(Room::rm_action_lvl, 11, [&] {
            game().intro_outro.set("show_movie", stories);
            if (!whole_stage) game().minigame_pos.clear();
        });
        solve_cartoon(*this);
        step_until_room(next);
        // Else the next cartoon of any stage would be the outro.
        EXPECT_FALSE(game().outro) << stories;
    }
}

}  // namespace
}  // namespace orbit
