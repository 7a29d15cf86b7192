/*
 * Tests the car wash in its order of work: the gun foams the vehicle, then the brush passes to the
 * left and back to the right, after which the stage ends. A rinse gun is tested by opening its
 * phase directly. The fixture enters a stage as a first or a later visit, takes tools by touch and
 * reads progress from the vehicle's sample points, foam drops and edge positions. Most checks
 * depend on a tool being at rest before it is taken, and on the finger being lifted before the
 * next hold.
 */
#include "frame/view.h"
#include "support/pausing.h"
#include "support/solve.h"
#include "support/solve_washing.h"
#include "washing/gwash_pistol.h"
#include "washing/shetka.h"
#include "washing/star_wash.h"
#include "washing/wash_controll.h"
#include "washing/wash_help.h"
#include "washing/wash_ts.h"
#include "washing/watergun.h"

namespace orbit {
namespace {

using testing::AnyOf;
using testing::IsSupersetOf;

// Where the gun rests; it has to come back here whenever it is let go.
constexpr Vec2 gun_home{900, 220};
constexpr Vec2 over_vehicle{600, 350};

class CarWash : public Play {
protected:
    void enter(bool first_visit, int stage = 0) {
        launch_into(Room::rm_wash, stage, [=] { game().setting.set("tutor_wash", !first_visit); });
    }
    // Stages count from 0 but reports from 1, so stage 0 is reported under "level_1_car_wash".
    Lines sent() { return actions("level_" + to_text(game().cur_stage + 1) + "_car_wash"); }

    template <class T>
    int wait_for() {
        return step_until([] { return world().exists<T>(); });
    }
    template <class T>
    int wait_out() {
        return step_until([] { return !world().exists<T>(); });
    }
    template <class Tool>
    Tool& at_rest() {
        // A tool gliding back is waited for, since a press aimed at its position could miss it.
        step_until([] { return !the<Tool>().on_path(); });
        return the<Tool>();
    }

    /// Takes a tool and moves it there; the finger stays down.
    void hold(const Instance& tool, Vec2 to) {
        // The start is copied before the press, because `tool` is a live object and may move
        // during the step.
        const Vec2 from = tool.position();
        driver().down(0, from);
        step();
        slide(from, to, 20);
    }
    void lift() {
        driver().up(0);
        step();
    }
    /// Drags the brush until it has caught up with the finger.
    void brush_to(double x) {
        shetka& brush = at_rest<shetka>();
        // The finger keeps the brush's own y and so pulls it along its rail only.
        hold(brush, {x, brush.y});
        step(25);
        lift();
    }

