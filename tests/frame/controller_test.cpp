/*
 * Checks when the main menu speaks its greeting and where the page-up key leads from the last
 * stage, by moving between bare rooms.
 */
#include "frame/bare_rooms.h"
#include "support/menus.h"

namespace orbit {
namespace {

using enum Room;
using testing::AnyOf;

struct Controller : BareRooms {};

TEST_F(Controller, TheMenuGreetsOnItsFirstEntryAndAfterALanguageWasChosenOnly) {
    launch_bare();
    game().run_count = 3;
    for (const Room away : {rm_puzzle, rm_parental, rm_start}) {
        go(away);
        go(rm_menu);
    }
    step(seconds(3));
    EXPECT_THAT(phrases(), IsEmpty());
    EXPECT_EQ(open_dialog_name(), "");

    game().hello = true;
    // The greeting is used up by the first return to the menu, so the second visit adds no phrase.
    go(rm_langSel);
    go(rm_menu);
    go(rm_gas);
    go(rm_menu);
    step(seconds(3));
    EXPECT_THAT(phrases(), ElementsAre(AnyOf("hello", "gc_hi_long_time_ago")));
}

TEST_F(Controller, PageUpOnTheLastStageLeadsToTheMenu) {
    options.system = host::System::windows;
    launch_bare();
    // Stages count from 0, so this is the twelfth.
    game().cur_stage = 11;
    go(rm_wash);
    press(Key::page_up);
    EXPECT_LT(step_until_room(rm_menu), seconds(2));
}

}  // namespace
}  // namespace orbit
