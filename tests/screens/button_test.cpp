/*
 * Presses menu buttons a few frames at a time and checks what lies between the touch and the
 * action: the squash, the click and the deafness of the other buttons. Further tests cover a press
 * whose button disappears, the distances of corner buttons from the edges of the view, and the
 * back key.
 */
#include "frame/sound.h"
#include "frame/view.h"
#include "screens/captcha_dialog.h"
#include "screens/gated_buttons.h"
#include "screens/sound_switches.h"
#include "support/menus.h"

namespace orbit {
namespace {

using PushButton = Play;

TEST_F(PushButton, SquashesAndActsInItsNinthStepWhileTheOthersAreDeaf) {
    launch_into_menu(*this);
    auto& button = the<btnMusic>();
    const double scale = button.scale.x;
    forget();
    // The finger goes down here and the press starts with the next step. The taps that follow, on
    // another button and on this one, fall into the running press and must be lost.
    driver().down(0, button.position());
    step();
    tap(the<btnSound>().position(), 1);
    step();
    EXPECT_NEAR(button.scale.y, 0.95 * scale, 1e-9);
    tap(button.position(), 2);
    step(2);
    // The music is still on one step before the action and off right after it, which pins the
    // action to a single frame.
    EXPECT_TRUE(game().music);
    step();
    EXPECT_FALSE(game().music);
    // The comparison is exact, so the old scale must come back without any rounding error.
    EXPECT_EQ(button.scale, Vec2(scale, scale));

    // Twenty more steps would let a tap that had been queued act after all; the single click shows
    // that none was.
    step(20);
    EXPECT_FALSE(game().music);
    EXPECT_TRUE(game().sound);
    EXPECT_THAT(heard(), ElementsAre(name_of(Sfx::click)));
}

TEST_F(PushButton, OneThatGoesInTheMiddleOfItsPressFreesTheOthers) {
    launch_into_menu(*this);
    push<btnParental>(*this);
    tap(the<capBtn>().position());
    press(Key::back);
    // Twenty steps outlast the nine of a press, so the button that went would have acted by now.
    // The push on btnMusic then proves that the others listen again.
    step(20);
    EXPECT_THAT(actions("parent_corner"), ElementsAre("captcha", "captcha"));
    push<btnMusic>(*this);
    EXPECT_FALSE(game().music);
}

TEST_F(PushButton, CornerButtonsKeepToTheCornersOfEveryView) {
    for (const host::Size size : {host::Size{1280, 720}, {1024, 768}, {1560, 720}}) {
        // The size is set before each launch, and the distances are measured from the edges of the
        // view, so the same numbers must hold for every shape.
        options.size = size;
        launch_into_menu(*this);
        EXPECT_EQ(the<btnParental>().position(), view().corner() + Vec2(66, 64));
        EXPECT_NEAR(view().right - the<lang_menu>().x, 128, 1e-9);
        EXPECT_NEAR(view().bottom - the<btnSound>().y, 51, 1e-9);
    }
}

TEST_F(PushButton, TheBackButtonTakesTheBackKeyAtOnceAndSilently) {
    launch_into(Room::rm_menu_dev, 0);
    step();
    instance_create<btnBack>({66, 64});
    // btnBack leads to room_pre, which therefore has to be set before the key is pressed.
    game().room_pre = Room::rm_parental;
    press(Key::back);
    EXPECT_EQ(room(), Room::rm_parental);
    EXPECT_THAT(heard(), Not(Contains(name_of(Sfx::click))));
}

}  // namespace
}  // namespace orbit
