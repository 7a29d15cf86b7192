/*
 * Checks the globe puzzle, whose parts and slots appear two at a time, and the food stage, where a
 * button with lamps follows the last part. Keys 2n and 2n + 1 form a pair, and placing both makes
 * the globe play action n before it rests and the next pair is used. The Warming tests begin after
 * all food parts are placed, so their records start with the second half of that stage.
 */
#include "puzzle_play.h"
#include "puzzles/puzle_mks_control.h"
#include "puzzles/puzle_space_control.h"

namespace orbit {
namespace {

// Lists the keys in the order the world holds the pieces; hidden pieces exist all along and are
// only left out here.
template <class T>
std::vector<int> keys_shown() {
    std::vector<int> keys;
    for (const T& piece : world().all<T>()) {
        if (piece.visible) keys.push_back(piece.ind);
    }
    return keys;
}

bool globe_rests() {
    return Play::the<puzle_space_ts>().animation().starts_with("idle");
}

TEST_F(Puzzles, TheGlobeIsPlayedInPairs) {
    // Tall enough to show where the next, hidden part waits.
    options.size = {1024, 768};
    enter(globe_stage);
    for (const int key : {0, 2, 4}) {
        step_until(globe_rests);
        step();
        // Key / 2 is the number of the pair: keys 4 and 5 belong to idle_2 and action_2.
        EXPECT_EQ(the<puzle_space_ts>().animation(), "idle_" + to_text(key / 2));
        EXPECT_THAT(keys_shown<PuzzlePart>(), ElementsAre(key, key + 1));
        EXPECT_THAT(keys_shown<PuzzleSlot>(), ElementsAre(key, key + 1));
        EXPECT_EQ(with_key(key).y, 170);
        EXPECT_EQ(with_key(key + 1).y, 420);
        forget();
        // The two visible parts stand 250 apart, so a third would be at 670. A press at 660 would
        // pick it up if hidden parts took touches.
        tap({85, 660});
        EXPECT_THAT(heard(), IsEmpty());

        // Either may come first.
        const int first = key == 2 ? key + 1 : key;
        place(with_key(first));
        // Flipping the lowest bit gives the partner, as 3 ^ 1 = 2 and 0 ^ 1 = 1. Whichever is left
        // must move to the top place.
        EXPECT_EQ(with_key(first ^ 1).y, 170);
        place(with_key(first ^ 1));
        EXPECT_EQ(the<puzle_space_ts>().animation(), "action_" + to_text(key / 2));
    }
    // No pair follows the last one, so it stays in view.
    EXPECT_THAT(keys_shown<PuzzlePart>(), ElementsAre(4, 5));
}

TEST_F(Puzzles, APairPlacedWhileTheGlobeTurnsDoesNotHideTheNextSlots) {
    enter(globe_stage);
    place(with_key(0));
    place(with_key(1));
    // Stopping the animation holds the globe in its first turn while the second pair is placed.
    // When it runs again, the end of that turn must not hide the slots of the third pair.
    the<puzle_space_ts>().animation_speed = 0;
    place(with_key(2));
    place(with_key(3));
    the<puzle_space_ts>().animation_speed = 1;
    step_until(globe_rests);
    step();
    EXPECT_THAT(keys_shown<PuzzleSlot>(), ElementsAre(4, 5));
}

TEST_F(Puzzles, TheOtherHalfOfAPairComesUpTheBarFromWhereverItIsHeld) {
    // Tall enough to hold a continent below the room's floor.
    options.size = {1024, 768};
    enter(globe_stage);
    PuzzlePart& north = with_key(0);
    PuzzlePart& south = with_key(1);
    snap_slowly(north, 5, 0, {-40, 0});
    hold(south, {700, 700}, 1);
    ASSERT_GT(south.y, room_height);
    // Ten steps outlast the five-frame slide, so the bar closes while the other half is still held
    // below the floor.
    step(10);
    ASSERT_FALSE(north.on_path());
    lift(1);
    settle();
    EXPECT_EQ(south.position(), Vec2(game().view_x + 85, 170));
    EXPECT_EQ(south.pos, 0);
    place(south);
    EXPECT_EQ(the<puzle_space_ts>().animation(), "action_0");
}

TEST_F(Puzzles, AMissNearAHiddenSlotIsNotReported) {
    enter(globe_stage);
    hold(with_key(1), slot_for(with_key(2)).position());
    lift();
    EXPECT_THAT(heard(), Contains("part_return"));
    // The sound tells the child of the miss, but the record must not mention a slot that cannot be
    // seen.
    EXPECT_THAT(reported(), ElementsAre("enter"));
}

TEST_F(Puzzles, TheEmptyBarGoesOnceTheWarmingPanelComes) {
    for (const host::Size size : {host::Size{1280, 720}, {1024, 768}, {1560, 720}}) {
        SCOPED_TRACE(size.width);
        options.size = size;
        enter(food_stage);
        const auto waiting = [] {
            int parts = 0;
            for (const PuzzlePart& part : world().all<PuzzlePart>()) parts += !part.busy;
            return parts;
        };
        while (waiting() > 1) place(*waiting_part());
        // Below the last part, where only the bar darkens the floor.
        const Vec2 strip(game().view_x + 40, 480);
        look("bar-with-last-part-" + to_text(size.width));
        const Colour darkened = colour_at(driver().shot(), strip);
        place(*waiting_part());
        // The bar is still needed until the panel is in place, so the second colour is taken only
        // after pult_show is set.
        step_until([] { return the<pult>().pult_show; });
        look("bar-gone-under-panel-" + to_text(size.width));
        const Colour bare = colour_at(driver().shot(), strip);
        for (const auto& [under_bar, without] :
             {std::pair(darkened.r, bare.r), {darkened.g, bare.g}, {darkened.b, bare.b}}) {
            // The bar halves the brightness of what lies under it: a channel of 0.30 beneath it
            // must read 0.60 once it has gone.
            EXPECT_NEAR(without, 2 * under_bar, 0.02);
        }
    }
}

class Warming : public Puzzles {
public:
    Warming() {
        enter(food_stage);
        while (const PuzzlePart* part = waiting_part()) place(*part);
        forget();
    }
    // The warming has its own event name beside level_11_assemble, so reported() would not find
    // these actions.
    Lines warmed() { return actions("level_11_food_warming"); }
    static bool hand_presses() { return world().exists<pult_help>(); }
};

TEST_F(Warming, FivePressesLightTheLampsAndEndThePuzzle) {
    EXPECT_EQ(game_suffix(), "_food_warming");
    pult& button = the<pult>();
    step_until([&] { return button.y > 200; });
    // This press comes while the button is still moving in, and the list below shows that it is
    // not counted.
    tap(button.position());
    step_until([&] { return button.pult_show; });
    EXPECT_THAT(warmed(), ElementsAre("enter"));

    for (const int key : {0, 2, 3, 4, 5}) {
        // Each lamp is looked up 60 units below a placed part. The keys follow the order in which
        // the presses light the lamps, and key 1 has none.
        lamp& light = *world().nearest<lamp>(with_key(key).position() + Vec2(0, 60));
        EXPECT_EQ(light.animation(), "idle_0");
        tap(button.position());
        EXPECT_EQ(light.animation(), "action");
    }
    // A sixth press must add neither a click nor a tap+6.
    tap(button.position());
    step(45);
    for (const lamp& light : world().all<lamp>()) EXPECT_EQ(light.animation(), "idle_1");
    EXPECT_THAT(heard(), Contains("click").Times(5));
    EXPECT_THAT(warmed(), ElementsAre("enter", "tap+1", "tap+2", "tap+3", "tap+4", "tap+5"));

    solve_puzzle(*this);
    EXPECT_THAT(events(), testing::IsSupersetOf({R"(level_11_assemble:{"exit":"1"})",
                                                 R"(level_11_food_warming:{"exit":"1"})"}));
}

TEST_F(Warming, AHandShowsTheButtonUntilTheChildPressesIt) {
    step_until([] {
        return !world().first<fsnd>(
            [](fsnd& phrase) { return phrase.name == "ph_lets_cook_iss_11"; });
    });
    // The count starts when the stage's phrase has ended. After a press the wait is 240 steps
    // instead of 60.
    EXPECT_EQ(step_until(hand_presses), 60);
    EXPECT_THAT(phrases(), ElementsAre("ph_help_cook"));
    EXPECT_THAT(warmed(), ElementsAre("enter", "hint_appeared"));
    tap(the<pult>().position());
    EXPECT_FALSE(hand_presses());
    EXPECT_EQ(step_until(hand_presses), 240);
    EXPECT_EQ(step_until([] { return !hand_presses(); }), 37);
}

}  // namespace
}  // namespace orbit
