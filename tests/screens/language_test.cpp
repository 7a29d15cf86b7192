/*
 * Takes the language room from the first launch, or from the menu, through choosing, downloading
 * and installing a voice pack. The pack comes from a folder or from a local HttpServer that can
 * stall, slow down or refuse, and options have to be set before the launch that uses them. Success
 * leads to rm_menu with the language saved. A failure brings the grid back under a dialog:
 * start_lang at the first launch, no_inet when the player came from the menu.
 */
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "frame/swap_room.h"
#include "screens/dialog_parts.h"
#include "screens/dlg.h"
#include "screens/gated_buttons.h"
#include "screens/lang_buttons.h"
#include "screens/lang_control.h"
#include "support/http_server.h"
#include "support/menus.h"
#include "support/planted.h"

namespace orbit {
namespace {

namespace fs = std::filesystem;
constexpr const char* toast = "Check your network connection";

class LanguageRoom : public Play {
protected:
    void first_launch_on(const std::string& language, bool offline = false) {
        options.language = language;
        options.offline = offline;
        launch();
        // The room reached may be the menu or the language room, depending on the language, so the
        // caller has to check it.
        step_until([] { return room() != Room::rm_start; });
    }
    void go_there_from_the_menu() {
        push<lang_menu>(*this);
        answer_gate(*this);
        // Clears what was logged and heard on the way, so that later checks see only what happens
        // in the language room.
        forget();
    }
    static btn_lang* button(const std::string& code) {
        // Gives null when the grid has no such button, as during a download. The tests use the
        // result directly, so the grid must be there, and they look the button up again after each
        // change of room.
        return world().first<btn_lang>([&](const btn_lang& each) { return each.locale == code; });
    }
    static Lines grid() {
        Lines codes;
        for (const btn_lang& each : world().all<btn_lang>()) codes.push_back(each.locale);
        return codes;
    }
    long toasts() {
        return std::count_if(log().begin(), log().end(),
                             [](const std::string& line) { return line.ends_with(toast); });
    }
    /// Serves the French pack from a folder of its own.
    void serve_the_pack() {
        const host::Path sound = options.assets / "../services/sound";
        // A test may serve the pack more than once from this folder, and fs::copy refuses to
        // overwrite files that are already there.
        fs::remove_all(server.path / "sound");
        fs::create_directories(server.path / "sound");
        fs::copy(sound / "fr.json", server.path / "sound");
        fs::copy(sound / "fr", server.path / "sound/fr");
        options.addresses.services = Options::file_url(server.path);
    }
    /// Serves the French pack with one file damaged.
    void serve_a_bad_pack() {
        serve_the_pack();
        // The listing still describes the real hello.ogg, so the damage can be found only by
        // checking the file that arrived.
        ASSERT_TRUE(host::replace_file(server.path / "sound/fr/hello.ogg", "noise"));
    }

    /// The files of the French pack, as the bundled listing names them.
    static Lines french_files() {
        const auto listing = nlohmann::json::parse(
            *read_back(host::native::program_folder() / "services/sound/fr.json"));
        Lines names;
        for (const auto& file : listing["languages"][0]["files"])
            names.push_back("sound/fr/" + file["name"].get<std::string>());
        return names;
    }
    /// What was asked of the server since it had had that many requests, in order of name.
    static Lines requested_since(const HttpServer& web, std::size_t before) {
        const auto requests = web.requests();
        Lines targets;
        for (std::size_t i = before; i < requests.size(); ++i) {
            if (requests[i].target.starts_with("sound/")) targets.push_back(requests[i].target);
        }
        // Several files are fetched at once, so the order of the requests is not fixed and has to
        // be evened out before comparing.
        std::sort(targets.begin(), targets.end());
        return targets;
    }
    void wait_for_menu_or_dialog() {
        // The server answers in real time, not in frames, so the game is stepped for as long as it
        // takes. Both outcomes end the wait, and the caller checks which one came.
        wait_for([] { return room() == Room::rm_menu || open_dialog_name() != ""; },
                 [&] { step(); });
    }

