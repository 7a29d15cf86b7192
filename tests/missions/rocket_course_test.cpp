/*
 * Steers the module in the rocket room with simulated swipes and checks its angle, animations,
 * reports and drawing. Most tests launch a stage, set the angle by hand, begin a swipe that stays
 * down and count steps, since a held swipe turns the module by two degrees a step. Once the module
 * is set at its finish angle the ending plays, and the shared solver takes the course to its end.
 * The rest cover the tutorial, a second finger, the panel, the drawing order and interruptions.
 */
#include "frame/bg.h"
#include "frame/sound.h"
#include "frame/sprites.h"
#include "frame/view.h"
#include "missions/rocket.h"
#include "missions/rocket_ts.h"
#include "scenes/win_end.h"
#include "support/pausing.h"
#include "support/solve_scenes.h"

namespace orbit {
namespace {

class RocketCourse : public Play {
protected:
    static rocket& module() { return the<rocket>(); }
    // Leaves finger 0 on the screen, so the turn goes on with the steps that follow until lift().
    // The step between press and move gives them a frame each; none follows the move, so the
    // caller has to step before it checks anything.
    void start_swipe(double dx, Vec2 from = {512, 200}) {
        driver().down(0, from);
        step();
        driver().move(0, from + Vec2(dx, 0));
    }
    void lift() {
        driver().up(0);
        step();
    }
    Lines course_actions() {
        return actions("level_" + to_text(game().cur_stage + 1) + "_spaceship_course");
    }
};

class EveryCourse : public RocketCourse, public testing::WithParamInterface<int> {};

TEST_P(EveryCourse, SettlesFromAnyStartAngleTurningEitherWay) {
    launch_into(Room::rm_rocket_control, GetParam(), tutorials_done);
    // Turning goes by two degrees, so an odd and an even angle stand for all that lie between.
    for (const int start : {-90, -89, 0, 1, 89, 90}) {
        for (const int way : {-100, 100}) {
            press(Key::ctrl);
            module().angle = start;
            start_swipe(way);
            // At two degrees a step a full turn takes 180 steps, so 300 are enough even for the
            // longer way round.
            step_until([] { return module().is_set; }, 300);
            lift();
            // Whichever way it turned, the module comes to rest at the positive form of the finish
            // angle.
            EXPECT_EQ(module().angle, the<rocket_control>().module_info.finish_angle.positive);
            EXPECT_FALSE(is_playing(Sfx::thrusters));
        }
    }
}

TEST_P(EveryCourse, IsPlayedToItsEndInEveryWindowShape) {
    const int stage = GetParam();
    for (const host::Size size : {host::Size{1280, 720}, {1024, 768}, {1560, 720}}) {
        options.size = size;
        const std::string shot = "course_" + to_text(stage) + "_" + to_text(size.width);
        launch_into(Room::rm_rocket_control, stage, tutorials_done);
        step(60);
        look(shot + "_a");
        // The panel hangs from the bottom of the view and not from a fixed height, so this holds
        // for all three window shapes.
        EXPECT_NEAR(the<rocket_ts>().y, view().bottom - 300, 1);
        start_swipe(-100);
        step_until([] { return module().is_set; });
        lift();
        look(shot + "_b");
        step_until([] { return !world().exists<arrows>(); });
        // Stage 7 has an ending of its own: it blooms and stays off the path, where the other
        // stages light the flame and set out.
        EXPECT_EQ(module().animation(), stage == 7 ? "bloom_start" : "action_flame");
        EXPECT_EQ(module().on_path(), stage != 7);
        step(45);
        look(shot + "_c");
        if (stage == 4) {
            EXPECT_EQ(the<empty>().x, 520);
            EXPECT_EQ(the<bg>().position(), room_centre);
        }
        solve_rocket_course(*this);
        // In stage 9 the course comes before the action room. In stages 3, 4 and 7 it is the last
        // place of the stage, so no other room follows.
        EXPECT_EQ(room(), stage == 9 ? Room::rm_action_lvl : Room::rm_rocket_control);
        EXPECT_THAT(course_actions(),
                    testing::IsSupersetOf({"enter", "swipe_other", "course_success", "exit"}));
        EXPECT_THAT(heard(), Contains("course_set"));
        EXPECT_THAT(phrases(), Contains(StartsWith("gc_inspiration_1")));
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, EveryCourse, testing::Values(3, 4, 7, 9));

TEST_F(RocketCourse, ALockRightOnTheNegativeFinishAngleStillSettles) {
    launch_into(Room::rm_rocket_control, 3, tutorials_done);
    // No finger comes down in this test: the module is put on the angle and has to settle by
    // itself within five steps.
    module().angle = -149;
    step_until([] { return module().is_set; }, 5);
}

TEST_F(RocketCourse, ASwipeMayBeginAnywhereInAWideOrATallView) {
    for (const host::Size size : {host::Size{1560, 720}, {1024, 768}}) {
        options.size = size;
        launch_into(Room::rm_rocket_control, 3, tutorials_done);
        module().angle = 0;
        // Both swipes start 5 units inside a side edge of the view and run inwards, so their
        // hundred units stay on the screen. Five steps then turn the module from 0 to 10 and back.
        start_swipe(100, view().corner() + Vec2(5, 80));
        step(5);
        lift();
        EXPECT_EQ(module().angle, 10) << size.width;
        start_swipe(-100, {view().right - 5, view().bottom - 5});
        step(5);
        EXPECT_EQ(module().angle, 0) << size.width;
    }
}

TEST_F(RocketCourse, TheTutorialTurnsItByFortyDegreesAndIsStoredAtTheEnd) {
    launch_into(Room::rm_rocket_control, 3);
    // The hand turns forty degrees to the left, so a start at -10 has to end at -50.
    module().angle = -10;
    step_until([] { return world().exists<rocket_helper>(); });
    EXPECT_EQ(the<rocket_helper>().position(), Vec2(712, 387));
    step_until([] { return !world().exists<rocket_helper>(); });
    EXPECT_EQ(module().angle, -50);
    EXPECT_THAT(phrases(),
                ElementsAre("ph_lets_control_iss_4", "ph_auto_light_tutor_control_left"));

    // The next hand only shows the swipe.
    step_until([] { return world().exists<rocket_helper>(); });
    step_until([] { return !world().exists<rocket_helper>(); });
    EXPECT_EQ(module().angle, -50);
    // The hand's own turn does not count as learnt: the flag stays 0 until the player has finished
    // the course.
    EXPECT_EQ(saved("setting.json").number("tutor_rocket"), 0);
    solve_rocket_course(*this);
    EXPECT_THAT(course_actions(),
                ElementsAre("enter", "tutorial_action", "first_entrance_hint", "swipe_other",
                            "first_shift", "after_tutorial_success", "course_success", "exit"));
    EXPECT_EQ(saved("setting.json").number("tutor_rocket"), 1);
}

TEST_F(RocketCourse, ASwipeHoldsItsDirectionAndThePanelMirrorsIt) {
    launch_into(Room::rm_rocket_control, 3, tutorials_done);
    module().angle = 30;
    const rocket_ts& panel = the<rocket_ts>();
    step_until([&] { return panel.animation() == "strelka_right"; });
    // A direction is taken at fifty units. Here 49 leave the angle at 30, and one more starts the
    // turn to the left. The slide back to 550 ends 38 units right of the press at 512, too few to
    // reverse it, so five steps of two degrees give 30 - 10 = 20.
    start_swipe(-49);
    step(3);
    EXPECT_EQ(module().angle, 30);
    slide({463, 200}, {462, 200}, 1);
    slide({462, 200}, {550, 200}, 4);
    EXPECT_EQ(module().angle, 20);
    EXPECT_EQ(panel.animation(), "p_action_2");
    step_until(
        [&] {
            return panel.animation() == "p_idle_2" && module().animation() == "move_right_idle";
        },
        40);
    // Crossing zero while the swipe is held changes the side the panel has to point to: it began
    // with strelka_right and must end with strelka_left.
    module().angle = -30;
    lift();
    EXPECT_EQ(module().animation(), "move_right_end");
    for (const char* next : {"p_action_3", "p_idle_0", "strelka_left"}) {
        step_until([&] { return panel.animation() == next; }, 120);
    }

    forget();
    // The digit is 1 on the side whose arrow is showing. With strelka_left up, the tap at 200
    // reports tap_arrows_1 and the one at 700 tap_arrows_0, while the tap at (512, 300) meets no
    // control and reports nothing.
    for (const Vec2 point : {Vec2(200, 500), Vec2(700, 500), Vec2(60, 500), Vec2(512, 300)})
        tap(point);
    drag({512, 450}, {600, 450});
    EXPECT_THAT(course_actions(),
                ElementsAre("tap_arrows_1", "tap_arrows_0", "tap_buttons", "swipe_joystick"));
}

TEST_F(RocketCourse, ASecondFingerSteersFromWhereItCameDown) {
    launch_into(Room::rm_rocket_control, 3, tutorials_done);
    module().angle = 0;
    start_swipe(100);
    step(5);
    EXPECT_EQ(module().angle, 10);

    // Far to the left of the first finger's press, and still within reach of its own.
    driver().down(1, {150, 300});
    step(5);
    EXPECT_EQ(module().angle, 20);
    driver().up(0);
    // Forty units are too few for a new direction, so the turn to the right goes on from 20 to 30
    // although the finger that began it is gone. At 90 the second finger is 60 units left of its
    // own press at 150, which reverses the turn: 30 - 10 = 20.
    slide({150, 300}, {190, 300}, 5, 1);
    EXPECT_EQ(module().angle, 30);
    driver().move(1, {90, 300});
    step(5);
    EXPECT_EQ(module().angle, 20);
    driver().up(1);
    step(5);
    EXPECT_EQ(module().angle, 20);
    EXPECT_EQ(module().animation(), "move_right_end");
}

TEST_F(RocketCourse, ThePanelsControlsAreReportedWhereverTheViewShowsThem) {
    struct Control {
        Vec2 from_origin;
        const char* action;
    };
    constexpr Control controls[] = {
        {{-250, 210}, "tap_arrows_0"}, {{240, 210}, "tap_arrows_1"}, {{-440, 220}, "tap_buttons"}};
    for (const host::Size size : {host::Size{1024, 768}, {1560, 720}}) {
        options.size = size;
        launch_into(Room::rm_rocket_control, 3, tutorials_done);
        module().angle = 30;
        const rocket_ts& panel = the<rocket_ts>();
        // The digits expected above hold for an arrow that points right, so the taps wait until it
        // is showing.
        step_until([&] { return panel.animation() == "strelka_right"; });
        const Vec2 origin = panel.position();
        for (const Control& control : controls) {
            forget();
            tap(origin + control.from_origin);
            EXPECT_THAT(course_actions(), ElementsAre(control.action)) << size.width;
        }
        forget();
        drag(origin + Vec2(0, 150), origin + Vec2(90, 150));
        EXPECT_THAT(course_actions(), Contains("swipe_joystick")) << size.width;
    }
}

TEST_F(RocketCourse, TheSunShinesBehindTheRingAndInFrontOfTheSky) {
    launch_into(Room::rm_rocket_control, 7, tutorials_done);
    empty& sun = the<empty>();
    const auto face = [&] { return sun.box()->centre(); };
    step();
    const Colour sunlight = colour_at(driver().shot(), face());
    EXPECT_GT(sunlight.r, 0.9);
    EXPECT_LT(sunlight.b, 0.5);

    start_swipe(-100);
    step_until([] { return module().is_set; });
    lift();
    // The green ring, with the Sun's face moved under one of its arrows far from the module.
    const arrows& arrow = *world().nearest<arrows>({300, 40});
    // The face is the centre of the box, which need not be the object's position, so the Sun is
    // moved by the gap between face and arrow.
    sun.set_position(sun.position() + arrow.position() - face());
    const Colour seen = colour_at(driver().shot(), arrow.position());
    EXPECT_LT(seen.r, 0.5);
    EXPECT_GT(seen.g, 0.8);
}

TEST_F(RocketCourse, APauseOrASuspensionEndsTheSwipeAndLeavesTheSceneAlone) {
    launch_into(Room::rm_rocket_control, 4, tutorials_done);
    module().angle = 0;
    start_swipe(100);
    step(3);
    open_pause(*this);
    // The finger goes up while the pause is open, so the scene comes back to a swipe that has lost
    // its finger and must not keep the thrusters sounding.
    lift();
    pause_and_continue(*this);
    step();
    EXPECT_FALSE(is_playing(Sfx::thrusters));
    EXPECT_EQ(the<bg>().scale.x, 1.2);

    start_swipe(-100);
    step(3);
    driver().set_suspended(true);
    step();
    driver().set_suspended(false);
    const double angle = module().angle;
    // The finger was never lifted here. Had the swipe outlived the suspension, ten steps would
    // have turned the module by twenty degrees.
    step(10);
    EXPECT_EQ(module().angle, angle);
}

}  // namespace
}  // namespace orbit
