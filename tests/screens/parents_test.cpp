/*
 * Checks the sum that guards the parents' room and the language menu, and then the switches and
 * store buttons behind it. The gate tests start in the menu, push a guarded button and answer or
 * refuse the question. The ParentsCorner tests launch straight into the parents' room, and the
 * outcome is read from the audio, the driver's log and the saved settings. Both fixture names
 * stand for plain Play, so the two groups differ in name only.
 */
#include <set>

#include "frame/build_settings.h"
#include "frame/sound.h"
#include "screens/btn_close.h"
#include "screens/captcha_dialog.h"
#include "screens/dlg.h"
#include "screens/gated_buttons.h"
#include "screens/sound_switches.h"
#include "screens/store_buttons.h"
#include "support/menus.h"

namespace orbit {
namespace {

using ParentalGate = Play;
using ParentsCorner = Play;

TEST_F(ParentalGate, OpensOnlyForTheRightSum) {
    launch_into_menu(*this);
    const std::pair<std::function<void()>, std::string> refusals[] = {
        {[&] { answer_gate(*this, false); }, "solved_wrong"},
        {[&] { push<btn_close>(*this); }, "close"},
        {[&] {
             tap({20, 300});
         },
         "close"},
        {[&] { press(Key::back); }, "close"},
    };
    for (const auto& [refuse, outcome] : refusals) {
        // The events are compared as a whole list below, so what earlier rounds recorded has to go
        // first.
        forget();
        push<btnParental>(*this);
        // The menu's playable stage button stands here; with the gate open the tap must not reach
        // it, or the room would change.
        tap({512, 222});
        refuse();
        EXPECT_EQ(room(), Room::rm_menu);
        EXPECT_FALSE(world().exists<capBtn>() || world().exists<screen_locker>());
        EXPECT_THAT(events(), ElementsAre(StartsWith(R"(main_menu:{"action_parent_corner")"),
                                          StartsWith(R"(parent_corner:{"captcha":{"enter")"),
                                          StartsWith(R"(parent_corner:{"captcha":{")" + outcome)));
    }

    push<btnParental>(*this);
    answer_gate(*this);
    EXPECT_EQ(room(), Room::rm_parental);
    push<btnBackParental>(*this);
    forget();
    push<lang_menu>(*this);
    answer_gate(*this);
    EXPECT_EQ(room(), Room::rm_langSel);
    EXPECT_THAT(actions("main_menu"), ElementsAre("action_language_menu"));
    EXPECT_THAT(actions("language_menu"), ElementsAre("captcha", "enter"));
}

TEST_F(ParentalGate, AlwaysOffersFourNumbersUpToTenWithTheSumInAnyPlace) {
    launch_into_menu(*this);
    std::set<double> places_of_the_sum;
    // The numbers and their order vary, so the question is asked 200 times. A set drops
    // duplicates, hence a size of 4 also proves the numbers distinct, and its last element is the
    // largest.
    for (int round = 0; round < 200; ++round) {
        captcha(the<btnParental>(), GatedButton::gate_passed);
        std::set<int> answers;
        for (const capBtn& answer : world().all<capBtn>()) {
            answers.insert(answer.num);
            if (answer.num == the<captcha_dialog>().num3) places_of_the_sum.insert(answer.x);
        }
        ASSERT_EQ(answers.size(), 4);
        ASSERT_TRUE(answers.contains(the<captcha_dialog>().num3));
        ASSERT_LE(*answers.rbegin(), 10);
        press(Key::back);
    }
    EXPECT_THAT(places_of_the_sum, ElementsAre(303, 453, 603, 753));
}

TEST_F(ParentsCorner, TheSwitchesRuleTheMusicAndOutlastTheRun) {
    launch_into(Room::rm_parental, 0);
    // Music needs both switches on. With the music switch off, turning sound off and on again must
    // not bring it back, and turning music on must start one copy, not two.
    const auto copies = [] { return audio().sounds_of("menu_snd").size(); };
    push<btnMusic>(*this);
    EXPECT_EQ(copies(), 0);
    push<btnSound>(*this);
    push<btnSound>(*this);
    EXPECT_EQ(copies(), 0);
    push<btnMusic>(*this);
    EXPECT_EQ(copies(), 1);
    push<btnSound>(*this);
    EXPECT_EQ(copies(), 0);

    // The second launch reads what the first one saved: sound was left off, which is frame 0, and
    // music on, which is frame 1.
    launch_into(Room::rm_parental, 0);
    EXPECT_EQ(the<btnSound>().frame, 0);
    EXPECT_EQ(the<btnMusic>().frame, 1);
}

TEST_F(ParentsCorner, TheStoreButtonsOpenTheirPagesOrSayThatThereIsNoNetwork) {
    using namespace build_settings;
    const std::string open = "open: ";
    for (const auto system : {host::System::android, host::System::ios}) {
        options.system = system;
        // The stored 0 lets the test tell a refused push from a successful one: offline it must
        // stay 0, and the push with a network must turn it into 1.
        launch_into(Room::rm_parental, 0, [] { game().setting.store("rate", 0); });
        driver().set_offline(true);
        for (btn* button : std::initializer_list<btn*>{&the<rate_it>(), &the<btnOther>()}) {
            push(*this, button);
            EXPECT_EQ(open_dialog_name(), "no_inet");
            press(Key::back);
        }
        EXPECT_THAT(log(), Not(Contains(StartsWith(open))));
        EXPECT_EQ(saved("setting.json").number("rate"), 0);

        driver().set_offline(false);
        push<btnOther>(*this);
        EXPECT_EQ(log().back(), open + (system == host::System::ios ? ios_developer_page
                                                                    : android_developer_page));
        push<rate_it>(*this);
        EXPECT_EQ(log().back(), open + android_app_link + package_id);
        EXPECT_EQ(saved("setting.json").number("rate"), 1);
    }
}

}  // namespace
}  // namespace orbit
