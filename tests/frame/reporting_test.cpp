/*
 * Starts the game with bare rooms and checks what it reports to the outside and which values it
 * takes from there. A test sets its options first, then launches, and reads the collected events,
 * the log or the maps saved on disk. The saves folder outlives a launch, so launching twice shows
 * what one run hands to the next.
 */
#include "frame/analytics.h"
#include "frame/bare_rooms.h"
#include "frame/saves.h"
#include "support/http_server.h"

namespace orbit {
namespace {

struct Reporting : BareRooms {
    std::optional<std::string> event_log() {
        return read_back(options.saves / "log_analitika.txt");
    }
};

TEST_F(Reporting, ValuesAreNestedAndEscaped) {
    launch_bare();
    // The last value is the innermost one and those before it are nested keys, so {"a", "b", "c"}
    // gives {"a":{"b":"c"}}. A key on its own gets an empty text.
    for (const Lines& values :
         {Lines{}, {"a"}, {"a", "1"}, {"a", "b", "c"}, {"a", "b", "c", "d"}, {"\"\\", "\n"}}) {
        send_event("e", values);
    }
    EXPECT_THAT(events(),
                ElementsAre("e", R"(e:{"a":""})", R"(e:{"a":"1"})", R"(e:{"a":{"b":"c"}})",
                            R"(e:{"a":{"b":{"c":"d"}}})", R"(e:{"\"\\":"\n"})"));
    EXPECT_FALSE(event_log());

    // Drops what the first sends left behind, as the log is matched whole below.
    forget();
    game().event_log_save = true;
    send_event("e", {"a", "1"});
    EXPECT_THAT(log(), ElementsAre("Sending event:", "3", R"($$ e:{"a":"1"})"));
    EXPECT_EQ(event_log(), "\ne a 1 ");
}

TEST_F(Reporting, EachMiniGameRoomNamesItsPlaceAndTheOthersNone) {
    launch_bare();
    game().combination_num = 2;
    game().color = "blue";
    const std::pair<Room, const char*> places[] = {
        {Room::rm_puzzle, "_assemble"},
        {Room::rm_gas, "_fuel_station_2_blue"},
        {Room::rm_wash, "_car_wash"},
        {Room::rm_action_lvl, "_target_action"},
        {Room::rm_rocket_control, "_spaceship_course"},
        {Room::rm_photos, "_picture"},
        {Room::rm_cleaner, "_vacuum_cleaning"},
        {Room::rm_parad, "_parade"},
        {Room::rm_canister, nullptr},
        {Room::rm_menu, nullptr},
    };
    for (const auto& [place, suffix] : places) {
        go(place);
        EXPECT_EQ(game_suffix(), suffix ? std::optional<std::string>(suffix) : std::nullopt)
            << int(place);
    }
}

TEST_F(Reporting, AOnceOnlyEventIsNotSentAgainInALaterRun) {
    for (const std::size_t sent : {1, 0}) {
        launch_bare();
        // Both passes use the same saves folder: of the two calls in the first run one is sent,
        // and in the second run none.
        for (int i = 0; i < 2; ++i) Place::level("_picture").send_once("first", "first_shift");
        EXPECT_EQ(actions("level_1_picture").size(), sent);
    }
}

TEST_F(Reporting, TheTimeInARoomLeavesOutThePause) {
    launch_bare();
    go(Room::rm_wash);
    step(seconds(22));
    keep_and_pause();
    step(seconds(20));
    // 22 seconds and not 42, since the 20 spent in the pause do not count.
    EXPECT_EQ(the<Analytic>().time, 22);
    EXPECT_EQ(the<Analytic>().bucket, 2);
    return_to(Room::rm_wash);
    EXPECT_EQ(the<Analytic>().time, 0);
}

TEST_F(Reporting, TheStoryExperimentDrawsOnceAndReportsItsChoiceAtEveryStart) {
    const TempFolder served;
    ASSERT_TRUE(host::write_file(served.path / "config.json", R"({"intro_ab_test": 1})"));
    options.addresses.services = Options::file_url(served.path);
    std::set<double> drawn;
    // A launch without the saved map draws again, so seeds from 1 up are tried until both 0 and 1
    // have come up.
    for (options.seed = 1; drawn.size() < 2 && options.seed < 20; ++options.seed) {
        std::filesystem::remove(options.saves / "intro_outro.json");
        launch_bare();
        drawn.insert(*saved("intro_outro.json").number("show_movie"));
    }
    EXPECT_THAT(drawn, ElementsAre(0, 1));

    const std::string choice = to_text(*saved("intro_outro.json").number("show_movie"));
    // The seed has moved on by now, but the map still stands, so the choice reported must be the
    // saved one.
    launch_past_logo();
    EXPECT_THAT(events(), Contains(R"(inst_1.0.12_a_b_tests_events_intro:{"a_b_tests_variable":")" +
                                   choice + "\"}"));
}

TEST_F(Reporting, TheGamePlaysOnDefaultsWhileAServerKeepsItWaitingAndThenTakesItsValues) {
    HttpServer server(host::native::program_folder() / "services");
    server.serve("config.json", R"({"intro_on": 0})");
    server.fail(HttpServer::Fault::slow);
    options.addresses = {server.url(), server.url() + "/events"};
    launch_bare();
    EXPECT_TRUE(show_movie());

    server.fail(HttpServer::Fault::none);
    // The game has to keep stepping while the test waits, or it could not take in the late answer.
    wait_for([] { return !show_movie(); }, [&] { step(); });
    EXPECT_EQ(saved("intro_outro.json").number("movies_enable"), 0);
}

}  // namespace
}  // namespace orbit