    TempFolder server;
};

TEST_F(LanguageRoom, AnEnglishDeviceGoesStraightToTheMenuEvenOffline) {
    first_launch_on("en", true);
    EXPECT_EQ(room(), Room::rm_menu);
    EXPECT_EQ(saved("setting.json").text("lang"), "en");
    // Nobody had to choose a language, so no tap is counted.
    EXPECT_EQ(saved("metrica.json").number("first_language_tap"), 0);
    EXPECT_THAT(phrases(), ElementsAre("hello"));
}

TEST_F(LanguageRoom, AFrenchDeviceFetchesItsPackAndSpeaksFrench) {
    first_launch_on("fr");
    EXPECT_THAT(grid(), IsEmpty());
    // At the first launch the back key must not cancel the download: the pack still arrives and no
    // tap_back is logged.
    press(Key::back);
    step_until([] { return the<lang_control>().dl > the<lang_control>().dl_size / 2; });
    look("download");
    step_until_room(Room::rm_menu);
    EXPECT_THAT(actions("language_menu"), ElementsAre("enter", "language_success"));
    // The language has to reach the voices, the saved setting, the menu's flag and the texts of
    // the dialogs.
    EXPECT_THAT(heard(), Contains("sound/fr/hello.ogg"));
    EXPECT_EQ(saved("setting.json").text("lang"), "fr");
    EXPECT_EQ(the<lang_menu>().sprite().name(), "lang/spr_lang_fr.png");
    press(Key::back);
    step();
    EXPECT_THAT(the<dlg_text>().sprite().name(), HasSubstr("quitter"));
}

TEST_F(LanguageRoom, OfflineItAsksAndOnlyTheDialogsButtonsLeadOn) {
    first_launch_on("fr", true);
    step(10);
    look("offline_first");
    // There is no language to fall back on yet, so neither the back key nor a tap outside may
    // close this dialog, and it has no close button.
    press(Key::back);
    tap({20, 300});
    ASSERT_EQ(open_dialog_name(), "start_lang");
    EXPECT_FALSE(world().exists<btn_close>());

    // Three quick pushes add no second toast while the first is showing. After 90 more frames a
    // push brings the next one.
    for (int i = 0; i < 3; ++i) push_dialog_button(*this, "retry download");
    EXPECT_EQ(toasts(), 1);
    step(90);
    push_dialog_button(*this, "retry download");
    EXPECT_EQ(toasts(), 2);

    driver().set_offline(false);
    push_dialog_button(*this, "retry download");
    // With the network back, the same button closes the dialog at once and the download starts.
    EXPECT_EQ(open_dialog_name(), "");
    step_until_room(Room::rm_menu);
    EXPECT_EQ(game().current_mod, "fr");
    EXPECT_THAT(actions("language_menu"),
                ElementsAre("first_enter", "enter", "first_language_success"));
}

TEST_F(LanguageRoom, OfflineTheGridIsGreyUntilTheNetworkIsBack) {
    first_launch_on("de", true);
    step();
    push_dialog_button(*this, "select another language");
    look("offline_grid");
    // A point 80 units left of the button's centre, where its flag is drawn. Red and blue are
    // nearly equal there as long as the flag is grey.
    const Vec2 flag = button("de")->position() - Vec2(80, 0);
    const auto grey = [&] {
        const Colour colour = colour_at(driver().shot(), flag);
        return std::abs(colour.r - colour.b) < 0.02;
    };
    EXPECT_TRUE(grey());
    // A grey button can still be pushed, but it opens the dialog and starts no download.
    push(*this, button("es"));
    EXPECT_EQ(open_dialog_name(), "no_inet");
    press(Key::back);
    driver().set_offline(false);
    // The room has to notice the network by itself; nothing is pushed in these 150 steps.
    step(150);
    EXPECT_FALSE(grey());

    // English comes with the game, so the menu opens within the push, without a download.
    push(*this, button("en"));
    EXPECT_EQ(room(), Room::rm_menu);
    EXPECT_THAT(actions("language_menu"),
                ElementsAre("first_enter", "enter", "first_language_tap", "language_tap"));
}

TEST_F(LanguageRoom, ADeviceLanguageWithoutVoicesLeavesTheChoiceToTheChild) {
    first_launch_on("sv");
    ASSERT_EQ(grid().size(), 19);
    EXPECT_EQ(grid().front(), "en");
    // With no voices for the device's language, English is put first and blinks as a suggestion.
    EXPECT_TRUE(button("en")->blink);
    EXPECT_EQ(button(grid()[5])->position(), Vec2(390, 170));
    // No language has been chosen yet, so the back button must not lead to the menu.
    push<btn_loc_back>(*this);
    EXPECT_EQ(room(), Room::rm_langSel);
    look("first_grid");
}

TEST_F(LanguageRoom, PresentLanguagesComeFirstAndNeedNoNetwork) {
    first_launch_on("fr");
    step_until_room(Room::rm_menu);
    go_there_from_the_menu();
    push(*this, button("de"));
    step_until_room(Room::rm_menu);

    driver().set_offline(true);
    go_there_from_the_menu();
    const Lines codes = grid();
    // The current language comes first, then the other fetched pack, then English.
    EXPECT_THAT(Lines(codes.begin(), codes.begin() + 3), ElementsAre("de", "fr", "en"));
    EXPECT_TRUE(button("de")->sel);
    // Choosing the current language again leads back without a word, while the change to French
    // below is spoken from the stored pack, still offline.
    push(*this, button("de"));
    EXPECT_THAT(phrases(), IsEmpty());
    go_there_from_the_menu();
    push(*this, button("fr"));
    EXPECT_THAT(heard(), Contains(StartsWith("sound/fr/")));
}

TEST_F(LanguageRoom, BackCancelsADownloadAndInstallsNothing) {
    launch_into_menu(*this);
    step(60);
    go_there_from_the_menu();
    push(*this, button("fr"));
    step_until([] { return the<lang_control>().download; });
    press(Key::back);
    // A hundred steps give late answers of the cancelled download time to arrive; they must
    // neither change the room nor install the pack.
    step(100);
    ASSERT_EQ(room(), Room::rm_langSel);
    EXPECT_TRUE(button("fr")->download);
    EXPECT_FALSE(fs::exists(options.saves / "sound/fr"));
    // The first back ended the download and this one leaves the room, which is why tap_back is
    // logged twice.
    push<btn_loc_back>(*this);
    EXPECT_EQ(room(), Room::rm_menu);
    EXPECT_EQ(game().current_mod, "en");
    EXPECT_THAT(actions("language_menu"),
                ElementsAre("first_language_tap", "tap_back", "enter", "tap_back"));
}

TEST_F(LanguageRoom, OnASlowLineThePackComesAndFromAServerThatStopsTheGridComesBack) {
    HttpServer web(host::native::program_folder() / "services");
    options.addresses.services = web.url();
    options.stall_limit = std::chrono::seconds(1);
    launch_into_menu(*this);
    step(60);
    go_there_from_the_menu();
    const auto wait_until = [&](const std::function<bool()>& done) {
        wait_for(done, [&] { step(); });
    };

    // The path ends in a slash, so the listing sound/fr.json still arrives and the stall hits the
    // files after it.
    web.fail(HttpServer::Fault::stall, "sound/fr/");
    push(*this, button("fr"));
    EXPECT_THAT(grid(), IsEmpty());
    wait_until([] { return open_dialog_name() == "no_inet"; });
    EXPECT_EQ(grid().size(), 19);
    EXPECT_TRUE(button("fr")->download);
    // Not even a folder for a partial download may be left when no file was completed.
    EXPECT_TRUE(fs::is_empty(options.saves / "sound"));

    press(Key::back);
    // The listing alone takes more than three times the limit.
    web.trickle(3 << 10, "sound/fr.json");
    push(*this, button("fr"));
    wait_until([] { return room() == Room::rm_menu || open_dialog_name() == "no_inet"; });
    ASSERT_EQ(room(), Room::rm_menu);
    EXPECT_EQ(saved("setting.json").text("lang"), "fr");
    EXPECT_THAT(heard(), Contains(StartsWith("sound/fr/")));
    EXPECT_THAT(actions("language_menu"),
                ElementsAre("first_language_tap", "language_tap", "first_language_success"));
}

TEST_F(LanguageRoom, AtTheFirstLaunchAServerThatDripsIsGivenUpAndARetryCanStillBringThePack) {
    HttpServer web(host::native::program_folder() / "services");
    options.addresses.services = web.url();
    options.stall_limit = std::chrono::milliseconds(500);
    // The listing may then take little more than the stall limit; at this rate it needs three
    // seconds, and it never stalls.
    options.slowest_rate = 4 << 20;
    web.trickle(4 << 10, "sound/fr.json");
    first_launch_on("fr");
    EXPECT_THAT(grid(), IsEmpty());
    wait_for([] { return room() == Room::rm_menu || open_dialog_name() == "start_lang"; },
             [&] { step(); });
    ASSERT_EQ(open_dialog_name(), "start_lang");
    look("dripping_server");
    EXPECT_EQ(toasts(), 1);
    EXPECT_TRUE(button("fr")->download);
    // "XX" stands as long as no language has been set, so the failed download must not have set
    // one.
    EXPECT_EQ(game().current_mod, "XX");

    // Also lifts the slow rate, so the retry gets the whole pack.
    web.fail(HttpServer::Fault::none);
    push_dialog_button(*this, "retry download");
    wait_for([] { return room() == Room::rm_menu || open_dialog_name() != ""; }, [&] { step(); });
    ASSERT_EQ(room(), Room::rm_menu);
    EXPECT_EQ(saved("setting.json").text("lang"), "fr");
    EXPECT_THAT(heard(), Contains(StartsWith("sound/fr/")));
}

TEST_F(LanguageRoom, ARetryFetchesOnlyTheFilesThatTheFailedDownloadDidNotKeep) {
    HttpServer web(host::native::program_folder() / "services");
    options.addresses.services = web.url();
    // The server gives out 60 files and then refuses.
    web.fail(HttpServer::Fault::unavailable, "sound/fr/", 60);
    first_launch_on("fr");
    wait_for_menu_or_dialog();
    ASSERT_EQ(open_dialog_name(), "start_lang");
    Lines kept;
    // Files that arrived whole are kept in fr.part until the pack is complete.
    for (const auto& entry : fs::directory_iterator(options.saves / "sound/fr.part"))
        kept.push_back("sound/fr/" + entry.path().filename().string());
    // The fourth file in flight may have been given up when the server said no.
    EXPECT_GE(kept.size(), 57);
    EXPECT_LE(kept.size(), 60);

    web.fail(HttpServer::Fault::none);
    // Counted before the retry, so that the requests of the failed download are left out.
    const std::size_t before = web.requests().size();
    push_dialog_button(*this, "retry download");
    wait_for_menu_or_dialog();
    ASSERT_EQ(room(), Room::rm_menu);
    // The listing is fetched again each time, whatever was kept.
    Lines expected = {"sound/fr.json"};
    std::sort(kept.begin(), kept.end());
    const Lines all = french_files();
    // set_difference needs both ranges in order: kept has just been sorted, and the names in the
    // listing have to come sorted already.
    std::set_difference(all.begin(), all.end(), kept.begin(), kept.end(),
                        std::back_inserter(expected));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(requested_since(web, before), expected);
    // The pack has 157 files. With 58 of them kept, the retry asks for 1 + 99 = 100.
    EXPECT_EQ(expected.size(), 1 + 157 - kept.size());
    EXPECT_EQ(saved("setting.json").text("lang"), "fr");
    EXPECT_THAT(heard(), Contains(StartsWith("sound/fr/")));
}

TEST_F(LanguageRoom, WithTheSettingsLostAWholePackNeedsNoFile) {
    HttpServer web(host::native::program_folder() / "services");
    options.addresses.services = web.url();
    first_launch_on("fr");
    wait_for_menu_or_dialog();
    ASSERT_EQ(room(), Room::rm_menu);
    ASSERT_EQ(requested_since(web, 0).size(), 1 + 157);

    // Losing the settings makes the next launch a first one again, while the pack stays in the
    // saves.
    fs::remove(options.saves / "setting.json");
    const std::size_t before = web.requests().size();
    first_launch_on("fr");
    EXPECT_THAT(grid(), IsEmpty());
    wait_for_menu_or_dialog();
    ASSERT_EQ(room(), Room::rm_menu);
    // The listing alone is asked for; the files on the disk are checked against it and found
    // complete.
    EXPECT_THAT(requested_since(web, before), ElementsAre("sound/fr.json"));
    EXPECT_EQ(saved("setting.json").text("lang"), "fr");
    EXPECT_THAT(heard(), Contains(StartsWith("sound/fr/")));
}

TEST_F(LanguageRoom, AtTheFirstLaunchAServerThatSendsAByteNowAndThenIsGivenUpWithinFiveMinutes) {
    using namespace std::chrono;
    // A byte every fifteen seconds never stalls; here every time is forty times shorter.
    constexpr int shorter = 40;
    HttpServer web(host::native::program_folder() / "services");
    options.addresses.services = web.url();
    // Times are divided by 40 and the rate is multiplied by it, which keeps their proportions. A
    // byte now comes every 15000 / 40 = 375 ms, and the five minutes become 7.5 seconds.
    options.stall_limit = host::stall_limit / shorter;
    options.slowest_rate = host::slowest_rate * shorter;
    web.drip(milliseconds(15'000) / shorter, true, "sound/");
    const auto began = steady_clock::now();
    first_launch_on("fr");
    EXPECT_THAT(grid(), IsEmpty());
    wait_for([] { return room() == Room::rm_menu || open_dialog_name() == "start_lang"; },
             [&] { step(); });
    EXPECT_EQ(open_dialog_name(), "start_lang");
    // The silence between two bytes stays within the stall limit, so it is the slowest rate that
    // has to end this download.
    EXPECT_LT(steady_clock::now() - began, milliseconds(300'000) / shorter);
    EXPECT_EQ(game().current_mod, "XX");
}

TEST_F(LanguageRoom, OnALineOfTwoKilobytesASecondTheBarMovesWithinSeconds) {
    HttpServer web(host::native::program_folder() / "services");
    options.addresses.services = web.url();
    web.trickle(2 << 10, "sound/", true);
    using namespace std::chrono;
    first_launch_on("fr");
    const auto began = steady_clock::now();
    const auto bar_after = [&](std::chrono::seconds time) {
        // The time counts from the start of the download and not from this call, so the second
        // call, with 30, waits only the 15 seconds that are left. The short sleep keeps the loop
        // from stepping without a break.
        while (steady_clock::now() - began < time) {
            step();
            std::this_thread::sleep_for(milliseconds(10));
        }
        return the<lang_control>().dl / the<lang_control>().dl_size;
    };
    // The bar's frame lights up from its left end: at first its outer ring is blue there.
    const Vec2 left_end(215, 288);
    const auto lit = [&] {
        const Colour colour = colour_at(driver().shot(), left_end);
        return colour.g > colour.b;
    };
    EXPECT_FALSE(lit());
    const double early = bar_after(std::chrono::seconds(15));
    EXPECT_GT(early, 0);
    EXPECT_GT(bar_after(std::chrono::seconds(30)), early);
    EXPECT_TRUE(lit());
    look("slow_line");
    // After 30 seconds the download is still running: this line is slow, but not slow enough to be
    // given up.
    EXPECT_EQ(room(), Room::rm_langSel);
}

TEST_F(LanguageRoom, ADamagedPackChangesNothingAndTheGridComesBackOnce) {
    serve_a_bad_pack();
    first_launch_on("fr");
    step_until([] { return open_dialog_name() == "start_lang"; });
    step();
    EXPECT_EQ(toasts(), 1);
    // The dialog offers English as a way on, and it is saved like any other choice.
    push_dialog_button(*this, "start en language");
    EXPECT_EQ(saved("setting.json").text("lang"), "en");

    go_there_from_the_menu();
    push(*this, button("fr"));
    step_until([] { return open_dialog_name() == "no_inet"; });
    // A second error arrives after the failure has been dealt with. The grid must not be built
    // again, or there would be 38 buttons instead of 19.
    world().post({{"id", "remote_assets"}, {"status", "error"}});
    step();
    EXPECT_EQ(grid().size(), 19);
    EXPECT_TRUE(button("fr")->download);
    EXPECT_EQ(game().current_mod, "en");
}

// A pipe in the services folder, even one that would give the right bytes to a reader that
// waited, is refused at once, as a file that is missing.
TEST_F(LanguageRoom, APipeInTheServicesFolderIsNeverWaitedOnAndTheDownloadFails) {
    // The pipe stands in for the listing in the first turn and for a voice file in the second, as
    // the two are fetched at different stages.
    for (const std::string planted : {"sound/fr.json", "sound/fr/hello.ogg"}) {
        SCOPED_TRACE(planted);
        serve_the_pack();
        const host::Path place = server.path / planted;
        // Read before the file is removed, so that the pipe offers the right bytes and only its
        // being a pipe can make the download fail.
        const std::string bytes = read_back(place).value();
        fs::remove(place);
        const ServedPipe pipe(place, bytes);
        // Each turn gets its own saves, such as "saves of fr.json". The turn before ended with
        // English saved, and with those settings this would not be a first launch.
        options.saves = server.path / ("saves of " + fs::path(planted).filename().string());
        first_launch_on("fr");
        wait_for_menu_or_dialog();
        EXPECT_EQ(open_dialog_name(), "start_lang");
        EXPECT_FALSE(fs::exists(options.saves / "sound/fr"));
        push_dialog_button(*this, "start en language");
        EXPECT_EQ(room(), Room::rm_menu);
        EXPECT_EQ(saved("setting.json").text("lang"), "en");
    }
}

TEST_F(LanguageRoom, OnlyPlainLanguageCodesAndWholePacksCount) {
    remove_assets({"sound/languages.json"});
    // The list is put back at once with other entries, so no content is missing in this run.
    expect_missing_content = false;
    // Of the eight entries only "fr" and "de" are plain codes. Paths, capitals, a blank, an empty
    // text and a number are dropped, and "en" is offered without being listed.
    ASSERT_TRUE(
        host::replace_file(options.assets / "sound/languages.json",
                           R"(["fr", "../../saves", "fr/../de", "DE", "", 7, "d e", "de"])"));
    // What a download that was cut off, or a pack that lost a file, leaves behind.
    for (const char* stray : {"sound/fr/hello.ogg", "sound/de.part/hello.ogg"}) {
        fs::create_directories((options.saves / stray).parent_path());
        ASSERT_TRUE(host::replace_file(options.saves / stray, "noise"));
    }
    // A Swedish device starts no download of its own, so the grid comes up with the stray files
    // untouched.
    first_launch_on("sv");
    EXPECT_THAT(grid(), ElementsAre("en", "fr", "de"));
    // A folder with a voice file in it does not make a pack, so both languages still have to be
    // downloaded.
    EXPECT_TRUE(button("fr")->download);
    EXPECT_TRUE(button("de")->download);
}

TEST_F(LanguageRoom, AManifestLargerThanAnyPackNeedsIsLeftUnreadAndThePackComesAgain) {
    first_launch_on("fr");
    step_until_room(Room::rm_menu);
    // The pack's own manifest, padded with blanks far past what the most files can take.
    const host::Path manifest = options.saves / "sound/fr/pack.json";
    const std::string own = read_back(manifest).value();
    // The blanks go in after the opening brace, so this is still valid JSON with the same content.
    // Only its size, over 1048576 bytes, can be the reason to reject it.
    ASSERT_TRUE(host::replace_file(manifest, "{" + std::string(1 << 20, ' ') + own.substr(1)));

    go_there_from_the_menu();
    EXPECT_TRUE(button("fr")->download);
    EXPECT_FALSE(button("en")->download);
    push(*this, button("fr"));
    step_until_room(Room::rm_menu);
    // The new download has to replace the padded manifest with one equal to the first, byte for
    // byte.
    EXPECT_EQ(read_back(manifest), own);
    EXPECT_EQ(game().current_mod, "fr");
}

TEST_F(LanguageRoom, TheBarShowsTheShareThatHasArrivedAndStaysEmptyWithoutOne) {
    first_launch_on("fr");
    // The real download is cancelled and given 12 steps to fall silent, so that the bar is moved
    // only by the messages posted below.
    game().services.catalogue.cancel();
    step(12);
    const auto bar_after = [&](Values::Value arrived, double total) {
        world().post({{"id", "remote_assets"},
                      {"status", "download"},
                      {"downloaded_size", arrived},
                      {"total_size", total}});
        const host::Image shot = driver().shot();
        // The two points lie on the left and right halves of the bar, so half a download changes
        // the first and leaves the second as it was.
        return std::pair(colour_at(shot, {450, 288}), colour_at(shot, {570, 288}));
    };
    const auto empty = bar_after(0.0, 100);
    const auto half = bar_after(50.0, 100);
    EXPECT_NE(half.first, empty.first);
    EXPECT_EQ(half.second, empty.second);
    // A total of 0 gives no share to show, and neither does a size that is not a number. The bar
    // goes back to empty instead of keeping the half it showed before.
    EXPECT_EQ(bar_after(50.0, 0), empty);
    EXPECT_EQ(bar_after("much", 100), empty);
}

}  // namespace
}  // namespace orbit
