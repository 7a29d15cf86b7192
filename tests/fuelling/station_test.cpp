/*
 * Plays the fuel station, where one of three coloured guns fits the vehicle's cap and four strokes
 * of the pump then fill it and send it off. The right gun dropped near the filler becomes busy,
 * the pump comes up and takes taps once it is ready, and after the last stroke it goes and the
 * vehicle leaves for the next room. Station holds the steps that the tests share, and EveryVehicle
 * repeats its tests for each row of a table of stages. Results are read from the objects in the
 * world and from the recorded actions, phrases and sounds.
 */
#include "frame/sprites.h"
#include "frame/swap_room.h"
#include "frame/view.h"
#include "fuelling/editing_aids.h"
#include "fuelling/fuel_tables.h"
#include "fuelling/g3_control.h"
#include "fuelling/g3_machine.h"
#include "fuelling/g3_pump.h"
#include "fuelling/g3_tutorial.h"
#include "support/pausing.h"
#include "support/solve_fuelling.h"

namespace orbit {
namespace {

using testing::AnyOf;
using testing::MatchesRegex;

class Station : public Play {
public:
    void visit(int stage) { launch_into(Room::rm_gas, stage, tutorials_done); }
    // Changes the room within the running game, so the count of visits carries on, whereas visit
    // launches the game anew. The new room's objects are there after the step.
    void visit_again(int stage) {
        game().cur_stage = stage;
        room_goto_ext(Room::rm_gas, Transition::none);
        step();
    }

    // There has to be a gun that does not fit, as the pointer found is followed unchecked. Later
    // calls look again, so they suit a room entered afresh.
    static g3_gun& wrong_gun() {
        return *world().first<g3_gun>([](const g3_gun& gun) { return !gun.is_right(); });
    }
    static Lines gun_colours() {
        Lines names;
        for (const g3_gun& gun : world().all<g3_gun>()) names.push_back(gun.gun_colour_name);
        return names;
    }
    // Returns the frames waited. A hand that is still there ends the wait at once, so callers that
    // measure a hint first let the last hand go.
    int wait_for_hand() {
        return step_until([] { return world().exists<g2_hand>(); });
    }
    // act alone is not enough: it is set while the pump is still busy and taps do nothing.
    void wait_for_pump() {
        step_until([] { return the<g3_pump>().act && !the<g3_pump>().busy; });
    }
    void tap_pump() { tap(the<g3_pump>().box()->centre()); }
    // The right gun's hint timer starts when the greeting is over, which makes this the moment to
    // measure hints from.
    void wait_for_greeting() {
        step_until([] { return right_gun()->timer[g3_gun::hint].running(); });
    }
};

// What one stage should show: guns lists the colours in the order of the world's guns, and
// greeting is the middle of a phrase's name, so "_r1" stands for ph_lets_fuel_r1_1 or
// ph_lets_fuel_r1_2.
struct Visit {
    int stage;
    std::string colour;
    std::string greeting;
    std::string departure_sound;
    Lines guns;
};

class EveryVehicle : public Station, public testing::WithParamInterface<Visit> {
public:
    const Visit& expected = GetParam();
    // Stages count from 0 but the names from 1, so stage 5 gives level_6_fuel_station. It reads
    // expected, which must stay declared before it.
    const std::string short_name = "level_" + to_text(expected.stage + 1) + "_fuel_station";

