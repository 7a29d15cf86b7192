/*
 * Finds the developer menu's buttons by their captions, taps them and checks which room opens. The
 * menu exists in the runs that set options.system to windows before the launch, and a run that
 * leaves it alone must have no such button. A stage is chosen first and a game second, since the
 * game opens with the data of the chosen stage.
 */
#include "screens/dev_menu.h"

#include "frame/swap_room.h"
#include "support/menus.h"

namespace orbit {
namespace {

class DeveloperMenu : public Play {
protected:
    void choose(const std::string& caption) {
        const btn_dev* button =
            world().first<btn_dev>([&](const btn_dev& each) { return each.text == caption; });
        // A failed ASSERT leaves this helper alone; the calling test carries on with its next
        // line.
        ASSERT_TRUE(button) << caption;
        tap(button->position());
        // The steps give the button time to act and the room time to open before the next caption
        // is looked up.
        step(6);
    }
};

TEST_F(DeveloperMenu, IsNotThereInAPlayersRun) {
    // Even rm_menu_dev itself must come up without its buttons.
    for (const Room where : {Room::rm_menu, Room::rm_menu_dev}) {
        launch_into(where, 0);
        EXPECT_FALSE(world().exists<btn_dev>());
    }
}

TEST_F(DeveloperMenu, OpensARoomForTheChosenStageOrComesBackWhenItHasNoData) {
    options.system = host::System::windows;
    launch_into_menu(*this);
    choose("dev_menu");
    EXPECT_EQ(world().count<btn_dev>(), 23);
    choose("stage: 10");
    for (const std::string game : {"gas", "wash", "photos", "rocket control"}) {
        // The log is emptied for each game, so the message found below belongs to this one and not
        // to the game before.
        forget();
        choose(game);
        EXPECT_EQ(room(), Room::rm_menu_dev);
        EXPECT_THAT(log(), Contains(testing::EndsWith("has no data for stage 10")));
    }
    choose("Outro");
    EXPECT_TRUE(game().outro);
    choose("cleaner");
    EXPECT_EQ(room(), Room::rm_cleaner);
    // A game opened from here has nothing queued behind it.
    EXPECT_THAT(game().minigame_pos, IsEmpty());
}

TEST_F(DeveloperMenu, EveryRoomOpensForEveryStage) {
    options.system = host::System::windows;
    launch_into(Room::rm_menu_dev, 0);
    // Twelve stages and nine games make 108 openings. A pair without data, such as gas in stage
    // 10, stays in the menu, and the rest of the loop works for it just the same.
    for (int stage = 0; stage < 12; ++stage) {
        choose("stage: " + to_text(stage));
        for (const char* game : {"action", "puzzle", "gas", "wash", "canister", "rocket control",
                                 "photos", "cleaner", "Parad"}) {
            SCOPED_TRACE(game + to_text(stage));
            choose(game);
            // Three steps let the room run its first frames, where a stage it cannot handle would
            // show.
            step(3);
            forget();
            // Without a transition the menu is back after a single step, ready for the next
            // caption.
            room_goto_ext(Room::rm_menu_dev, Transition::none);
            step();
        }
    }
}

}  // namespace
}  // namespace orbit
