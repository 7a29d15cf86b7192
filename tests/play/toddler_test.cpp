/*
 * Lets a random player loose on a room and then checks that the game can still be played to its
 * end. Toddler mixes touches, back keys, long waits and suspensions, picking its points mostly
 * from what stands in the room. AfterAToddler launches a visit, lets it romp, goes back to a
 * mini-game if the romp ended in a menu, and has the shared solver finish the room. All choices
 * come from seeded generators, so a failing seed can be played again.
 */
#include <cstdlib>

#include "frame/swap_room.h"
#include "frame/touch.h"
#include "frame/view.h"
#include "support/menus.h"
#include "support/solve.h"

namespace orbit {
namespace {

using enum Room;

/// Taps, drags with five fingers, presses the back key, puts the device down and wanders off.
class Toddler {
public:
    Toddler(Play& play, std::uint64_t seed) : play_(play), whim_(seed) {}

    /// It stops early when it has quit the game, and leaves no finger on the screen.
    void romp(int frames) {
        // Some toddlers are all thumbs and some mostly watch.
        const int calm = whim_.choose({2, 6, 25});
        // The length is measured in frames played and not in deeds, since one deed may take no
        // frame at all or several hundred.
        for (long end = runtime().frames() + frames;
             runtime().frames() < end && !driver().ended();) {
            act();
            play_.step(whim_.whole(0, calm));
        }
        for (int finger = 0; finger < host::max_fingers; ++finger) driver().up(finger);
        play_.step_until([&] { return driver().ended() || runtime().input.idle(); });
    }

private:
    Driver& driver() { return play_.driver(); }

    void act() {
        const int finger = whim_.coin() ? 0 : whim_.whole(0, host::max_fingers - 1);
        // Out of 200 deeds some 50 press, 60 move, 50 lift and 34 tap, while the back key, a long
        // wait and a suspension get 2 each. Rare as they are, they would end or stall most romps
        // if they came more often.
        const int deed = whim_.whole(0, 199);
        if (deed < 50) return driver().down(finger, somewhere());
        if (deed < 110) return driver().move(finger, somewhere());
        if (deed < 160) return driver().up(finger);
        if (deed < 194) return tap(finger);
        if (deed < 196) return driver().key(Key::back);
        if (deed < 198) return play_.step(whim_.whole(100, 400));
        driver().set_suspended(true);
        play_.step(3);
        driver().set_suspended(false);
    }

    void tap(int finger) {
        // Lifting first makes the press a new one even when this finger was already down. No step
        // comes between, so the whole tap falls within one frame.
        driver().up(finger);
        driver().down(finger, somewhere());
        driver().up(finger);
    }

    /// Mostly on or near a thing, since that is where the game can go wrong.
    Vec2 somewhere() {
        const Box all = view();
        if (whim_.whole(0, 3) == 0)
            return {whim_.real(all.left, all.right), whim_.real(all.top, all.bottom)};
        const bool touchable = whim_.coin();
        // The centre of the room is always in the list, so there is something to choose even when
        // nothing fits.
        std::vector<Vec2> things{room_centre};
        for (const Instance& thing : world().all()) {
            const bool wanted =
                touchable ? dynamic_cast<const mtObj*>(&thing) != nullptr : bool(thing.sprite());
            if (wanted && all.contains(thing.position())) things.push_back(thing.position());
        }
        return things[whim_.whole(0, int(things.size()) - 1)] +
               polar(whim_.real(0, 50), whim_.real(0, 360));
    }

    Play& play_;
    engine::Random whim_;
};

struct Visit {
    Room room;
    int stage;
};
constexpr Visit visits[] = {
    {rm_puzzle, 0},         {rm_puzzle, 6},      {rm_puzzle, 4},     {rm_puzzle, 7},
    {rm_puzzle, 10},        {rm_puzzle, 11},     {rm_gas, 1},        {rm_gas, 3},
    {rm_wash, 2},           {rm_wash, 9},        {rm_action_lvl, 3}, {rm_action_lvl, 4},
    {rm_action_lvl, 9},     {rm_action_lvl, 11}, {rm_photos, 11},    {rm_rocket_control, 4},
    {rm_rocket_control, 7}, {rm_cleaner, 10},    {rm_parad, 11},     {rm_pistol, 0},
    {rm_canister, 0},       {rm_menu, 0},        {rm_langSel, 0},    {rm_parental, 0},
};

/// ORBIT_TODDLER_SEEDS asks for a longer run than the usual few seeds.
int seed_count() {
    const char* wanted = std::getenv("ORBIT_TODDLER_SEEDS");
    return wanted ? std::atoi(wanted) : 3;
}

class AfterAToddler : public Play, public testing::WithParamInterface<Visit> {
protected:
    /// A grown-up finds the way to a mini-game with the back key and the carousel.
    void find_a_game() {
        for (int tries = 0; !driver().ended(); ++tries) {
            ASSERT_LT(tries, 10) << "stuck in " << world().room_name();
            // The room is looked at after any change of rooms, completion scene or button freeze
            // is over, because until then it may not be the one that the next press meets.
            step_until([&] {
                return driver().ended() ||
                       !(game().wiring.stage_complete_showing() || game().wiring.button_frozen() ||
                         world().exists<swap_room>());
            });
            if (!equals_to_oneof(room(), rm_menu, rm_pause, rm_langSel, rm_parental)) return;
            if (room() == rm_menu) {
                start_stage_from_menu(*this, 0);
            } else {
                press(Key::back);
            }
        }
    }
};

TEST_P(AfterAToddler, TheGameCanStillBeFinished) {
    constexpr host::Size shapes[] = {{1280, 720}, {1024, 768}, {1560, 720}};
    long frames = 0;
    for (int seed = 1; seed <= seed_count(); ++seed) {
        SCOPED_TRACE("seed " + to_text(seed));
        options.seed = seed;
        // Seeds 1, 2 and 3 give 1024, 1560 and 1280 wide windows, so the usual three cover all the
        // shapes. Odd seeds also meet the tutorials, and even ones have them done.
        options.size = shapes[seed % std::size(shapes)];
        std::filesystem::remove_all(options.saves);
        launch_into(GetParam().room, GetParam().stage, seed % 2 ? nullptr : tutorials_done);
        // The stage and room go into the seed, so that visits do not all repeat one romp. The
        // remainder is taken before the sum: seed 1 romps for 487 frames, seed 3 for 1161 and seed
        // 4 for 150 + 148 = 298.
        Toddler(*this, seed * 1000 + GetParam().stage * 20 + int(GetParam().room))
            .romp(150 + seed * 337 % 1200);
        frames += runtime().frames();
        find_a_game();
        // A toddler that has quit the game leaves no room to finish, and that counts as a pass.
        if (!driver().ended()) {
            EXPECT_NO_THROW(solve_room(*this));
        }
    }
    std::printf("%ld frames of toddler\n", frames);
}

// Several visits share a room, so the stage is needed to keep the test names distinct.
INSTANTIATE_TEST_SUITE_P(Rooms, AfterAToddler, testing::ValuesIn(visits), [](const auto& info) {
    return "room" + to_text(int(info.param.room)) + "_stage" + to_text(info.param.stage);
});

}  // namespace
}  // namespace orbit