    static int foamed() {
        int count = 0;
        for (const wash_point& point : the<wash_ts>().llist) count += point.done;
        return count;
    }
    /// The foam that sticks to the vehicle; its drips run down to the floor and go.
    static std::size_t resting_foam() {
        const auto& drops = the<wash_ts>().foam.drops();
        return std::count_if(drops.begin(), drops.end(), [](const engine::Liquid::Drop& drop) {
            // Resting foam has a velocity of exactly zero; a drip that is still running does not
            // count.
            return drop.velocity == Vec2();
        });
    }
    static bool any_loop_sounds() {
        return is_playing(Sfx::gc_wash_soapspray) || is_playing(Sfx::gc_wash_brushrotation) ||
               is_playing(Sfx::gc_wash_brushrotation_over) || is_playing(Sfx::gc_wash_waterspray) ||
               is_playing(Sfx::gc_wash_waterspray_over);
    }
    /// The mean brightness of the vehicle's sample points between two x, from 0 to 1.
    double brightness(double left, double right) {
        const host::Image shot = driver().shot();
        double sum = 0;
        int count = 0;
        for (const wash_point& point : the<wash_ts>().llist) {
            if (point.position.x < left || point.position.x > right) continue;
            const Colour colour = colour_at(shot, point.position);
            sum += (colour.r + colour.g + colour.b) / 3;
            ++count;
        }
        // At least one sample point must lie in the range, since the sum is divided by their
        // number.
        return sum / count;
    }
};

struct Washed {
    int stage;
    const char* vehicle;
    const char* opening;
};
// The numbers in the phrases do not follow the stage: stage 2 opens with "ph_lets_wash4_" and
// stage 5 with "ph_lets_wash6_". Each row therefore spells out its own.
constexpr Washed washes[] = {
    {0, "g1_concrete_mixer", "ph_lets_wash1_"},    {1, "g2_truck_crane", "ph_lets_wash2_"},
    {2, "g4_truck_blue", "ph_lets_wash4_"},        {5, "g6_huge_truck", "ph_lets_wash6_"},
    {6, "r2_rocket_shuttle", "ph_lets_wash_r2_"},  {8, "g8_transfer", "ph_lets_wash8_"},
    {9, "module_souz_garage", "ph_lets_wash_r3_"},
};

class EveryWash : public CarWash, public testing::WithParamInterface<Washed> {};
// Naming each case after its vehicle makes a failure readable; the names must be unique and
// consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(, EveryWash, testing::ValuesIn(washes),
                         [](const auto& info) { return info.param.vehicle; });

TEST_P(EveryWash, CanBeFinishedOnEitherVisitInEveryWindowShape) {
    const Washed wash = GetParam();
    for (const host::Size size : {host::Size{1280, 720}, {1024, 768}, {1560, 720}}) {
        for (const bool first_visit : {true, false}) {
            SCOPED_TRACE(to_text(size.width) + (first_visit ? " first" : " later"));
            options.size = size;
            enter(first_visit, wash.stage);
            // The banner narrows the space in which the gun may move, so the wash is played with
            // it in place.
            step_until([] { return get_banner_size().y > 0; });
            solve_wash(*this);

            EXPECT_THAT(phrases().at(0), StartsWith(wash.opening));
            EXPECT_THAT(heard(), Contains(wash.vehicle + std::string("_engine_start")));
            EXPECT_EQ(sent().back(), "exit");
            EXPECT_FALSE(any_loop_sounds());
            // Holds on both visits: a first visit must have stored it by the end, and a later one
            // must not have cleared it.
            EXPECT_EQ(saved("setting.json").number("tutor_wash"), 1);
            step_until_room(Room::rm_puzzle);
            EXPECT_EQ(game().cur_stage, wash.stage + 1);
        }
    }
}

TEST_P(EveryWash, LeavesNoFoamAndIsOutOfSightWhenTheStageEnds) {
    // The widest of the window shapes shows the most at the sides, where foam or vehicle could
    // still be seen.
    options.size = {1560, 720};
    enter(false, GetParam().stage);
    foam_vehicle(*this);
    // The first pass ends at the left edge and the second at the right; the brush does its work
    // only in this order.
    brush_to(0);
    brush_to(room_width);
    wash_ts& vehicle = the<wash_ts>();
    for (const engine::Liquid::Drop& drop : vehicle.foam.drops()) {
        // Drops may still exist, but none may lie in view.
        ASSERT_FALSE(view().contains(drop.position));
    }

    // Stops on the last frame of the vehicle's animation. The step further down must then bring up
    // the stage-complete screen, so the picture drawn here is the last one before the end.
    step_until([&] {
        return vehicle.animation() == "action" && vehicle.frame >= vehicle.animation_length() - 1;
    });
    Canvas canvas(view(), 0.25);
    vehicle.draw(canvas);
    // Every byte must be 0, opacity included, so no part of the vehicle is drawn.
    EXPECT_THAT(runtime().graphics.render(canvas).rgba, testing::Each(0));
    step();
    EXPECT_TRUE(game().wiring.stage_complete_showing());
}

TEST_F(CarWash, GoesFromMudThroughFoamAndSoapToShine) {
    enter(false);
    const auto rear = [&] { return brightness(200, 330); };
    const auto front = [&] { return brightness(640, 740); };
    const double muddy_rear = rear();
    const double muddy_front = front();

    foam_vehicle(*this);
    // Gives the drips time to run off, so that the brightness of the settled foam is measured.
    step(120);
    const double foamy_rear = rear();
    EXPECT_GT(foamy_rear, muddy_rear + 0.3);

    // The brush comes from the right, and 480 lies between the two ranges: it has passed the front
    // at 640 to 740 but not the rear at 200 to 330.
    brush_to(480);
    const double soapy_front = front();
    EXPECT_NEAR(rear(), foamy_rear, 0.02) << "the brush has not been there yet";
    brush_to(600);
    // The edge of the dirt keeps the farthest point reached, so it stays at 480 although the brush
    // is now at 600.
    EXPECT_NEAR(the<wash_ts>().dirt_x, 480, 2) << "going back undoes nothing";

    brush_to(0);
    brush_to(room_width);
    wait_out<shetka>();
    EXPECT_GT(world().count<star_wash>(), 0);
    EXPECT_GT(rear(), muddy_rear + 0.1);
    EXPECT_GT(front(), muddy_front + 0.05);
    // The way back takes the soap off, which leaves the front darker than with soap but still
    // brighter than with mud.
    EXPECT_LT(front(), soapy_front - 0.1);
    EXPECT_THAT(phrases().back(), StartsWith("gc_inspiration_"));
    EXPECT_LE(wait_out<star_wash>(), 51);
}

TEST_F(CarWash, FoamDripsVanishAtTheFloor) {
    constexpr double floor_y = 500;
    const auto floor_shown = [this] {
        // A drop that has just reached the floor still shows its lower half over it.
        const double drop_radius = particle_dot().size().y * 0.3 / 2;
        const host::Image shot = driver().shot();
        std::vector<Colour> colours;
        for (double x = 100; x <= 900; x += 8) {
            // Samples start a drop's radius below the floor line, so a drop ending right on the
            // line changes none of them.
            for (double y = floor_y + drop_radius + 1; y < room_height; y += 8) {
                colours.push_back(colour_at(shot, {x, y}));
            }
        }
        return colours;
    };
    enter(false);
    const std::vector<Colour> bare_floor = floor_shown();

    // Foam low on the vehicle, whose drips have the shortest way down.
    hold(the<gwash_pistol>(), {300, 420});
    slide({300, 420}, {700, 440}, 40);
    lift();
    std::size_t most_drops = 0;
    double lowest = 0;
    for (int frame = 0; frame < seconds(2); ++frame) {
        step();
        const auto& drops = the<wash_ts>().foam.drops();
        most_drops = std::max(most_drops, drops.size());
        // The lowest point is kept over all frames, so a drop that crosses the floor for a single
        // frame is caught too.
        for (const engine::Liquid::Drop& drop : drops) lowest = std::max(lowest, drop.position.y);
    }
    EXPECT_LT(lowest, floor_y);
    // Fewer drops than at the peak proves that some did run down and vanish; otherwise the checks
    // on the floor would show nothing.
    EXPECT_LT(the<wash_ts>().foam.drops().size(), most_drops) << "some drips ran down";
    const std::vector<Colour> floor = floor_shown();
    std::size_t changed = 0;
    for (std::size_t i = 0; i < floor.size(); ++i) changed += floor[i] != bare_floor[i];
    EXPECT_EQ(changed, 0U) << "of " << floor.size() << " places on the floor";
}

TEST_F(CarWash, GivesNoHintOnceItIsComplete) {
    enter(false);
    wait_for_an_interstitial(*this);
    foam_vehicle(*this);
    brush_to(0);
    brush_to(room_width);
    wait_out<shetka>();
    forget();
    bool hand_seen = false;
    bool screen_seen = false;
    const int frames = step_until([&] {
        // Both flags stay set once seen, because the hand or the screen may be gone again before
        // the room changes.
        screen_seen = screen_seen || game().wiring.stage_complete_showing();
        hand_seen = hand_seen || world().exists<wash_help>();
        return room() != Room::rm_wash;
    });
    // The room must stay open for longer than a hint's delay, and the screen must have appeared,
    // or the absence of hints would mean nothing.
    ASSERT_GT(frames, hint_delay());
    ASSERT_TRUE(screen_seen);
    EXPECT_FALSE(hand_seen);
    EXPECT_THAT(phrases(),
                Not(Contains(AnyOf(StartsWith("ph_light_tutor_"), StartsWith("ph_continue_")))));
}

TEST_F(CarWash, FirstVisitDemonstratesBothToolsAndReportsEveryStep) {
    enter(true);
    wait_for<wash_help>();
    EXPECT_EQ(phrases().back(), "ph_light_tutor_auto_1_wash");
    // Remembers where the hand appears; once it has gone, the gun must be back at that very spot.
    const Vec2 gun_start = the<wash_help>().position();
    wait_out<wash_help>();
    EXPECT_GT(foamed(), 0);
    EXPECT_NEAR(glm::distance(at_rest<gwash_pistol>().position(), gun_start), 0, 0.01);

    foam_vehicle(*this);
    hold(at_rest<shetka>(), over_vehicle);
    lift();
    // The drag was ignored, so the brush is still at its starting x.
    EXPECT_EQ(the<shetka>().x, 814) << "it waits for its demonstration";
    wait_for<wash_help>();
    EXPECT_EQ(phrases().back(), "ph_light_tutor_auto_2_wash");
    wait_out<wash_help>();
    // The demonstration really brushes: it carries the brush 200 to the left, from 814 to 614, and
    // the dirt stays cleared although the brush then returns.
    EXPECT_NEAR(the<wash_ts>().dirt_x, 614, 5);
    EXPECT_EQ(at_rest<shetka>().x, 814);
    EXPECT_FALSE(any_loop_sounds());
    // The tools have been shown, but the tutorial is not yet saved as done; that comes later in
    // the wash.
    EXPECT_EQ(saved("setting.json").number("tutor_wash"), 0);

    solve_wash(*this);
    // The list is exact, so a step that is reported twice, left out or out of order fails.
    EXPECT_THAT(sent(),
                ElementsAre("enter", "tutorial_action_1", "start_soap", "after_tutorial_success_1",
                            "hint_soap", "end_soap", "tutorial_action_2", "start_brush",
                            "after_tutorial_success_2", "hint_brush", "end_brush", "start_wash",
                            "hint_wash", "end_wash", "exit"));
    EXPECT_THAT(events(), IsSupersetOf({HasSubstr(R"({"hint_soap":{"1":)"),
                                        HasSubstr(R"({"hint_brush":{"1":)"),
                                        HasSubstr(R"({"hint_wash":{"0":)")}));
}

TEST_F(CarWash, PlainHintsOnlyCarryTheToolAndAreReportedOnce) {
    enter(false);
    // Splitting the wait into 239 frames and one more pins the hint's voice to the 240th: `forget`
    // drops what was said earlier, so only that last frame can supply the phrase.
    step(239);
    forget();
    step();
    EXPECT_THAT(phrases(), ElementsAre(StartsWith("ph_light_tutor_1_wash_")));
    for (int hint = 0; hint < 2; ++hint) {
        wait_for<wash_help>();
        step(28);
        // By now the hand has pulled the gun 100 to the left of its home, yet no point may be
        // foamed.
        EXPECT_NEAR(the<gwash_pistol>().x, gun_home.x - 100, 0.01);
        wait_out<wash_help>();
    }
    EXPECT_EQ(foamed(), 0);
    // Two hints were given but only the first is reported.
    EXPECT_THAT(sent(), ElementsAre("first_entrance_hint"));

    foam_vehicle(*this);
    brush_to(0);
    wait_for<wash_help>();
    EXPECT_THAT(phrases().back(), StartsWith("ph_light_tutor_2_wash_"));
    // Both values are taken as the hand appears, to show that the brush is carried 200 to the
    // right while the rinsed edge stays put.
    const double turned_at = the<shetka>().x;
    const double rinsed_to = the<wash_ts>().soap_xa;
    step(32);
    EXPECT_NEAR(the<shetka>().x, turned_at + 200, 0.01);
    EXPECT_EQ(the<wash_ts>().soap_xa, rinsed_to);
}

TEST_F(CarWash, TheChildTakesOverFromTheHand) {
    enter(true);
    wait_for<wash_help>();
    // Lets the demonstration get under way, so that the gun is taken from a moving hand.
    step(25);
    hold(the<gwash_pistol>(), over_vehicle);
    // The press alone sends the hand away, and the gun follows the finger at once.
    EXPECT_FALSE(world().exists<wash_help>());
    EXPECT_NEAR(glm::distance(the<gwash_pistol>().position(), over_vehicle), 0, 2);
    forget();
    step(400);
    EXPECT_THAT(phrases(), IsEmpty()) << "no hint while the gun is held";
    EXPECT_TRUE(is_playing(Sfx::gc_wash_soapspray));

    // A hint whose voice ends while the gun is held brings no hand.
    lift();
    // Waits for the voice to begin and then takes the gun while the hint is still being spoken.
    step_until([&] { return !phrases().empty(); });
    hold(the<gwash_pistol>(), gun_home);
    step(200);
    // The hint is counted although its hand never came, and the child's hold is not broken.
    EXPECT_EQ(the<gwash_pistol>().help_cnt, 1);
    EXPECT_TRUE(the<gwash_pistol>().md);
}

TEST_F(CarWash, TheSprayWidensWhileStillAndTheGunStaysInReach) {
    enter(false);
    // The upper limit checked below includes the banner's height, so the banner must be there
    // first.
    step_until([] { return get_banner_size().y > 0; });
    hold(the<gwash_pistol>(), over_vehicle);
    EXPECT_EQ(the<g2_foamTriangle>().scale.x, 1);
    const int while_moving = foamed();
    step(15);
    // After 15 frames without moving, the spray is half as wide again and reaches points it had
    // not foamed before.
    EXPECT_EQ(the<g2_foamTriangle>().scale.x, 1.5);
    EXPECT_GT(foamed(), while_moving);

    // The finger goes to the corner of the view, but the gun's whole box must stay inside the view
    // and below the banner.
    slide(over_vehicle, view().corner());
    const Box gun = *the<gwash_pistol>().box();
    EXPECT_GE(gun.left, view().left);
    EXPECT_GE(gun.top, view().top + get_banner_size().y);
    lift();
    EXPECT_EQ(at_rest<gwash_pistol>().position(), gun_home);
}

TEST_F(CarWash, APauseOrSuspensionLetsGoAndLosesNothing) {
    enter(false);
    hold(the<gwash_pistol>(), over_vehicle);
    step(15);
    const int before = foamed();
    // Only settled foam is compared, because drips may run off in the meantime without anything
    // being lost.
    const std::size_t foam = resting_foam();
    open_pause(*this);
    // The finger is lifted while the pause is open, so the gun must find itself released when play
    // goes on.
    lift();
    pause_and_continue(*this);
    EXPECT_FALSE(any_loop_sounds());
    EXPECT_EQ(at_rest<gwash_pistol>().position(), gun_home);
    EXPECT_EQ(foamed(), before);
    EXPECT_EQ(resting_foam(), foam);

    foam_vehicle(*this);
    hold(at_rest<shetka>(), over_vehicle);
    EXPECT_TRUE(any_loop_sounds());
    // No finger is lifted here: the suspension itself has to end the hold and silence the brush.
    driver().set_suspended(true);
    step();
    driver().set_suspended(false);
    EXPECT_FALSE(any_loop_sounds());
    EXPECT_FALSE(the<shetka>().md);

    hold(the<shetka>(), over_vehicle);
    pause_and_go_home(*this);
    EXPECT_FALSE(any_loop_sounds());
}

TEST_F(CarWash, TheRinseGunPlaysWhenItsPhaseIsOpenedAndCanBeTakenAgain) {
    enter(true);
    foam_vehicle(*this);
    wait_for<wash_help>();
    brush_to(0);
    // Sends the event that opens the rinse phase straight to the controller. Both halves of the
    // brush are then removed, which leaves the rinse gun as the tool to work with.
    the<wash_controll>().user_event(wash_controll::brush_over);
    world().destroy_all<shetka>();
    world().destroy_all<shetka_zad>();
    forget();
    wait_for<wash_help>();
    wait_out<wash_help>();
    EXPECT_THAT(phrases(), ElementsAre("ph_light_tutor_auto_3_wash"));
    EXPECT_THAT(sent(), ElementsAre("tutorial_action_3"));
    // The gun goes on spraying after its demonstration, although no finger holds it.
    EXPECT_TRUE(is_playing(Sfx::gc_wash_waterspray));

    watergun& rinse = at_rest<watergun>();
    // Letting go halfway must keep what has been rinsed: the edge of the soap is at 400 after the
    // first hold and moves on to 600 with the second.
    for (const double x : {400, 600}) {
        hold(rinse, {x, rinse.y});
        lift();
        EXPECT_FALSE(rinse.md);
        EXPECT_NEAR(the<wash_ts>().soap_x, x, 1);
    }
    look("rinse_gun");
    solve_wash(*this);
    // The gun ends up left of the room, out of sight.
    EXPECT_EQ(the<watergun>().x, -300);
    EXPECT_FALSE(any_loop_sounds());
}

TEST_F(CarWash, TheBackBrushStaysOutWhenItLeavesAheadOfTheFrontOne) {
    enter(false);
    foam_vehicle(*this);
    brush_to(0);
    // Stops the second pass short of the end, so that a hint still comes and carries the brush on.
    brush_to(715);
    // A hint carries both halves to the right, and the child catches the front one coming back.
    wait_for<wash_help>();
    wait_out<wash_help>();
    driver().down(0, the<shetka>().position());
    step();
    driver().move(0, {770, the<shetka>().y});
    wait_out<shetka>();
    // Ten more frames would reveal a back half that follows its partner in again after reaching
    // its place outside.
    step(10);
    EXPECT_EQ(the<shetka_zad>().x, 1300);
}

TEST_F(CarWash, TheDebugKeysBringAHandAndTheTutorial) {
    enter(false);
    forget();
    press(Key::space);
    step(2);
    // The earlier reports were forgotten, so this "enter" shows that the key has started the room
    // anew.
    EXPECT_THAT(sent(), Contains("enter"));

    press(Key::alt);
    step(20);
    EXPECT_EQ(sent().back(), "tutorial_action_1");
    // A second press comes while the hand is at work; once the hand has gone, the gun must not be
    // left held.
    press(Key::alt);
    wait_out<wash_help>();
    EXPECT_FALSE(the<gwash_pistol>().md);
}

TEST_F(CarWash, AVehicleWithoutPointsCountsAsFoamed) {
    enter(false);
    // With both lists empty there is nothing left to foam, so a single short hold has to bring the
    // brush.
    the<wash_ts>().llist.clear();
    the<wash_ts>().llist_big.clear();
    hold(the<gwash_pistol>(), over_vehicle);
    lift();
    EXPECT_TRUE(world().exists<shetka>());
    wait_out<gwash_pistol>();
    // The gun takes its hose with it when it leaves.
    EXPECT_FALSE(world().exists<hose_wash>());
    solve_wash(*this);
}

TEST_F(CarWash, CanBeFinishedWithoutItsVehicleAndVoices) {
    // Removed before the room is entered, so that it starts without pictures and voices and the
    // timing of the hints cannot lean on them.
    remove_assets({"garage/", "transport/", "sound/"});
    enter(true);
    foam_vehicle(*this);
    wait_for<wash_help>();
    wait_out<wash_help>();
    // The brush must come to rest where a finger can still take it, or the solver below could not
    // finish.
    EXPECT_LE(at_rest<shetka>().x, 865) << "a hand that came early must not send it out of reach";
    solve_wash(*this);
    EXPECT_THAT(sent(), Contains("exit"));
}

}  // namespace
}  // namespace orbit
