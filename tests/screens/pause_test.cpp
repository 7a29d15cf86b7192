/*
 * Checks that a pause keeps a room as it was, that replay builds it anew and that home clears what
 * the game had under way. The tests enter a room through PauseMenu, open the pause by its button
 * or the back key, and leave it through the shared helpers. Whether a room was kept or rebuilt is
 * read from the id of its background instance. Further tests let the pause meet held fingers,
 * running sounds, a second press and a game that ends in the same frame.
 */
#include "screens/pause.h"

#include "frame/bg.h"
#include "frame/dragging.h"
#include "frame/fsnd.h"
#include "frame/sound.h"
#include "frame/sprites.h"
#include "frame/stages.h"
#include "frame/swap_room.h"
#include "frame/view.h"
#include "puzzles/pult.h"
#include "scenes/win_end.h"
#include "screens/pause_buttons.h"
#include "support/pausing.h"
#include "support/solve_puzzles.h"

namespace orbit {
namespace {

class PauseMenu : public Play {
protected:
    void enter(Room wanted = Room::rm_wash, int stage = 0) {
        launch_into(wanted, stage, [] {
            tutorials_done();
            game().intro = false;
        });
        step(2);
    }
    Lines pause_events() {
        Lines found = events();
        // Rooms report events of their own as well; dropping them lets the tests compare the
        // pause's events as complete lists.
        std::erase_if(found, [](const auto& event) { return event.find("pause_") == event.npos; });
        return found;
    }
};

/// Does something in the step in which the pause button acts, after the button.
struct Rival : Instance {
    explicit Rival(void (*deed)()) : deed(deed) {}
    void step() override {
        // The condition is tested in every step, so the deed is repeated for as long as a pause
        // exists.
        if (world().exists<pause>()) deed();
    }
    void (*deed)();
};

// An empty place stands for a room from which no pause event is expected; its pictures and room
// changes are checked like the others.
TEST_F(PauseMenu, EveryRoomContinuesReplaysAndGoesHome) {
    const struct {
        Room room;
        int stage;
        std::string place, picture;
    } cases[] = {
        {Room::rm_puzzle, 0, "level_1_assemble", "spr_pause_garage"},
        {Room::rm_puzzle, 4, "level_5_assemble", "spr_pause_info"},
        {Room::rm_gas, 1, "level_2_fuel_station_", "spr_pause_gaz_st"},
        {Room::rm_wash, 2, "level_3_car_wash", "spr_pause_wash"},
        {Room::rm_action_lvl, 1, "level_2_target_action", "spr_pause_building"},
        {Room::rm_rocket_control, 3, "level_4_spaceship_course", "spr_pause_control"},
        {Room::rm_photos, 4, "level_5_picture", "spr_pause_info"},
        {Room::rm_cleaner, 10, "level_11_vacuum_cleaning", "spr_pause_info"},
        {Room::rm_pistol, 0, "", "spr_pause_gaz_st"},
        {Room::rm_canister, 0, "", "spr_pause_gaz_st"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.room));
        enter(c.room, c.stage);
        const std::deque<Room> queue = game().minigame_pos;
        // An instance keeps its id for life, so the same id after continue means that the room was
        // kept, and a different one after replay means that it was built again.
        const int background = the<bg>().id();

        open_pause(*this);
        EXPECT_EQ(the<pause>().pause_img, c.picture);
        look("pause_" + c.place);
        // The pause is already open here, and the expected list still holds a single enter before
        // this continue.
        pause_and_continue(*this);
        EXPECT_EQ(room(), c.room);
        EXPECT_EQ(the<bg>().id(), background);

        pause_and_replay(*this);
        EXPECT_EQ(room(), c.room);
        EXPECT_NE(the<bg>().id(), background);
        EXPECT_EQ(game().minigame_pos, queue);

        pause_and_go_home(*this);
        EXPECT_EQ(room(), Room::rm_menu);
        EXPECT_THAT(game().minigame_pos, IsEmpty());
        // Going home empties the queue, so its earlier copy is needed to tell whether the room was
        // entered with nothing queued.
        EXPECT_EQ(game().skip_last, queue.empty());

        std::vector<testing::Matcher<std::string>> expected;
        for (const char* action :
             {"enter", "continue", "enter", "replay", "enter", "to_main_menu"}) {
            if (c.place.empty()) break;
            expected.push_back(
                AllOf(StartsWith(c.place), HasSubstr(std::string("pause_") + action)));
        }
        EXPECT_THAT(pause_events(), testing::ElementsAreArray(expected));
    }
}

TEST_F(PauseMenu, AStoryIsReplayedAsAStoryAndForgottenAtHome) {
    const struct {
        bool Game::*story;
        int stage;
        std::string level, suffix;
    } cases[] = {{&Game::intro, 0, "level_1", "_intro_story"},
                 {&Game::outro, 11, "level_12", "_outro_story"}};
    for (const auto& c : cases) {
        launch_into(Room::rm_action_lvl, c.stage, [&] {
            // For the outro this leaves one story flag set; for the intro the next line turns the
            // same flag on again.
            game().intro = false;
            game().*c.story = true;
        });
        step(2);
        open_pause(*this);
        EXPECT_EQ(the<pause>().pause_img, "spr_pause_info");
        pause_and_continue(*this);
        pause_and_replay(*this);
        EXPECT_TRUE(game().*c.story);
        pause_and_go_home(*this);
        EXPECT_EQ(room(), Room::rm_menu);
        EXPECT_FALSE(game().*c.story);
        EXPECT_THAT(actions(c.level + c.suffix),
                    testing::IsSupersetOf({"pause_enter", "pause_continue", "pause_replay"}));
        // Only the way home is recorded under the level's ordinary name; the three events before
        // it carry the story's.
        EXPECT_THAT(actions(c.level + "_target_action"), ElementsAre("pause_to_main_menu"));
    }
}

TEST_F(PauseMenu, TheWarmingPanelOutlastsAPauseAndIsGoneAfterAReplay) {
    enter(Room::rm_puzzle, 10);
    while (!world().exists<pult>()) {
        // The wait ends with either a part to place or the panel, so the last pass may find no
        // waiting part and must not drag one.
        step_until([] { return waiting_part() || world().exists<pult>(); });
        if (const PuzzlePart* part = waiting_part()) drag_to_slot(*this, *part);
    }
    pause_and_continue(*this);
    pause_and_replay(*this);
    EXPECT_THAT(pause_events(), testing::Each(StartsWith("level_11_food_warming")));
    // Enter, continue, enter, replay. The second pair also bears the panel's name, which shows
    // that the panel was still there after the first pause.
    EXPECT_EQ(pause_events().size(), 4);
    EXPECT_FALSE(world().exists<pult>());
}

TEST_F(PauseMenu, TheBackKeyAndATapOutsideDismissItButATapOnItsFrameDoesNot) {
    enter();
    press(Key::back);
    ASSERT_EQ(room(), Room::rm_pause);
    tap(room_centre);
    EXPECT_EQ(room(), Room::rm_pause);
    // A tap outside the frame closes the pause like the back key does, and both are recorded as
    // pause_exit, not pause_continue.
    tap({20, 300});
    EXPECT_EQ(room(), Room::rm_wash);
    press(Key::back);
    press(Key::back);
    EXPECT_EQ(room(), Room::rm_wash);
    EXPECT_THAT(pause_events(), ElementsAre(HasSubstr("pause_enter"), HasSubstr("pause_exit"),
                                            HasSubstr("pause_enter"), HasSubstr("pause_exit")));
}

TEST_F(PauseMenu, SoundsWaitForContinueAndAreGoneAfterReplayAndHome) {
    for (const auto leave : {pause_and_replay, pause_and_go_home}) {
        enter();
        const Sound hum = snd("vacuum_hum", Repeat::loop, effect_priority, Session::stay_out);
        const Phrase phrase = snd_lfplay("gc_mks");
        open_pause(*this);
        const double position = hum.position();
        // An unchanged position after 300 steps shows that the sound is halted and does not run on
        // unheard.
        step(300);
        EXPECT_EQ(hum.position(), position);
        pause_and_continue(*this);
        step(2);
        EXPECT_NE(hum.position(), position);
        EXPECT_TRUE(phrase.playing());

        leave(*this);
        EXPECT_FALSE(hum.playing());
        EXPECT_FALSE(phrase.playing());
        // A replay lands in the wash again, where the room's music must play; after going home it
        // must not.
        EXPECT_EQ(is_playing(Sfx::actions_snd), room() == Room::rm_wash);
    }
}

TEST_F(PauseMenu, AHeldPieceIsLetGoEvenWhenItsFingerEndsThePause) {
    enter();
    auto& piece = world().create<Draggable>({300, 300}, -900);
    piece.mask = builtin_mask("piece", {50, 50});
    driver().down(0, {300, 300});
    step();
    press(Key::back);
    // The holding finger lifts during the pause. Then finger 0 comes down outside the frame, which
    // ends the pause, and is still down when the room returns; the piece must not follow it to
    // {20, 500}.
    driver().up(0);
    step();
    driver().down(0, {20, 500});
    step(3);
    ASSERT_EQ(room(), Room::rm_wash);
    EXPECT_FALSE(piece.md);
    EXPECT_EQ(piece.position(), Vec2(300, 300));
}

TEST_F(PauseMenu, TheBackKeyAtAnyMomentOfAPressOpensOnePause) {
    enter();
    // The key comes 0 to 8 steps after the button was pressed, so it may fall before, with or
    // after the button's own action. However they meet, one pause opens, and it records one enter
    // and one continue.
    for (int delay = 0; delay < 9; ++delay) {
        forget();
        driver().down(0, the<PauseBtn>().position());
        step(delay);
        press(Key::back);
        driver().up(0);
        step(12);
        ASSERT_EQ(world().count<pause>(), 1);
        pause_and_continue(*this);
        step(12);
        ASSERT_EQ(room(), Room::rm_wash) << delay;
        EXPECT_EQ(pause_events().size(), 2);
    }
}

TEST_F(PauseMenu, AGameThatEndsInTheFrameOfThePressWins) {
    enter();
    // The win appears in the step that opens the pause. The pause has to give way, and the back
    // key must not bring it up again while the game moves on to the puzzle.
    instance_create<Rival>({}, [] { instance_create<win_end>(room_centre); });
    push<PauseBtn>(*this);
    EXPECT_EQ(room(), Room::rm_wash);
    press(Key::back);
    EXPECT_FALSE(world().exists<pause>());
    step_until_room(Room::rm_puzzle);

    enter();
    const int background = the<bg>().id();
    instance_create<Rival>({}, [] { room_goto_ext(Room::rm_gas, Transition::slide); });
    push<PauseBtn>(*this);
    EXPECT_EQ(room(), Room::rm_gas);
    EXPECT_FALSE(world().exists<pause>());
    room_goto_ext(Room::rm_wash, Transition::none);
    world().change_room();
    // The pause that lost must not leave the room marked as kept, or the old background would come
    // back here.
    EXPECT_NE(the<bg>().id(), background);
}

TEST_F(PauseMenu, AKeptRoomThatIsEnteredWithoutThePauseStartsAfresh) {
    enter();
    const int background = the<bg>().id();
    open_pause(*this);
    // The pause goes without any of its own ways out, so nothing but the room change itself can
    // discard the kept room and clear its persistence.
    the<pause>().destroy();
    room_goto(Room::rm_wash);
    step();
    EXPECT_NE(the<bg>().id(), background);
    EXPECT_FALSE(world().room_persistent());
}

TEST_F(PauseMenu, TheButtonsKeepToTheCornerOfAWideView) {
    options.size = {1560, 720};
    enter();
    EXPECT_NEAR(the<PauseBtn>().x + the<PauseBtn>().size().x / 2, view().right - 20, 1);
    EXPECT_NEAR(the<PauseBtn>().y - the<PauseBtn>().size().y / 2, view().top + 10, 1);

    enter(Room::rm_parad, 11);
    // The button lies beyond the room's own width, so it is placed by the view's edge and not by
    // the room's.
    EXPECT_GT(the<pHome>().x, room_width);
    push<pHome>(*this);
    EXPECT_EQ(room(), Room::rm_menu);
    EXPECT_THAT(actions("level_12_parade"), Contains("pause_to_main_menu"));
}

}  // namespace
}  // namespace orbit
