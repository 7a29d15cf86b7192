/*
 * Plays the photo room with simulated touches and counted steps, then checks its reports, sounds,
 * phrases and saved settings. The stage-driven tests run in stages 4, 7 and 11: one hands the room
 * to the shared solver, the other takes three photos by hand and follows them from tap to corner.
 * The last test touches nothing until the tutorial's own photo has come and gone.
 */
#include "frame/bg.h"
#include "missions/photo.h"
#include "missions/photo_controller.h"
#include "support/solve_scenes.h"

namespace orbit {
namespace {

constexpr Vec2 camera_button{915, 493};

class PhotoGame : public Play {
protected:
    // cur_stage counts from zero and the reported names from one, so stage 4 is looked up as
    // level_5_picture.
    Lines photo_actions() { return actions("level_" + to_text(game().cur_stage + 1) + "_picture"); }
};

class EveryPhotoGame : public PhotoGame, public testing::WithParamInterface<int> {};

TEST_P(EveryPhotoGame, TakesExactlyThreePhotosHoweverFastTheChildTaps) {
    for (const bool first_visit : {true, false}) {
        launch_into(Room::rm_photos, GetParam(), first_visit ? nullptr : tutorials_done);
        solve_photo_game(*this);
        EXPECT_EQ(room(), Room::rm_action_lvl);
        EXPECT_THAT(photo_actions(),
                    ElementsAre("enter", "picture+1", "picture+2", "picture+3", "exit"));
        EXPECT_EQ(std::count(heard().begin(), heard().end(), "shutter"), 3);
    }
}

TEST_P(EveryPhotoGame, EachPhotoComesOutSlidesToTheCornerAndTheViewChanges) {
    const int stage = GetParam();
    options.size = stage == 4   ? host::Size{1280, 720}
                   : stage == 7 ? host::Size{1024, 768}
                                : host::Size{1560, 720};
    launch_into(Room::rm_photos, stage, tutorials_done);
    std::set<std::string> views;
    for (int number = 1; number <= 3; ++number) {
        const std::string shot = "photo_" + to_text(stage) + "_" + to_text(number);
        // A view is told by sprite and animation together, and the set drops repeats, so three
        // entries at the end mean that no view came twice.
        views.insert(the<bg>().sprite().name() + std::string(the<bg>().animation()));
        look(shot + "_a");
        tap(camera_button);
        EXPECT_FALSE(the<photo_camera>().visible);
        EXPECT_EQ(step_until([] { return world().exists<photo>(); }), 11);
        EXPECT_TRUE(world().first<engine::Layer>(
            [&](const Instance& layer) { return layer.sprite().name() == photo_path(number); }));
        EXPECT_EQ(step_until([] { return the<photo>().small_photo; }), 15);
        step(80);
        look(shot + "_b");
        EXPECT_NEAR(the<photo>().x, 187, 1);
        EXPECT_NEAR(the<photo>().y, 470, 12);
        // The next round counts the steps until a photo exists, so this one must be gone first;
        // otherwise the count would be 0 and not 11.
        step_until([] { return !world().exists<photo>(); }, 30);
    }
    EXPECT_EQ(views.size(), 3);
    EXPECT_THAT(phrases().back(), StartsWith("gc_inspiration_1"));
}

INSTANTIATE_TEST_SUITE_P(Stages, EveryPhotoGame, testing::Values(4, 7, 11));

TEST_F(PhotoGame, TheFirstHandTakesAPhotoAndHintsGoOnAfterAFingerSlidOff) {
    launch_into(Room::rm_photos, 4);
    step_until([] { return world().exists<photo>(); });
    // The tutorial is stored as done once its photo exists, long before the room is finished.
    EXPECT_EQ(saved("setting.json").number("tutor_photo"), 1);
    step_until([] { return !world().exists<photo>(); });
    // The press on the button is enough for picture+2, although the finger comes up in the middle
    // of the room.
    drag(camera_button, room_centre);
    EXPECT_NEAR(step_until([] { return world().exists<photo_helper>(); }), hint_delay(), 1);
    step(60);
    EXPECT_THAT(photo_actions(),
                ElementsAre("enter", "picture+1", "tutorial_action", "after_tutorial_success",
                            "picture+2", "first_entrance_hint"));
    EXPECT_THAT(phrases(), ElementsAre("ph_lets_take_foto_iss_5", "ph_auto_light_tutor_foto",
                                       StartsWith("ph_help_foto_")));
}

}  // namespace
}  // namespace orbit
