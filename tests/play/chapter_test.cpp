/*
 * Plays all twelve stages in one go and compares the reported entries and exits with the list that
 * places_of gives for the stages. The first test plays from empty saves and then again on the same
 * saves with the stories turned off by a served config; the second plays in a downloaded language
 * and listens for stray English sound files.
 */
#include <cstdio>

#include "frame/saves.h"
#include "support/menus.h"
#include "support/solve.h"

namespace orbit {
namespace {

using enum Room;

/// The places whose "enter" and "exit" a stage reports, in order.
Lines places_of(int stage) {
    switch (stage) {
    case 3: return {"_assemble", "_fuel_station", "_target_action", "_spaceship_course"};
    case 4:
    case 7: return {"_assemble", "_picture", "_target_action", "_spaceship_course"};
    case 9: return {"_assemble", "_spaceship_course", "_target_action", "_car_wash"};
    case 10: return {"_assemble", "_target_action", "_vacuum_cleaning"};
    case 11: return {"_assemble", "_picture", "_target_action", "_parade"};
    default: return {"_assemble", "_fuel_station", "_target_action", "_car_wash"};
    }
}

class Chapter : public Play {
protected:
    void play_through(bool with_stories) {
        const Stopwatch watch;
        const long began = runtime().frames();
        forget();
        // Eleven stages have four places and stage 10 has three, which makes 47; the opening and
        // closing stories bring it to 49.
        EXPECT_EQ(play_chapter(*this).size(), with_stories ? 49 : 47);
        std::printf("a chapter of %ld frames took %.1f s\n", runtime().frames() - began,
                    watch.ms() / 1000);

        Lines expected;
        for (int stage = 0; stage < 12; ++stage) {
            Lines places = places_of(stage);
            if (with_stories && stage == 0) places.insert(places.begin(), "_intro_story");
            if (with_stories && stage == 11) places.emplace_back("_outro_story");
            for (const std::string& place : places) {
                for (const char* action : {" enter", " exit"}) {
                    expected.push_back("level_" + to_text(stage + 1) + place + action);
                }
            }
        }
        EXPECT_EQ(entries_and_exits(), expected);
        EXPECT_EQ(saved("setting.json").number("mks"), 12);
    }

    /// Without those that the fuel station and the warming panel send under a second name.
    Lines entries_and_exits() {
        Lines found;
        for (const std::string& event : events()) {
            const std::string place = event.substr(0, event.find(':'));
            // The underscore after _fuel_station matters: level_1_fuel_station itself is kept, and
            // longer names built on it are dropped.
            if (!place.starts_with("level_") || place.ends_with("_food_warming") ||
                place.find("_fuel_station_") != std::string::npos) {
                continue;
            }
            for (const std::string action : {"enter", "exit"}) {
                // An event reads like level_1_assemble:{"enter"..., so the place is what stands
                // before the colon. An event without a colon is its own place, matches neither
                // action and is passed over.
                if (event.starts_with(place + ":{\"" + action + "\""))
                    found.push_back(place + " " + action);
            }
        }
        return found;
    }
};

TEST_F(Chapter, IsPlayedFromAnEmptyDeviceAndAgainWithTheStoriesOff) {
    launch_past_logo();
    play_through(true);
    EXPECT_EQ(phrases().back(), "coming_soon");
    EXPECT_THAT(log(), Contains("SET BANNER VIS 1"));
    step(15);
    // Stages count from 0 to 11, so 12 is one past the last and opens a dialog instead of a game.
    start_stage_from_menu(*this, 12);
    EXPECT_EQ(open_dialog_name(), "cooming_soon");

    const TempFolder server;
    ASSERT_TRUE(host::write_file(server.path / "config.json", R"({"intro_on": 0})"));
    options.addresses.services = Options::file_url(server.path);
    // The saves are left as they were, so the tutorials learnt in the first run must still be
    // marked as done here.
    launch_past_logo();
    for (const char* tutorial : {"puzzle", "gas", "wash", "rocket", "photo", "cleaner"}) {
        EXPECT_TRUE(game().setting.flag(std::string("tutor_") + tutorial)) << tutorial;
    }
    EXPECT_FALSE(show_movie());
    play_through(false);
}

TEST_F(Chapter, InADownloadedLanguagePlaysNoEnglishFile) {
    options.language = "fr";
    launch();
    step_until_room(rm_menu);
    play_through(true);
    EXPECT_THAT(heard(), Contains("sound/fr/gc_end_iss_2.ogg"));
    EXPECT_THAT(heard(), Not(Contains(StartsWith("sound/en/"))));
}

}  // namespace
}  // namespace orbit
