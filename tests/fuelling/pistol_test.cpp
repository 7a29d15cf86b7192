/*
 * Plays the pistol game: the pistol is dragged to the filler, then the tapper's button is pressed
 * until the vehicle is full and the room changes. On a first visit the hands do the first drag and
 * press themselves, and the child's drag has no effect before that. On later visits a hint carries
 * the pistol to the filler and back and leaves the moves to the child. The tests tell these cases
 * apart by the pistol's position, the tapper's cnn and the phrases and events recorded.
 */
#include "frame/view.h"
#include "fuelling/fuel_controll.h"
#include "fuelling/gas_help.h"
#include "support/pausing.h"
#include "support/solve.h"
#include "support/solve_fuelling.h"

namespace orbit {
namespace {

using testing::AnyOf;
using testing::MatchesRegex;

class PistolGame : public Play {
public:
    // Both kinds of visit put rm_action_lvl into minigame_pos, which is the room the tests then
    // expect after the game. A first visit differs only in leaving out tutorials_done.
    void visit(int stage, bool first_time) {
        launch_into(Room::rm_pistol, stage, [=] {
            if (!first_time) tutorials_done();
            game().minigame_pos = {Room::rm_action_lvl};
        });
    }
    static gfuel_pistol& pistol() { return the<gfuel_pistol>(); }
    void tap_button() { tap(the<tapper>().box()->centre()); }

    /// An event of the first stage, from its action on.
    static std::string event(const std::string& action) {
        return R"(level[1]:{"g1_concrete_mixer":{"uknown room1":)" + action + "}}";
    }
};

TEST_F(PistolGame, TheFirstTimeTheHandsMakeTheFirstMoves) {
    options.size = {1024, 768};
    visit(0, true);
    drag(pistol().position(), pistol().filler());
    EXPECT_EQ(pistol().position(), pistol().start_position);
    pause_and_continue(*this);
    step_until([] { return the<tapper>().cnn == 1; });
    look("pistol_tutorial");
    EXPECT_EQ(pistol().position(), pistol().filler());
    EXPECT_THAT(phrases(),
                ElementsAre("ph_light_tutor_auto_1_refueling", "ph_light_tutor_auto_2_refueling"));

    // Later hints only show the press.
    step(seconds(14));
    // Fourteen seconds bring one more phrase, yet cnn stays at 1, so the later hint's press is not
    // counted.
    EXPECT_EQ(phrases().size(), 3U);
    EXPECT_EQ(the<tapper>().cnn, 1);

    solve_pistol_game(*this);
    EXPECT_EQ(room(), Room::rm_action_lvl);
    EXPECT_EQ(saved("setting.json").number("tutor_gas"), 1);
    EXPECT_THAT(heard(), Contains("h1_engine_start"));
    EXPECT_THAT(heard(), Contains("gc_fuel_pump_action").Times(4));
    EXPECT_THAT(events(),
                testing::IsSupersetOf({event(R"("enter")"), event(R"("fuel_gun")"),
                                       event(R"({"hint_num_fuel_gun":"1"})"), event(R"("exit")")}));
}

TEST_F(PistolGame, LaterTheHintOnlyShowsTheWayAndThePistolSnapsWhileDragged) {
    options.size = {1560, 720};
    visit(0, false);
    const Vec2 home = pistol().position();
    // With the pistol still at home the button counts nothing.
    tap_button();
    EXPECT_EQ(the<tapper>().cnn, 0);
    // At 75 from the filler the pistol goes home; at 74, further down, it snaps on.
    drag(home, pistol().filler() + Vec2(75, 0), 2);
    step(3);
    EXPECT_EQ(pistol().position(), home);

    step_until([] { return pistol().position() == pistol().filler(); });
    step(25);
    EXPECT_EQ(pistol().position(), home);
    EXPECT_THAT(phrases(), ElementsAre(MatchesRegex("ph_lets_fuel1_[123]"),
                                       MatchesRegex("ph_light_tutor_1_refueling_[12]")));

    driver().down(0, home);
    step();
    slide(home, {600, 300}, 12);
    look("pistol_held");
    // Held up in the corner, it stays below the banner.
    slide({600, 300}, {5, 5}, 2);
    // The pistol's top edge is its y less the sprite's origin, and this edge has to stop at the
    // banner's lower edge.
    EXPECT_NEAR(pistol().y - pistol().sprite().origin().y, view().top + fixed_banner_size().y, 2);
    slide({5, 5}, {600, 300}, 2);
    slide({600, 300}, pistol().filler() + Vec2(74, 0), 2);
    // The finger has not been lifted, so the snap comes from the dragging alone.
    EXPECT_EQ(pistol().position(), pistol().filler());
    EXPECT_THAT(events(), Contains(event(R"({"hint_num_fuel_gun":"1"})")));
}

TEST_F(PistolGame, GivesNoHintOnceTheVehicleIsFull) {
    launch_into(Room::rm_pistol, 0, tutorials_done);
    wait_for_an_interstitial(*this);
    drag(pistol().position(), pistol().filler());
    // Busy but no longer on a path means that the pistol has arrived in the filler.
    step_until([] { return pistol().busy && !pistol().on_path(); });
    for (int press = 0; press < 4; ++press) {
        // Waiting for the idle animation keeps a tap from falling into the press before it.
        step_until([] { return the<tapper>().animation() == "idle"; });
        tap_button();
    }
    step_until([] { return !pistol().gun_inside; });
    // Phrases spoken during the fuelling are dropped here, so the check at the end sees only those
    // that follow it.
    forget();
    bool hand_seen = false;
    bool screen_seen = false;
    const int frames = step_until([&] {
        // Both flags are gathered frame by frame, because a hand or the screen may be gone again
        // before the room changes.
        screen_seen = screen_seen || game().wiring.stage_complete_showing();
        hand_seen = hand_seen || world().exists<gas_help>() || world().exists<gas_tap_help>();
        return room() != Room::rm_pistol;
    });
    // Unless the wait outlasts the hint's delay, a missing hand would prove nothing.
    ASSERT_GT(frames, hint_delay());
    ASSERT_TRUE(screen_seen);
    EXPECT_FALSE(hand_seen);
    EXPECT_THAT(phrases(),
                Not(Contains(AnyOf(StartsWith("ph_lets_fuel_pump_"), StartsWith("ph_light_tutor_"),
                                   StartsWith("ph_continue_")))));
}

TEST_F(PistolGame, EveryVehicleIsFuelled) {
    for (const int stage : {0, 1, 2, 3, 5, 6, 8}) {
        visit(stage, false);
        look("pistol_" + to_text(stage) + "_waiting");
        drag(pistol().position(), pistol().filler());
        tap_button();
        step(30);
        look("pistol_" + to_text(stage) + "_in");
        solve_pistol_game(*this);
        EXPECT_EQ(room(), Room::rm_action_lvl) << stage;
    }
}

}  // namespace
}  // namespace orbit