    void see(const std::string& moment) {
        look("station_" + to_text(expected.stage) + "_" + moment);
    }
};

// Each row runs the TEST_P cases once, under a name such as stage_5.
INSTANTIATE_TEST_SUITE_P(
    Station, EveryVehicle,
    testing::Values(
        Visit{0, "yellow", "1", "g1_concrete_mixer_engine_start", {"green", "yellow", "purple"}},
        Visit{1, "green", "2", "g2_truck_crane_engine_start", {"blue", "green", "yellow"}},
        Visit{2, "red", "4", "g4_truck_blue_engine_start", {"yellow", "red", "blue"}},
        Visit{3, "blue", "_r1", "r1_rocket_proton_fuel_out", {"blue", "pink", "green"}},
        Visit{5, "pink", "6", "g6_huge_truck_engine_start", {"pink", "blue", "green"}},
        Visit{6, "red", "_r2", "r2_rocket_shuttle_fuel_out", {"yellow", "red", "blue"}},
        Visit{8, "purple", "8", "g8_transfer_engine_start", {"purple", "green", "red"}}),
    [](const auto& row) { return "stage_" + to_text(row.param.stage); });

TEST_P(EveryVehicle, IsFuelledByTouchAndLeavesTheView) {
    options.size = {1440, 575};
    visit(expected.stage);
    EXPECT_EQ(gun_colours(), expected.guns);
    EXPECT_EQ(the<g3_cap>().costume.skin, expected.colour);
    step(40);
    see("waiting");

    // As the hint shows it, and as a small child does it: the finger goes to the cap.
    drag(right_gun()->position(), the<g3_cap>().position());
    wait_for_pump();
    for (int stroke = 0; stroke < 4; ++stroke) {
        tap_pump();
        step(25);
        if (stroke == 1) see("pumping");
    }
    const auto& vehicle = the<g3_machine>();
    // The departure sound marks the start of the leaving, by which time the pump must be gone and
    // the gun back home.
    step_until([&] { return vehicle.out_snd.playing(); });
    EXPECT_FALSE(world().exists<g3_pump>());
    EXPECT_EQ(the<empty>().alpha, 0);
    EXPECT_EQ(right_gun()->position(), right_gun()->start_position);
    step_until([&] { return vehicle.frame >= vehicle.animation_length() / 2; });
    see("departing");
    // Two frames before its end the animation has all but finished, and the vehicle still exists
    // to be measured.
    step_until([&] { return vehicle.frame >= vehicle.animation_length() - 2; });
    see("gone");
    // A rocket leaves its launch table behind.
    EXPECT_TRUE(game().is_rocket_fuel || vehicle.box()->left > view().right);

    step_until_room(Room::rm_action_lvl, 2);
    EXPECT_THAT(actions(short_name), ElementsAre("enter", "exit"));
    // The number before the colour is 1 here, after tutorials_done. It is 0 on a first visit with
    // its tutorial, and 2 when the same colour comes a second time.
    EXPECT_THAT(actions(short_name + "_1_" + expected.colour),
                ElementsAre("enter", "hose_insert_success", "pump_tap+1", "pump_tap+2",
                            "pump_tap+3", "pump_tap+4", "exit"));
    EXPECT_THAT(phrases().at(0), MatchesRegex("ph_lets_fuel" + expected.greeting + "_[12]"));
    EXPECT_THAT(phrases().at(1), AnyOf("gc_inspiration_1", "gc_inspiration_10"));
    EXPECT_THAT(heard(), Contains(expected.departure_sound));
    EXPECT_FALSE(audio().is_playing(expected.departure_sound));
}

TEST_P(EveryVehicle, HasItsFirstMovesMadeByTheHandOnTheFirstVisit) {
    options.size = {1024, 768};
    launch_into(Room::rm_gas, expected.stage);
    // The hand has carried the gun to the filler once it is busy and off its path.
    step_until([] { return right_gun()->busy && !right_gun()->on_path(); });
    EXPECT_EQ(the<g2_hand>().position(), right_gun()->position());
    see("tutorial");
    step_until([] { return !game().first_tutor; });
    EXPECT_EQ(saved("setting.json").number("tutor_gas"), 1);
    // The hand's own stroke has raised f_max to a quarter, so three taps are left for the child:
    // 0.25 + 3 x 0.25 = 1.
    EXPECT_EQ(the<g3_station>().f_max, 0.25);
    EXPECT_THAT(phrases(),
                ElementsAre(StartsWith("ph_lets_fuel"), "ph_light_tutor_2_start_2_refueling",
                            StartsWith("ph_lets_fuel_pump_")));

    solve_fuel_station(*this);
    see("sliding_out");
    EXPECT_THAT(
        actions(short_name + "_0_" + expected.colour),
        ElementsAre("enter", "tutorial_action_1", "tutorial_action_2", "after_tutorial_success_2",
                    "pump_tap+1", "pump_tap+2", "pump_tap+3", "exit"));
}

TEST_P(EveryVehicle, TakesItsGunHoweverAChildHoldsAndAimsIt) {
    struct Try {
        const char* held_by;
        /// As fractions of the gun's width and height.
        Vec2 hold;
        /// How far from the cap's middle the finger may be lifted, to any side.
        double spare;
    };
    visit(expected.stage);
    for (const Try& attempt :
         {Try{"middle", {0.5, 0.5}, 40}, Try{"spout", {0.12, 0.6}, 20}, Try{"top", {0.5, 0.15}, 20},
          Try{"guard", {0.65, 0.85}, 20}, Try{"handle", {0.78, 0.3}, 15}}) {
        // A gun that has been taken stays in, so the next hold needs a fresh room.
        visit_again(expected.stage);
        const g3_gun& gun = *right_gun();
        // The fractions count from the top left corner: on a gun 200 wide, 0.12 takes hold 24 from
        // its left edge.
        const Vec2 hold = gun.extent().corner() + gun.extent().size() * attempt.hold;
        const Vec2 cap = the<g3_cap>().position();
        // With the finger on the cap, the nozzle misses the filler by this vector before it is
        // normalised. Going on in the same direction makes the miss as large as it can get: a miss
        // of (3, 4) gives (0.6, 0.8), and 20 more makes it 25 long. The miss must not be zero,
        // since it would then have no direction.
        const Vec2 worst_way =
            glm::normalize(cap + gun.nozzle() - hold - the<g3_machine>().filler());
        drag(hold, cap + worst_way * attempt.spare, 2);
        EXPECT_TRUE(gun.busy) << attempt.held_by;
    }
}

TEST_F(Station, MissedDropsAreReportedAndTheGunGoesHome) {
    visit(0);
    wait_for_greeting();
    forget();
    // A tap that does not move the gun is no missed drop, so the events below do not mention it.
    tap(right_gun()->position());
    step();
    // The wrong gun at the very filler is logged with +1, and the right one dropped 60 above it
    // with +0. The two drops together bring a single phrase.
    drop_at_filler(*this, wrong_gun());
    step(3);
    drop_at_filler(*this, *right_gun(), {0, -60});
    EXPECT_THAT(
        events(),
        ElementsAre(R"(level_1_fuel_station_1_yellow:{"hose_insert_fail+1":{"1":"green"}})",
                    R"(level_1_fuel_station_1_yellow:{"hose_insert_fail+0":{"1":"yellow"}})"));
    EXPECT_THAT(phrases(), ElementsAre(MatchesRegex("ph_refueling_mistake_[123]")));

    EXPECT_NEAR(wait_for_hand(), seconds(7), 1);
    for (const g3_gun& gun : world().all<g3_gun>()) EXPECT_EQ(gun.position(), gun.start_position);
    // One nearer than the drop that failed: 59 is in reach and 60 is not. The hand that was
    // showing the way goes as the gun is taken.
    drop_at_filler(*this, *right_gun(), {0, -59});
    EXPECT_TRUE(right_gun()->busy);
    EXPECT_FALSE(world().exists<g2_hand>());
}

TEST_F(Station, OnlyTheRightGunBringsUpThePointerAndAHeldGunStaysInReach) {
    visit(2);
    // The banner has to be up first, because its height sets the upper limit checked below.
    step_until([] { return get_banner_size().y > 0; });
    for (g3_gun* gun : {&wrong_gun(), right_gun()}) {
        driver().down(0, gun->position());
        step();
        slide(gun->position(), {600, 300}, 12);
        look("station_held");
        EXPECT_EQ(the<g3_pointer>().visible && the<g3_pointer>().alpha == 1, gun->is_right());
        // The finger goes almost into the corner, but the gun's whole extent has to stay in the
        // view, so its edges stop at the view's.
        slide({600, 300}, {1020, 572}, 2);
        EXPECT_NEAR(gun->extent().right, view().right, 2);
        EXPECT_NEAR(gun->extent().bottom, view().bottom, 2);
        slide({1020, 572}, {5, 5}, 2);
        EXPECT_NEAR(gun->extent().top, view().top + get_banner_size().y, 2);
        driver().up(0);
        step(5);
        EXPECT_FALSE(the<g3_pointer>().visible);
    }
}

TEST_F(Station, HintsRepeatAndTheFirstOneEverIsReported) {
    visit(1);
    wait_for_greeting();
    forget();
    EXPECT_EQ(wait_for_hand(), seconds(8));
    EXPECT_EQ(the<g2_hand>().position(), right_gun()->position());
    step(30);
    EXPECT_EQ(the<g2_hand>().position(), the<g3_machine>().filler());
    // This hint moves the hand alone; the gun is not carried along.
    EXPECT_EQ(right_gun()->position(), right_gun()->start_position);
    step(30);
    // Hints follow each other nine seconds from start to start, and the two steps of 30 since the
    // last hand have used up 60 frames of that.
    EXPECT_EQ(wait_for_hand(), seconds(9) - 60);

    drop_at_filler(*this, *right_gun());
    step_until([] { return the<g3_pump>().act; });
    EXPECT_EQ(wait_for_hand(), seconds(8));
    step(25);
    look("station_pump_hint");
    EXPECT_TRUE(the<g3_pump>().is_under(the<g2_hand>().position()));
    step(40);
    // The hand's press at the pump was only shown: f_max would have risen had it counted.
    EXPECT_EQ(the<g3_station>().f_max, 0);
    const auto gun_hint = MatchesRegex("ph_light_help_[12]_refueling_2");
    EXPECT_THAT(phrases(), ElementsAre(gun_hint, gun_hint, StartsWith("ph_lets_fuel_pump_")));
    // The hand came twice for the gun, yet first_entrance_hint is recorded once.
    EXPECT_THAT(actions("level_2_fuel_station_1_green"),
                ElementsAre("first_entrance_hint", "hose_insert_success"));
    EXPECT_EQ(saved("metrica.json").number("first_entrance_hint_fuel"), 0);
}

TEST_F(Station, ThePumpsFirstHintComesSoonerOnTheFirstStageAndOnTheFirstVisit) {
    struct Case {
        int stage;
        bool first_visit;
        int frames;
    };
    for (const Case& wait :
         {Case{0, false, 60}, Case{1, false, int(seconds(8))}, Case{1, true, int(seconds(3.5))}}) {
        // An empty function leaves the tutorials undone, which makes it a first visit.
        launch_into(Room::rm_gas, wait.stage,
                    wait.first_visit ? std::function<void()>() : tutorials_done);
        step_until([] { return right_gun()->timer[g3_gun::hint].running() || game().first_tutor; });
        // On a first visit the hand puts the gun in, so the test must not do it as well.
        if (!game().first_tutor) drop_at_filler(*this, *right_gun());
        step_until([] { return the<g3_pump>().act; });
        // The first visit's carrying hand is still there for a few frames.
        const int waited = step_until([] { return !world().exists<g2_hand>(); });
        // Both waits are added, since the time runs from the pump's act and not from the going of
        // the first hand.
        EXPECT_NEAR(waited + wait_for_hand(), wait.frames, 1) << wait.stage << wait.first_visit;
    }
}

TEST_F(Station, ThePumpTakesOnlyTheTapsThatItIsReadyFor) {
    visit(0);
    const Vec2 foot = the<g3_pump>().position() - Vec2(0, 20);
    // Gives a pointer to the hose that flows, or null, so it serves both as a yes or no and for
    // reaching the hose.
    const auto flowing = [] { return world().first<g3_hose>([](auto& hose) { return hose.act; }); };
    tap(foot);
    drop_at_filler(*this, *right_gun());
    // Eleven early taps are lost: act is set by the end of them, but no stroke is heard and no
    // hose flows.
    for (int i = 0; i < 11; ++i) tap(foot);
    EXPECT_TRUE(the<g3_pump>().act);
    EXPECT_THAT(heard(), Not(Contains("gc_fuel_pump_action")));
    EXPECT_FALSE(flowing());

    wait_for_pump();
    for (int i = 0; i < 3; ++i) tap_pump();
    step(30);
    // Three taps came at once, but after 30 frames fill has risen by one stroke's quarter only, as
    // the gauge trails the taps.
    EXPECT_EQ(the<g3_station>().fill, 0.25);
    EXPECT_EQ(flowing()->target.get(), right_gun());
    EXPECT_GT(flowing()->sh, 1);

    // Quick taps run ahead of the gauge; they count, but it is full only once.
    while (world().exists<g3_pump>()) tap(foot);
    solve_fuel_station(*this);
    // A fifth tap is still counted though four fill the tank, and the single exit below shows that
    // the vehicle left once.
    EXPECT_THAT(actions("level_1_fuel_station_1_yellow"), Contains("pump_tap+5"));
    EXPECT_THAT(actions("level_1_fuel_station"), ElementsAre("enter", "exit"));
}

TEST_F(Station, AColoursArrangementsAlternateButARestartKeepsIt) {
    const Lines first{"yellow", "red", "blue"};
    const Lines second{"blue", "yellow", "red"};
    visit(2);
    pause_and_replay(*this);
    step(15);
    pause_and_continue(*this);
    EXPECT_EQ(gun_colours(), first);
    // After this key first_tutor is set again, and the guns have still not changed places.
    press(Key::space);
    EXPECT_TRUE(game().first_tutor);
    EXPECT_EQ(gun_colours(), first);

    solve_fuel_station(*this);
    // Stage 6 needs red as stage 2 does, so the arrangement moves on with the colour and not with
    // the stage.
    visit_again(6);
    EXPECT_EQ(gun_colours(), second);
    EXPECT_THAT(actions("level_7_fuel_station_2_red"), ElementsAre("enter"));
    step(30);
    pause_and_go_home(*this);
    step_until_room(Room::rm_menu);
    visit_again(2);
    // The second red visit was left through the pause menu without being finished, and it has
    // still used up its turn.
    EXPECT_EQ(gun_colours(), first);
}

TEST_F(Station, APauseAtAnyMomentLeavesTheFirstVisitPlayable) {
    launch_into(Room::rm_gas, 3);
    driver().down(1, wrong_gun().position());
    step();
    slide(wrong_gun().position(), {600, 200}, 3, 1);
    open_pause(*this);
    // The finger is lifted while the pause is open, so the gun has to find out afterwards that
    // nobody holds it.
    driver().up(1);
    pause_and_continue(*this);
    step(3);
    EXPECT_EQ(wrong_gun().position(), wrong_gun().start_position);

    // The condition does the playing: every time it is asked it pauses and continues, then taps
    // the pump if the tutorial is over.
    step_until([&] {
        pause_and_continue(*this);
        const g3_pump* pump = world().first<g3_pump>();
        if (pump && !game().first_tutor) tap_pump();
        return world().first<g3_machine>([](auto& rocket) { return rocket.out_snd.playing(); });
    });
    pause_and_continue(*this);
    // The departure sound has to go on after a pause instead of staying silent.
    EXPECT_TRUE(the<g3_machine>().out_snd.playing());
    step_until_room(Room::rm_action_lvl);
}

TEST_F(Station, AWrongGunHeldThroughTheTutorialIsDroppedWhenThePumpComes) {
    launch_into(Room::rm_gas, 0);
    g3_gun& gun = wrong_gun();
    step_until([] { return right_gun()->busy; });
    driver().down(0, gun.position());
    step();
    slide(gun.position(), {600, 150}, 3);
    // Taking any gun, even a wrong one, sends the tutorial's hand away.
    EXPECT_FALSE(world().exists<g2_hand>());
    wait_for_pump();
    // The finger is still down here, so it is the pump's coming that sends the gun home and not
    // the lifting.
    EXPECT_EQ(gun.position(), gun.start_position);
    driver().up(0);
    solve_fuel_station(*this);
}

TEST_F(Station, TheTutorialsHandDoesNotPutInAGunThatTheChildHasPutIn) {
    launch_into(Room::rm_gas, 0);
    const Vec2 home = right_gun()->position();
    driver().down(0, home);
    wait_for_hand();
    // Moving the finger by filler less nozzle brings the nozzle exactly onto the filler, wherever
    // the gun is held.
    slide(home, home + the<g3_machine>().filler() - right_gun()->nozzle(), 3);
    driver().up(0);
    step(30);
    // tutorial_action_2 is missing because the hand found the gun already put in.
    EXPECT_THAT(actions("level_1_fuel_station_0_yellow"),
                ElementsAre("enter", "tutorial_action_1"));
    solve_fuel_station(*this);
}

TEST_F(Station, AGunCaughtOnItsWayHomeDoesNotLockTheOthers) {
    visit(0);
    const g3_gun& gun = wrong_gun();
    drag(gun.position(), {gun.x, 570}, 2);
    ASSERT_TRUE(gun.on_path());
    // The tap catches the gun in flight. If that left the guns locked, the game below could not be
    // solved.
    tap(gun.position(), 1);
    solve_fuel_station(*this);
}

TEST_F(Station, PlaysWithoutItsPicturesAndPhrases) {
    // The last entry is the beginning of a name and not a folder: it takes in the ph_lets and
    // ph_light phrases.
    remove_assets({"minigames/g3_fueling", "garage", "builtin/g3_hose", "sound/en/ph_l"});
    launch_into(Room::rm_gas, 0);
    solve_fuel_station(*this);
    EXPECT_EQ(room(), Room::rm_action_lvl);
}

TEST_F(Station, LeavesOnlyOnceWhenNoRoomFollows) {
    visit(0);
    // With no room left to go to, the station leads to rm_puzzle, and its exit must still be
    // recorded once.
    game().minigame_pos.clear();
    solve_fuel_station(*this);
    step_until_room(Room::rm_puzzle);
    EXPECT_THAT(actions("level_1_fuel_station"), ElementsAre("enter", "exit"));
}

TEST_F(Station, ADesktopRunHasTheEditingAids) {
    visit(0);
    EXPECT_FALSE(world().exists<g3_pointer_dev>());
    // The system is read at a launch, hence the second visit.
    options.system = host::System::windows;
    visit(0);
    const auto& editor = the<g3_transform_strip>();
    for (const Vec2 place :
         {Vec2(200, 100), Vec2(200, 160), Vec2(400, 80), Vec2(400, 150), Vec2(600, 90)}) {
        driver().move(0, place);
        // Each press adds a point to the strip where the pointer is.
        press(Key::keypad_plus);
    }
    // The points count from 0 and go in pairs, so point 3 is the second of the second pair: that
    // gives v = 1 and u = 1/3.
    EXPECT_FLOAT_EQ(editor.strip().at(3).u, 1.0F / 3);
    EXPECT_EQ(editor.strip().at(3).v, 1);
    // Takes the last of the five points away, which leaves point 3 at (400, 150) for the drag to
    // take hold of.
    press(Key::keypad_minus);
    drag({400, 150}, {450, 190});
    // An ASSERT, because the next line reads the fourth point.
    ASSERT_EQ(editor.strip().size(), 4U);
    EXPECT_NEAR(editor.strip()[3].x, 450, 0.01);
    look("station_aids");
    press(Key::keypad_times);
    press(Key::keypad_dot);
    EXPECT_TRUE(the<g3_point>().cp);
    EXPECT_FALSE(the<g3_point>().visible);

    drag(the<g3_pointer_dev>().position(), {355, 445});
    // Empties the log, so that its first four lines are those printed by the key. They repeat the
    // place where the pointer was dropped.
    forget();
    press(Key::space);
    EXPECT_THAT(Lines(log().begin(), log().begin() + 4),
                ElementsAre("    case garage/g1_concrete_mixer.json:", "        tx=355;",
                            "        ty=445;", "    break;"));
    press(Key::del);
    EXPECT_FALSE(world().exists<g3_pointer_dev>());
    solve_fuel_station(*this);
}

}  // namespace
}  // namespace orbit
