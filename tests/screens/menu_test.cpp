/*
 * Drives the menu room with scripted fingers and the back key, and reads the outcome from the
 * carousel, the current room, the recorded events and the saved settings. The Carousel fixture
 * adds shortcuts to Play for the carousel's position, its buttons and the ticks heard. A test
 * first launches the menu at a chosen progress, then sends touches to the driver and calls step()
 * so that the game acts on them. Where a gesture leaves the carousel moving, the test lets it
 * settle before comparing whole positions.
 */
#include "frame/build_settings.h"
#include "frame/sound.h"
#include "frame/sprites.h"
#include "frame/swap_room.h"
#include "frame/view.h"
#include "screens/captcha_dialog.h"
#include "screens/dlg.h"
#include "screens/gated_buttons.h"
#include "screens/menu_carousel.h"
#include "screens/sound_switches.h"
#include "screens/store_buttons.h"
#include "support/menus.h"

namespace orbit {
namespace {

// Where the button at the carousel's current position stands: at progress 3 the first test finds
// button 3 here.
constexpr Vec2 top{512, 222};

using MainMenu = Play;

class Carousel : public Play {
protected:
    static btn_game& button(int index) { return *the<menu_carousel>().btns.at(index).get(); }
    static double pos() { return the<menu_carousel>().pos; }
    // Counts over all that heard() holds, so a later reading includes the ticks of earlier
    // gestures.
    long ticks() { return std::count(heard().begin(), heard().end(), name_of(Sfx::carousel_tick)); }
    /// Drags so far and stands still before lifting.
    void pull(double distance) {
        driver().down(0, top);
        step();
        slide(top, top + Vec2(distance, 0));
        // Without this step at rest the lift could count as a fling, and the positions that the
        // tests work out from the distance alone would not hold.
        step();
        driver().up(0);
        step();
    }
};

TEST_F(Carousel, OpensSilentlyOnTheNextStageToPlay) {
    launch_into_menu(*this, 3);
    EXPECT_THAT(events(), ElementsAre(StartsWith("main_menu:{\"enter\"")));
    EXPECT_EQ(ticks(), 0);
    EXPECT_EQ(button(0).position(), Vec2(148, 296));
    EXPECT_EQ(button(3).position(), top);
    EXPECT_EQ(button(7).position(), Vec2(966, 330));
    EXPECT_EQ(button(3).scale.x, 0.8);
    // Progress 3 makes stage 3 the next to play: the stages after it are locked, and the buttons
    // are visible up to four places beyond it, to index 7.
    for (int index = 0; index <= 12; ++index) {
        EXPECT_EQ(button(index).visible, index <= 7);
        EXPECT_EQ(button(index).lock, index > 3);
        EXPECT_EQ(button(index).next_lvl, index == 3);
    }
}

TEST_F(Carousel, FollowsADragSnapsToTheNearestAndStopsAtItsEnds) {
    launch_into_menu(*this, 3);
    pull(-300);
    // A button is 125 units wide in travel, so 300 units are 2.4 buttons: 3 + 2.4 = 5.4, which
    // settles at 5 after ticks for 4 and 5. The 200 units back make 5 - 1.6 = 3.4 and settle at 3.
    EXPECT_NEAR(pos(), 5.4, 1e-6);
    EXPECT_EQ(let_carousel_settle(*this), 5);
    EXPECT_EQ(ticks(), 2);
    pull(200);
    EXPECT_EQ(let_carousel_settle(*this), 3);
    pull(500);
    EXPECT_EQ(pos(), 0);
    // Four pulls of four buttons would lead from 0 to 16; the carousel stops at 12, its last
    // button.
    for (int i = 0; i < 4; ++i) pull(-500);
    EXPECT_EQ(pos(), 12);
    EXPECT_EQ(room(), Room::rm_menu);
}

TEST_F(Carousel, AFlingCoastsOnInItsDirection) {
    launch_into_menu(*this, 6);
    drag(top, top - Vec2(14, 0), 2);
    // The finger itself moved 14 / 125, about 0.11 of a button, so snapping to the nearest would
    // give 6; the fling carries it to 7.
    EXPECT_EQ(let_carousel_settle(*this), 7);
    // 1.6 buttons under the finger, 1.87 of coasting, and the glide to the next whole one.
    drag(top, top + Vec2(200, 0), 2);
    // 7 - 1.6 - 1.87 = 3.53, which lies nearer to 4, but the glide goes on in the direction of the
    // fling and ends at 3.
    EXPECT_EQ(let_carousel_settle(*this), 3);
}

TEST_F(Carousel, AFingerThatHasStrayedIsNoTap) {
    launch_into_menu(*this, 1);
    driver().down(0, top);
    step();
    // The finger strays 13 units and returns to its start, so the distance between press and lift
    // is zero and only the farthest point tells this from a tap. Further down, 11 units still pass
    // as a tap.
    slide(top, top + Vec2(0, 13), 1);
    slide(top + Vec2(0, 13), top, 1);
    driver().up(0);
    step();
    ASSERT_EQ(room(), Room::rm_menu);

    driver().down(0, top);
    step();
    driver().move(0, top - Vec2(60, 0));
    driver().up(0);
    step();
    ASSERT_EQ(room(), Room::rm_menu) << "a flick within one frame";

    drag(top, top + Vec2(0, 11));
    EXPECT_NE(room(), Room::rm_menu);
}

TEST_F(Carousel, ATapOnTheTopStageStartsIt) {
    const struct {
        int progress, stage;
        const char* action;
        Room first_room;
    } cases[] = {{0, 0, "action+0", Room::rm_action_lvl},
                 {3, 3, "action+0", Room::rm_puzzle},
                 {3, 1, "action+1", Room::rm_puzzle}};
    for (const auto& c : cases) {
        launch_into_menu(*this, c.progress);
        start_stage_from_menu(*this, c.stage);
        EXPECT_EQ(room(), c.first_room);
        EXPECT_EQ(game().cur_stage, c.stage);
        EXPECT_EQ(game().intro, c.stage == 0);
        EXPECT_THAT(actions("main_menu"), ElementsAre("enter", c.action));
        EXPECT_EQ(saved("setting.json").number("last_mks"), c.stage);
    }
}

TEST_F(Carousel, ThePlayIconStartsTheStageDownToItsLowerEdge) {
    launch_into_menu(*this, 1);
    const double reach = cached_sprite("spr_btn_game_play").bounds().bottom * button(1).scale.y;
    tap(top + Vec2(0, reach));
    EXPECT_EQ(room(), Room::rm_puzzle);
}

// The storm may start a stage, leave a dialog open or leave the carousel anywhere; after each
// round a stage must still be startable. The fixed seed makes a failing round repeatable.
TEST_F(Carousel, NoStormOfFingersKeepsTheChildFromStartingAStage) {
    launch_into_menu(*this, 5);
    engine::Random storm(7);
    std::array<bool, host::max_fingers> down{};
    for (int round = 0; round < 40; ++round) {
        for (int frame = 0; frame < 60 && room() == Room::rm_menu; ++frame) {
            const int finger = storm.whole(0, host::max_fingers - 1);
            const Vec2 at(storm.real(0, room_width), storm.real(0, 350));
            // A finger that is up can only be pressed; one that is down is lifted or moved. The
            // array mirrors the driver's fingers, so none is moved while up or pressed twice.
            if (!down[finger] || storm.coin()) {
                down[finger] = !down[finger];
                down[finger] ? driver().down(finger, at) : driver().up(finger);
            } else {
                driver().move(finger, at);
            }
            if (storm.whole(0, 40) == 0) driver().key(Key::back);
            step();
        }
        for (int finger = 0; finger < host::max_fingers; ++finger) {
            if (std::exchange(down[finger], false)) driver().up(finger);
        }
        // A start that the storm has already set off gets ten steps to come through. Otherwise the
        // test starts a stage itself, and round % 6 stays within 0 to 5, the stages open at
        // progress 5.
        step(10);
        if (room() == Room::rm_menu) start_stage_from_menu(*this, round % 6);
        ASSERT_NE(room(), Room::rm_menu) << round;
        room_goto_ext(Room::rm_menu, Transition::none);
        step();
    }
}

TEST_F(Carousel, ALockedButtonBringsTheNextStageBack) {
    launch_into_menu(*this, 2);
    // One button back, from 2 to 1, so that the tap on locked button 4 has to move the carousel
    // forward to 2. The second tap comes after it was pulled to its far end.
    pull(125);
    let_carousel_settle(*this);
    tap(button(4).position());
    EXPECT_EQ(let_carousel_settle(*this), 2);
    for (int i = 0; i < 3; ++i) pull(-500);
    tap(top);
    EXPECT_EQ(let_carousel_settle(*this), 2);
    EXPECT_THAT(actions("main_menu"), ElementsAre("enter", "action+2"));
}

TEST_F(Carousel, WithEveryStageDoneTheLastButtonPromisesMore) {
    launch_into(Room::rm_menu, 0, [] {
        game().setting.set("mks", 12);
        game().cooming_soon = true;
    });
    EXPECT_THAT(phrases(), ElementsAre("coming_soon"));
    EXPECT_FALSE(game().cooming_soon);
    EXPECT_EQ(pos(), 0);
    turn_carousel_to(*this, 12);
    look("menu_done");
    tap(top);
    step(6);
    EXPECT_EQ(open_dialog_name(), "cooming_soon");
    EXPECT_EQ(the<btn_close>().position(), Vec2(910, 70));
    EXPECT_THAT(actions("main_menu"), ElementsAre("enter", "coming_soon"));
    look("coming_soon");
}

TEST_F(Carousel, AFingerLostBehindAWindowOrToTheSystemHoldsAndStartsNothing) {
    launch_into_menu(*this, 1);
    const std::function<void()> windows[] = {[&] { push<btnParental>(*this); },
                                             [&] { press(Key::back); }};
    for (const auto& open_window : windows) {
        driver().down(0, top);
        step();
        open_window();
        driver().up(0);
        step();
        ASSERT_EQ(room(), Room::rm_menu);
        EXPECT_FALSE(the<menu_carousel>().md);
        press(Key::back);
        EXPECT_FALSE(world().exists<captcha_dialog>() || world().exists<dlg>());
    }

    // The finger is never lifted after the suspension, so the tap that follows also shows that it
    // is no longer taken as held.
    driver().down(0, top);
    step();
    driver().set_suspended(true);
    step();
    driver().set_suspended(false);
    step();
    ASSERT_EQ(room(), Room::rm_menu);
    tap(top);
    EXPECT_NE(room(), Room::rm_menu);
}

TEST_F(MainMenu, ItsOtherControlsWorkInEveryWindowShape) {
    for (const host::Size window : {host::Size{1280, 720}, {1024, 768}, {1560, 720}}) {
        options.size = window;
        // Both switches start on, so one push of each must leave both off.
        launch_into(Room::rm_menu, 0, [] { game().sound = game().music = true; });
        push<btnMusic>(*this);
        push<btnSound>(*this);
        EXPECT_FALSE(game().sound || game().music);
        push<btnOther>(*this);
        EXPECT_THAT(log(),
                    Contains(std::string("open: ") + build_settings::android_developer_page));
        for (const btn& button : world().all<btn>()) {
            const Box box = *button.box();
            EXPECT_TRUE(view().contains(box.corner()) && view().contains({box.right, box.bottom}));
        }
    }
}

}  // namespace
}  // namespace orbit
