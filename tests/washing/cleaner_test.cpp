/*
 * Tests the vacuum-cleaning room from entry to the change of room. A fixture enters as a first or
 * a later visit, and the tests then drag the nozzle, wait for the helping hand or let the solver
 * finish, and compare crumbs left, sounds, phrases and reported actions. The room starts with 70
 * crumbs, on which the counts below rest. Waits are measured in frames.
 */
#include "washing/cleaner.h"

#include "frame/sound.h"
#include "frame/view.h"
#include "support/pausing.h"
#include "support/solve_washing.h"
#include "washing/cleaner_controller.h"
#include "washing/cleaner_help.h"
#include "washing/crumb.h"
#include "washing/hanging_hose.h"

namespace orbit {
namespace {

constexpr Vec2 among_crumbs{500, 400};

class Vacuum : public Play {
protected:
    void enter(bool first_visit) {
        // The setting is the opposite of `first_visit`: 0 means the tutorial is still to come, 1
        // that it has been done.
        launch_into(Room::rm_cleaner, 10,
                    [=] { game().setting.set("tutor_cleaner", !first_visit); });
    }
    Lines sent() { return actions("level_11_vacuum_cleaning"); }
    int wait_for_hand(bool there) {
        // The result is the number of frames waited, which the hint tests compare with the
        // expected delay.
        return step_until([=] { return world().exists<cleaner_help>() == there; });
    }
    /// The finger stays down.
    void take_nozzle_to(Vec2 to) {
        const Vec2 from = the<cleaner>().position();
        driver().down(0, from);
        step();
        slide(from, to);
    }
    static int crumbs() { return world().count<crumb>(); }
};

TEST_F(Vacuum, EveryCrumbIsInReachOnEitherVisitInEveryWindowShape) {
    for (const host::Size size : {host::Size{1280, 720}, {1024, 768}, {1560, 720}}) {
        for (const bool first_visit : {true, false}) {
            SCOPED_TRACE(to_text(size.width) + (first_visit ? " first" : " later"));
            options.size = size;
            enter(first_visit);
            // Four more crumbs mark the corners of the area the nozzle has to reach, which makes
            // 74 with the room's own 70.
            for (const Vec2 corner : {Vec2(220, 100), {760, 100}, {220, 480}, {760, 480}}) {
                instance_create<crumb>(corner);
            }
            solve_cleaner(*this);
            EXPECT_EQ(std::count(heard().begin(), heard().end(), "crumb_sucked"), 74);
            EXPECT_FALSE(is_playing(Sfx::vacuum_hum));
            step_until_room(Room::rm_puzzle);
        }
    }
}

TEST_F(Vacuum, FirstVisitWaitsForADemonstrationThatReallySucks) {
    enter(true);
    instance_create<crumb>({700, 210});
    drag(the<cleaner>().position(), among_crumbs);
    // The extra crumb makes 71, and all are still there: a drag before the demonstration takes
    // none.
    EXPECT_EQ(crumbs(), 71);

    wait_for_hand(true);
    drag(the<cleaner>().position(), among_crumbs);
    EXPECT_THAT(sent(), ElementsAre("enter")) << "presses are ignored until the hand has gone";
    wait_for_hand(false);
    EXPECT_LT(crumbs(), 71);
    EXPECT_FALSE(is_playing(Sfx::vacuum_hum));
    // The tutorial is saved as done as soon as the demonstration ends, before the child has
    // cleaned anything.
    EXPECT_EQ(saved("setting.json").number("tutor_cleaner"), 1);

    solve_cleaner(*this);
    EXPECT_THAT(sent(), ElementsAre("enter", "tutorial_action", "start_cleaning",
                                    "after_tutorial_success", "exit"));
    EXPECT_THAT(phrases(), ElementsAre("ph_lets_wash_iss_11", "ph_help_crumbs",
                                       testing::AnyOf("gc_inspiration_1", "gc_inspiration_10")));
}

TEST_F(Vacuum, LaterHintsSuckNothingAndWaitWhileTheNozzleIsHeld) {
    enter(false);
    for (int hint = 0; hint < 2; ++hint) {
        EXPECT_NEAR(wait_for_hand(true), seconds(8), 1);
        wait_for_hand(false);
        // The nozzle has to return to its starting x after each hint, or repeated hints would add
        // up.
        EXPECT_EQ(the<cleaner>().x, 900) << "hints must not walk it out of view";
    }
    EXPECT_EQ(crumbs(), 70);
    EXPECT_THAT(sent(), ElementsAre("enter", "first_entrance_hint"));

    take_nozzle_to(among_crumbs);
    forget();
    step(400);
    EXPECT_THAT(phrases(), IsEmpty());
    driver().up(0);
    // Letting go starts the wait afresh, so the full eight seconds pass again, however long the
    // nozzle was held.
    EXPECT_NEAR(wait_for_hand(true), seconds(8), 1);
    EXPECT_NEAR(glm::distance(the<cleaner>().position(), Vec2(900, 313)), 0, 10);
}

TEST_F(Vacuum, TheHintHandLiesOverTheHose) {
    enter(false);
    wait_for_hand(true);
    step(15);
    const auto render = [](const std::function<void(Canvas&)>& draw) {
        Canvas canvas(view(), 0.5);
        draw(canvas);
        return runtime().graphics.render(canvas).rgba;
    };
    const auto everything = [](Canvas& canvas) { world().draw(canvas); };
    const auto hand = render([](Canvas& canvas) {
        the<cleaner_help>().draw(canvas);
        the<cleaner_help>().draw_end(canvas);
    });
    const auto hose = render([](Canvas& canvas) { the<hose_cleaner>().draw_curve(canvas); });
    // Both pictures are drawn without a step in between, so they can differ only by the hose.
    const auto with_hose = render(everything);
    the<hose_cleaner>().visible = false;
    const auto without_hose = render(everything);

    int crossings = 0;
    int showing_through = 0;
    // Pixels are four bytes with opacity last: index 3 belongs to colours 0 to 2, index 7 to
    // colours 4 to 6. Places where the hand is not fully opaque are skipped, since the hose may
    // rightly show through there.
    for (std::size_t alpha = 3; alpha < hand.size(); alpha += 4) {
        if (hand[alpha] < 255 || hose[alpha] == 0) continue;
        ++crossings;
        for (std::size_t colour = alpha - 3; colour < alpha; ++colour) {
            showing_through += with_hose[colour] != without_hose[colour];
        }
    }
    // Without a crossing the next check would pass with nothing compared.
    ASSERT_GT(crossings, 0) << "the hose runs under the hand";
    EXPECT_EQ(showing_through, 0);
}

TEST_F(Vacuum, ACrumbTakenBeforeItJigglesStillFliesStraightIn) {
    enter(false);
    take_nozzle_to(among_crumbs);
    // The two crumbs lie just inside and just outside a reach of 150, so one must go and the other
    // stay.
    const Ref<crumb> early = instance_create<crumb>(the<cleaner>().mouth() + Vec2(149, 0));
    const Ref<crumb> far = instance_create<crumb>(the<cleaner>().mouth() + Vec2(151, 0));
    // The timer runs out within the four frames stepped below, while the crumb is already on its
    // way, and must not keep it from arriving.
    early.get()->timer[0].start(2);
    step(4);
    EXPECT_FALSE(early);
    EXPECT_TRUE(far);
}

TEST_F(Vacuum, TheHumEndsWithTheHoldWhateverEndsThat) {
    enter(false);
    take_nozzle_to(among_crumbs);
    // A second finger on the nozzle must not start a second hum.
    driver().down(1, among_crumbs);
    step(10);
    EXPECT_EQ(audio().sounds_of("vacuum_hum").size(), 1U);
    const int left = crumbs();
    open_pause(*this);
    // Both fingers are lifted while the pause is open, so the room has to notice on its return
    // that nothing holds the nozzle any more.
    driver().up(0);
    driver().up(1);
    pause_and_continue(*this);
    step(30);
    EXPECT_FALSE(is_playing(Sfx::vacuum_hum));
    EXPECT_EQ(crumbs(), left);

    take_nozzle_to(among_crumbs);
    EXPECT_TRUE(is_playing(Sfx::vacuum_hum));
    pause_and_go_home(*this);
    EXPECT_FALSE(is_playing(Sfx::vacuum_hum));
}

TEST_F(Vacuum, SpaceBringsTheTutorialBackWithoutSavingThat) {
    launch_into(Room::rm_cleaner, 10, [] { game().setting.store("tutor_cleaner", 1); });
    press(Key::space);
    // The key resets the tutorial in memory only; the file must keep the 1 stored before.
    EXPECT_FALSE(cleaner_tutorial_done());
    EXPECT_EQ(saved("setting.json").number("tutor_cleaner"), 1);
    solve_cleaner(*this);
}

TEST_F(Vacuum, GoesOnToAQueuedRoomWithoutALateHint) {
    enter(false);
    game().minigame_pos = {Room::rm_canister};
    step(230);
    // Clearing the crumbs late in the wait for a hint leaves the hint a chance to come during the
    // 41 frames before the room changes. It must not.
    world().destroy_all<crumb>();
    EXPECT_EQ(step_until_room(Room::rm_canister), 41);
    EXPECT_THAT(phrases(), Not(Contains("ph_help_crumbs")));
}

}  // namespace
}  // namespace orbit
