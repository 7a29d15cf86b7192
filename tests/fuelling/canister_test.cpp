/*
 * Plays the canister game by dragging the canister to its tank, or by leaving it alone so that the
 * hint's hand acts. A canister dropped in reach of the tank of its own colour pours and is
 * destroyed, and the tank's frame goes up by one. Two pours fill a tank, and once both are full a
 * new round starts with empty ones.
 */
#include "fuelling/fuel_canister.h"
#include "fuelling/fuel_controller.h"
#include "support/pausing.h"
#include "support/solve_fuelling.h"

namespace orbit {
namespace {

class CanisterGame : public Play {
public:
    static fuel_canister& canister() { return the<fuel_canister>(); }
    static fuel_tank& tank(bool is_blue) { return *the<fuel_controller>().tank_for(is_blue); }
};

TEST_F(CanisterGame, FourCanistersFillBothTanksAndTheGameStartsAgain) {
    launch_into(Room::rm_canister, 0, tutorials_done);
    look("canister_start");
    for (int i = 0; i < 4; ++i) {
        // The Ref turns false when this canister is destroyed, while canister() looks up the
        // present one at each call.
        const Ref<fuel_canister> poured = canister();
        const bool is_blue = canister().is_blue;
        drag(canister().position(), tank(!is_blue).position());
        EXPECT_EQ(canister().position(), canister().start_position);
        // The reach ends between 101 and 100 above the tank: this drop fails and the next one
        // counts.
        drag(canister().position(), tank(is_blue).position() - Vec2(0, 101));
        EXPECT_EQ(canister().position(), canister().start_position);
        EXPECT_EQ(canister().scale, Vec2(0.3));

        drag(canister().position(), tank(is_blue).position() - Vec2(0, 100));
        step(30);
        // A tap on a canister that is pouring must not disturb it, as the checks below show.
        tap(canister().position());
        look("canister_pouring_" + to_text(i));
        EXPECT_EQ(canister().position(), tank(is_blue).position() + Vec2(is_blue ? 50 : -50, 0));
        EXPECT_EQ(canister().angle, is_blue ? 20 : -20);
        EXPECT_EQ(canister().scale.x, is_blue ? -0.2 : 0.2);
        step_until([&] { return !poured; });
    }
    EXPECT_FALSE(world().exists<fuel_canister>());
    EXPECT_EQ(tank(true).frame, 2);
    EXPECT_EQ(tank(false).frame, 2);
    look("canister_full");
    step_until([] { return world().exists<fuel_canister>(); }, 60);
    EXPECT_EQ(tank(true).frame + tank(false).frame, 0);
}

TEST_F(CanisterGame, OnlyTheFirstHintEverPours) {
    options.size = {1560, 720};
    launch_into(Room::rm_canister, 0);
    const Ref<fuel_canister> first = canister();
    step(45);
    look("canister_hint");
    step_until([&] { return !first; }, 200);
    EXPECT_EQ(saved("setting.json").number("tutor_fuel"), 1);

    // The frames are counted from the end of the first pour.
    EXPECT_NEAR(step_until([] { return world().exists<fuel_help>(); }), seconds(8), 1);
    step_until([] { return canister().position() == canister().pour_point(); });
    step(20);
    EXPECT_EQ(canister().position(), canister().start_position);
    // The sum is still 1 from the first hint, so the second carried its canister there and back
    // without pouring.
    EXPECT_EQ(tank(true).frame + tank(false).frame, 1);

    // The child may take the canister out of the next hint's hand.
    step_until([] { return canister().x > 300; });
    pause_and_continue(*this);
    step();
    EXPECT_TRUE(audio().is_playing("menu_snd"));
    solve_canister_game(*this);
}

TEST_F(CanisterGame, ACanisterThatHasShrunkFromUnderTheFingerIsStillLetGo) {
    launch_into(Room::rm_canister, 0, tutorials_done);
    const Vec2 corner = canister().box()->corner() + Vec2(2, 2);
    // The finger holds a corner, so the way is taken from position to pour_point, which brings the
    // canister itself there.
    drag(corner, corner + canister().pour_point() - canister().position());
    EXPECT_TRUE(canister().is_used);
}

}  // namespace
}  // namespace orbit
