/*
 * Checks how rooms are fitted to the window, drawn, exchanged and queued, and what becomes of
 * sprites and dialogs on the way. Plain coloured walls stand in for room contents, so single
 * pixels of a screenshot tell which room is seen and how far a transition has come. The later
 * tests play whole stages through the queue in `minigame_pos` and look at the sprite cache,
 * damaged pictures, the back key and the pause.
 */
#include "frame/bare_rooms.h"
#include "frame/saves.h"
#include "frame/stages.h"
#include "scenes/win_end.h"
#include "screens/sound_switches.h"
#include "support/menus.h"
#include "support/pausing.h"
#include "support/rig.h"
#include "support/solve.h"

namespace orbit {
namespace {

using enum Room;

constexpr Colour red = Colour::hex(0xFF0000), blue = Colour::hex(0x0000FF);

/// Fills the view, and may leave the room in the middle of drawing it.
struct Wall : Instance {
    explicit Wall(Colour colour) { tint = colour; }
    void draw(Canvas& canvas) override {
        // The flag is cleared before the room change is asked for, so the wall leaves once. With
        // the change pending, the next line then draws nothing in that frame.
        if (std::exchange(leave, false)) room_goto_ext(rm_parental, Transition::fade);
        if (!world().changing_room()) canvas.rectangle(view(), {tint});
    }
    bool leave = false;
};

struct Rooms : BareRooms {
    /// From a red room to a blue one, in a window that is too wide for the game.
    void begin_transition(Transition transition) {
        // A window of 3 to 1 leaves bars at the sides: 690 by 230 shows a picture 576 wide, so a
        // height of 120 gives about 300, with some 30 black pixels on each side.
        options.size = {360, 120};
        launch_bare();
        instance_create<Wall>({}, red);
        step();
        room_goto_ext(rm_parental, transition);
        // Changes the room at once instead of in the next step, so that the blue wall is created
        // in the new room before its first frame is drawn.
        world().change_room();
        instance_create<Wall>({}, blue);
    }
};

TEST_F(Rooms, TheViewFitsEveryShapeOfWindow) {
    struct Shape {
        host::Size window;
        Box view;
        Vec2 port;
    };
    // The view is at least 1024 by 575 units and grows to match the window. At 390 by 180 the
    // scale is 575 / 180 units a pixel, so the view is 1245.83 wide and 110.917 go to each side.
    // It stops growing at 1440 by 800: 690 by 230 has 2.5 units a pixel, so 1440 units fill 576
    // pixels and the rest is bars. The upright window gets the same view and port as 320 by 180.
    const Shape shapes[] = {
        {{320, 180}, {0, -0.5, 1024, 575.5}, {320, 180}},
        {{390, 180}, {-110.917, 0, 1134.917, 575}, {390, 180}},
        {{320, 240}, {0, -96.5, 1024, 671.5}, {320, 240}},
        {{690, 230}, {-208, 0, 1232, 575}, {576, 230}},
        {{320, 256}, {0, -112.5, 1024, 687.5}, {320, 250}},
        {{180, 320}, {0, -0.5, 1024, 575.5}, {320, 180}},
    };
    for (const auto& [window, box, port] : shapes) {
        SCOPED_TRACE(to_text(window.width) + "x" + to_text(window.height));
        options.size = window;
        launch_bare();
        EXPECT_THAT(view(), IsBox(box.left, box.top, box.right, box.bottom));
        EXPECT_EQ(Vec2(game().display_w, game().display_h), port);

        instance_create<Wall>({}, red);
        const host::Image shot = driver().shot();
        // Six units are about two pixels, just inside the corner of the view.
        EXPECT_EQ(colour_at(shot, box.corner() + 6.0), red);
        EXPECT_EQ(colour_at(shot, box.corner() + box.size() - 6.0), red);
        const bool bars = port != Vec2(window.width, window.height);
        EXPECT_EQ(pixel_at(shot, 0, 0), bars ? 0x000000FFU : 0xFF0000FFU);
    }
}

TEST_F(Rooms, ACrossFadeBlendsTheNewRoomInOverTenFrames) {
    begin_transition(Transition::fade);
    EXPECT_EQ(game().room_pre, rm_menu);
    EXPECT_EQ(game().room_next_, rm_parental);
    for (int frame = 0; frame <= 10; ++frame) {
        EXPECT_EQ(world().exists<swap_room>(), frame < 10);
        // Taking a shot also moves the game on by a frame, as this loop has no step of its own. At
        // frame 3 the blue is 0.3 and the red 0.7.
        const host::Image shot = driver().shot();
        EXPECT_NEAR(colour_at(shot, room_centre).b, frame / 10.0, 0.01);
        EXPECT_NEAR(colour_at(shot, room_centre).r, 1 - frame / 10.0, 0.01);
        EXPECT_EQ(pixel_at(shot, 5, 60), 0x000000FFU);
    }
}

TEST_F(Rooms, ASlidePushesTheOldRoomOutToTheLeftInTwentyFiveFrames) {
    begin_transition(Transition::slide);
    std::vector<int> old_widths;
    while (world().exists<swap_room>() && old_widths.size() < 99) {
        const host::Image shot = driver().shot();
        std::string row;
        for (int x = 0; x < shot.width; ++x) {
            const std::uint32_t pixel = pixel_at(shot, x, 60);
            row += pixel == 0xFF0000FF ? 'r' : pixel == 0x0000FFFF ? 'b' : '.';
        }
        // Between the bars there may be only red followed by blue. A gap or a blended pixel would
        // show up as a dot in the middle and break the match.
        EXPECT_THAT(row, testing::MatchesRegex("\\.{29,30}r*b*\\.{29,30}"));
        old_widths.push_back(int(std::count(row.begin(), row.end(), 'r')));
    }
    ASSERT_EQ(old_widths.size(), 25U);
    EXPECT_EQ(old_widths.front(), game().display_w);
    // Read from the back the widths must rise, so the old room never grows again during the slide.
    EXPECT_TRUE(std::is_sorted(old_widths.rbegin(), old_widths.rend()));
    EXPECT_LT(old_widths.back(), 5);
}

TEST_F(Rooms, ASlideStartsSharpAndIsBlurredHalfway) {
    struct Post : Instance {
        void draw(Canvas& canvas) override { canvas.rectangle({800, -9, 900, 600}, {red}); }
    };
    const auto soft_pixels = [&] {
        const host::Image shot = driver().shot();
        int count = 0;
        // The top byte is the red channel. The remainder by 255 is 0 for both 0 and 255, so only
        // the half-red pixels at a blurred edge are counted.
        for (int x = 0; x < shot.width; ++x) count += (pixel_at(shot, x, 90) >> 24) % 255 != 0;
        return count;
    };
    options.size = {320, 180};
    launch_bare();
    instance_create<Post>({});
    step();
    room_goto_ext(rm_parental, Transition::slide);
    EXPECT_EQ(soft_pixels(), 0);
    // With the frame used up by the first shot this comes to 12 of the 25 frames, about the middle
    // of the slide.
    step(11);
    EXPECT_NEAR(soft_pixels(), 30, 3);
}

TEST_F(Rooms, ARoomThatIsLeftFromADrawEventDoesNotFlash) {
    launch_bare();
    auto& wall = instance_create<Wall>({}, red);
    step();
    wall.leave = true;
    // In this frame the wall asks for the next room and draws nothing, so the red has to come from
    // the frame before.
    EXPECT_EQ(colour_at(driver().shot(), room_centre), red);
}

TEST_F(Rooms, EveryStageQueuesItsRoomsWithOrWithoutTheStories) {
    const std::vector<int> road{10, 13, 12, 11}, orbit{10, 3, 12, 1};
    std::vector<int> queues[] = {road, road,  road, {10, 13, 12, 1}, orbit,       road,
                                 road, orbit, road, {10, 1, 12, 11}, {10, 12, 2}, {10, 3, 12, 0}};
    launch();
    for (const bool stories : {false, true}) {
        game().intro_outro.set("show_movie", stories ? 1 : -4);
        // Both flags are set before each pass. Without the stories, building the queues has to
        // clear them again, as the checks after the loop show.
        game().intro = game().outro = true;
        // The stories add a room 12 before the first stage and another after the last one; the
        // other queues stay the same.
        if (stories) queues[0] = {12, 10, 13, 12, 11}, queues[11] = {10, 3, 12, 0, 12};
        for (int stage = 0; stage < 12; ++stage) {
            game().cur_stage = stage;
            std::vector<int> numbers;
            for (const Room next : get_minigame_pos()) numbers.push_back(int(next));
            EXPECT_EQ(numbers, queues[stage]) << stage;
            EXPECT_EQ(get_name_ts().empty(), get_info_stage_check()) << stage;
        }
        EXPECT_EQ(game().intro, stories);
        EXPECT_EQ(game().outro, stories);
    }
}

TEST_F(Rooms, AStageFadesInSlidesFromRoomToRoomAndEndsOnceWithItsCompleteScreen) {
    launch_bare();
    set_next_lvl(10);
    EXPECT_EQ(the<swap_room>().type, Transition::fade);
    for (const Room next : {rm_action_lvl, rm_cleaner}) {
        // A slide lasts 25 frames, so 30 steps see it through before the stage advances again.
        step(30);
        advance_stage();
        EXPECT_EQ(the<swap_room>().type, Transition::slide);
        EXPECT_EQ(step_until_room(next), 1);
    }
    // The queue of stage 10, {10, 12, 2}, is used up here. Asking twice must still end the stage
    // once, which leaves `cur_stage` at 11 and not 12.
    advance_stage();
    advance_stage();
    EXPECT_EQ(step_until_room(rm_puzzle), 30);
    EXPECT_EQ(game().cur_stage, 11);

    game().minigame_pos.clear();
    advance_stage();
    step_until_room(rm_menu);
    EXPECT_EQ(saved("setting.json").number("mks"), 12);
}

TEST_F(Rooms, AGameThatFindsNoRoomLeftInItsStageEndsTheStage) {
    // The developer menu opens a game with its stage's queue empty. The pistol game is in no queue.
    struct Visit {
        int stage;
        Room game;
        std::optional<Vec2> button;
    };
    const Visit visits[] = {
        {0, rm_puzzle, Vec2(880, 350)},
        {2, rm_gas, Vec2(880, 250)},
        {4, rm_photos, Vec2(555, 340)},
        {5, rm_pistol, std::nullopt},
    };
    options.system = host::System::windows;
    for (const auto& [stage, played, button] : visits) {
        SCOPED_TRACE(int(played));
        launch_into(button ? rm_menu_dev : played, stage, tutorials_done);
        if (button) {
            tap(*button);
            step_until([&] { return room() == played && !world().exists<swap_room>(); });
        }
        ASSERT_THAT(game().minigame_pos, IsEmpty());
        solve_room(*this);
        EXPECT_EQ(room(), rm_puzzle);
        EXPECT_EQ(game().cur_stage, stage + 1);
        EXPECT_EQ(saved("setting.json").number("mks"), stage + 1);
    }
}

TEST_F(Rooms, TheCacheKeepsASpriteByItsNameUntilARoomChangeFreesIt) {
    expect_missing_content = true;
    launch_bare();
    // While this sprite is cached, a request for the other name gives it back too. Once the room
    // change has emptied the cache, that name loads its own file, as the last check shows.
    const Sprite first = get_garage_anim("g8_transfer");
    EXPECT_EQ(get_garage_anim("g4_truck_blue"), first);
    room_goto_ext(rm_menu, Transition::none, CachedSprites::keep);
    step();
    EXPECT_TRUE(first);
    go(rm_menu);
    EXPECT_FALSE(first);
    EXPECT_THAT(game().load_res_name, IsEmpty());

    EXPECT_EQ(get_garage_anim("nothing").name(), "builtin/placeholder.png");
    EXPECT_THAT(log(), Contains("sprite load error: garage/nothing.json"));
    EXPECT_EQ(get_garage_anim("g4_truck_blue").name(), "garage/g4_truck_blue.json");
}

TEST_F(Rooms, APictureDamagedInsideShowsThePlaceholderAndIsReportedOnce) {
    const std::string path = "background/food_puzzle_bg.png";
    std::string damaged = read_back(options.assets / path).value();
    remove_assets({path});
    // Its header is whole; the compressed pixels right after it are not.
    for (std::size_t at = 60; at < 400; ++at) damaged[at] ^= 0x5A;
    ASSERT_TRUE(host::write_file(options.assets / path, damaged));
    launch_bare();

    const Sprite backdrop = loadSprite(path, "food_bg");
    // A second sprite of the same file, which waits for the same decoding.
    const Sprite copy = loadSprite(path, "spr_copy");
    const Sprite placeholder = placeholder_sprite();
    // The size comes from the whole header, so the damage has not been noticed yet and nothing is
    // logged. It comes out when the pixels are decoded, by the end of the next step.
    ASSERT_NE(backdrop.size(), placeholder.size());
    EXPECT_THAT(log(), IsEmpty());
    const empty& shown = create_obj_sprite("food_bg", path, room_centre);
    step();

    // Handles given out earlier turn into the placeholder too, in texture, size and bounds, so
    // whoever holds one need not load it again.
    for (const Sprite sprite : {backdrop, copy}) {
        EXPECT_EQ(sprite.texture(), placeholder.texture());
        EXPECT_EQ(sprite.size(), placeholder.size());
        EXPECT_EQ(sprite.bounds().corner(), placeholder.bounds().corner());
        EXPECT_EQ(sprite.bounds().size(), placeholder.bounds().size());
    }
    EXPECT_EQ(shown.box()->size(), placeholder.bounds().size());
    EXPECT_TRUE(shown.covers(room_centre));
    EXPECT_THAT(log(), ElementsAre("sprite load error: " + path));
    EXPECT_EQ(loadSprite(path, "food_bg"), backdrop);
    EXPECT_THAT(log(), ElementsAre("sprite load error: " + path));
}

TEST_F(Rooms, TheBackKeyOffersToExitOnlyInTheMenuAndNotWhileAButtonIsPressed) {
    options.system = host::System::windows;
    launch_into_menu(*this);
    driver().down(0, the<btnSound>().position());
    step();
    ASSERT_TRUE(the<btnSound>().btn_frozen);
    press(Key::back);
    EXPECT_EQ(open_dialog_name(), "");
    driver().up(0);
    // The button stays frozen for a while after the finger is lifted, and the back key works again
    // only after that.
    step_until([] { return !the<btnSound>().btn_frozen; });
    press(Key::back);
    EXPECT_EQ(open_dialog_name(), "exit");

    launch_into(rm_menu_dev, 0);
    press(Key::back);
    step(15);
    EXPECT_EQ(room(), rm_menu_dev);
    EXPECT_EQ(open_dialog_name(), "");
}

TEST_F(Rooms, ThePauseLeavesTheFuelStationsFrontLayerAsItWas) {
    launch_into(rm_gas, 3, tutorials_done);
    step(5);
    pause_and_continue(*this);
    step(5);
    // Collects the front layers found after the pause. Exactly one at its old place is expected,
    // so a second copy or a shifted one fails.
    std::vector<Vec2> fronts;
    for (const empty& layer : world().all<empty>()) {
        if (layer.sprite().name() == "background/bg_front_gas.png")
            fronts.push_back(layer.position());
    }
    EXPECT_THAT(fronts, ElementsAre(room_centre - Vec2(45, 7)));
}

}  // namespace
}  // namespace orbit
