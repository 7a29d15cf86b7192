/*
 * Starts the game over saves folders in all sorts of states and checks what it reads, repairs,
 * reports and writes back. The tests plant sealed maps, damaged bytes, folders, links or pipes
 * before a launch and compare the files afterwards with `saved`, which unseals a map, or `read`,
 * which gives the raw bytes. Several launches in one test share the folder, so the counters of
 * runs and sessions go up from one to the next. The last tests turn to update answers, translated
 * texts and debug keys.
 */
#include <sys/resource.h>

#include <csignal>

#include "frame/bare_rooms.h"
#include "frame/saves.h"
#include "frame/text_sprites.h"
#include "screens/gated_buttons.h"
#include "support/menus.h"
#include "support/planted.h"

namespace orbit {
namespace {

using testing::AnyOf;

/// Each saved map, with a value that is not its default.
const std::pair<std::string, Values::Map::value_type> maps[] = {
    {"setting.json", {"mks", 5.0}},
    {"metrica.json", {"first_shift", 0.0}},
    {"upd.map", {"flexible_start", 2.0}},
    {"intro_outro.json", {"show_movie", 1.0}},
    {"install_date.json", {"install_date", "202037"}},
    {"ver.json", {"ver", "1.0.1"}},
};

/// No file may grow while it lasts, as on a full disk.
struct DiskFull {
    DiskFull() {
        getrlimit(RLIMIT_FSIZE, &before);
        // By default this signal ends the process when a write passes the size limit. Ignored, it
        // lets the write fail with an error that the game can handle.
        signal(SIGXFSZ, SIG_IGN);
        rlimit none = before;
        // Only the soft limit goes down. The hard one stays, so the destructor may raise the soft
        // limit again without special rights.
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~DiskFull() { setrlimit(RLIMIT_FSIZE, &before); }

    // Taken before the limit is lowered, so the destructor can put back exactly what stood there.
    rlimit before{};
};

struct Start : BareRooms {
    void write(const std::string& name, const std::string& bytes) {
        // A failed assertion leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(host::write_file(options.saves / name, bytes));
    }
    // A missing file reads as empty text, just like an empty one, so a check that something is
    // absent passes for both.
    std::string read(const std::string& name) {
        return read_back(options.saves / name).value_or("");
    }
    /// Two starts with progress made between them: both are counted and the progress is kept,
    /// whatever stands in the storage area.
    void expect_two_starts_saved() {
        launch_past_logo();
        set_progress(0, 4);
        launch_past_logo();

        EXPECT_EQ(room(), Room::rm_menu);
        EXPECT_EQ(saved("setting.json").number("run"), 2);
        EXPECT_EQ(saved("setting.json").number("mks"), 4);
        EXPECT_EQ(saved("metrica.json").number("session_num"), 2);
        EXPECT_THAT(log(), Not(Contains(HasSubstr("save failed"))));
    }
    static std::string today() {
        const std::time_t now = std::chrono::system_clock::to_time_t(device().now());
        char text[16];
        // Month and day have no leading zeros, so the seventh of March ends in "37". At most eight
        // characters are written, which fits the buffer, and the count returned by `strftime`
        // becomes the length of the string. The time is the device's, so that it agrees with the
        // date the game reports.
        return {text, std::strftime(text, sizeof text, "%Y%-m%-d", std::localtime(&now))};
    }
};

TEST_F(Start, AFirstAndASecondStartReportThemselvesAndLeaveTheirMaps) {
    launch();
    const std::string installed = "date_install:{\"" + today() + "\":\"\"}";
    EXPECT_THAT(log(), Contains("$$ inst_1.0.12+" + installed));
    EXPECT_THAT(heard(), ElementsAre("logo_jingle"));
    EXPECT_EQ(saved("setting.json").text("lang"), "XX");
    EXPECT_EQ(saved("intro_outro.json").number("show_movie"), -4);
    EXPECT_EQ(saved("upd.map").text("last_showFlex"), "2001-06-12 10:49:15");
    EXPECT_EQ(saved("ver.json").text("ver"), "1.0.12");
    // The key can be read through `saved` but not in the raw file, since a map is not stored as
    // plain text.
    EXPECT_THAT(read("setting.json"), Not(HasSubstr("lang")));

    // The install date and the logo's start and end make three events. The room is left only 29
    // steps after the last of them.
    step_until([&] { return events().size() == 3; });
    EXPECT_THAT(events(), ElementsAre(installed, R"(logo:{"start":"1"})", R"(logo:{"end":"1"})"));
    EXPECT_EQ(colour_at(driver().shot(), {5, 5}), white);
    EXPECT_EQ(step_until([] { return room() != Room::rm_start; }), 29);
    EXPECT_THAT(actions("language_menu"), Contains("enter"));
    step_until([&] { return phrases().size() == 2; });
    EXPECT_THAT(phrases(), ElementsAre("hello", "gc_mks"));
    EXPECT_EQ(saved("intro_outro.json").number("show_movie"), 1);

    launch();
    step_until([] { return room() != Room::rm_start; });
    EXPECT_EQ(room(), Room::rm_menu);
    // The second start reports the install date again, while the logo events now carry the run
    // number 2.
    EXPECT_EQ(events().front(), installed);
    EXPECT_THAT(events(), testing::IsSupersetOf({R"(logo:{"start":"2"})", R"(logo:{"end":"2"})"}));
    step(seconds(10));
    EXPECT_THAT(phrases(), ElementsAre(AnyOf("hello", "gc_hi_long_time_ago")));
    EXPECT_EQ(saved("setting.json").number("run"), 2);
    EXPECT_EQ(saved("metrica.json").number("session_num"), 2);
    EXPECT_THAT(read("analytics.log"),
                HasSubstr(R"({"name":"inst_1.0.12+logo","parameters":{"end":"1"}})"));
}

TEST_F(Start, TheLogoIsSilentOnTheDesktopOrWithTheSoundOffAndTheGameStartsWithoutIt) {
    options.system = host::System::windows;
    launch();
    // On the desktop the logo already stands at frame 120 right after the launch, without its
    // jingle.
    EXPECT_EQ(the<start>().frame, 120);
    EXPECT_THAT(heard(), IsEmpty());

    options.system = host::System::android;
    write("setting.json", seal({{"sound", 0.0}}));
    // Without the logo's pictures the start room must still come to its end, here after 30 steps.
    remove_assets({"builtin/start"});
    launch();
    EXPECT_THAT(heard(), IsEmpty());
    EXPECT_EQ(step_until([] { return room() != Room::rm_start; }), 30);
}

TEST_F(Start, ADamagedMapIsMadeAnewAndTheOthersKeepTheirValues) {
    // A lost last byte, one flipped bit near the end, and 5000 bytes that were never a map.
    const std::function<void(std::string&)> damages[] = {
        [](std::string& bytes) { bytes.pop_back(); },
        [](std::string& bytes) { bytes[bytes.size() - 3] ^= 1; },
        [](std::string& bytes) { bytes.assign(5000, '\xA7'); },
    };
    // Six maps with three damages each make 18 launches. In each of them one map is damaged and
    // the other five are sound, so a fault that spreads to a neighbour shows.
    for (const auto& damaged : maps) {
        for (const auto& damage : damages) {
            for (const auto& [name, value] : maps) {
                std::string bytes = seal({value});
                if (name == damaged.first) damage(bytes);
                write(name, bytes);
            }
            launch();
            for (const auto& [name, value] : maps) {
                const Values now = saved(name);
                // The damaged map must hold the key again, now with its default. As each planted
                // value differs from the default, the next check tells a map made anew from one
                // that was kept.
                ASSERT_TRUE(now.entries.contains(value.first)) << name;
                EXPECT_EQ(now.entries.at(value.first) == value.second, name != damaged.first)
                    << name;
            }
        }
    }
}

TEST(SavedMap, NoCutAndNoFlippedBitGoesUnnoticed) {
    const std::string good = seal({{"mks", 3.0}, {"lang", "fr"}});
    ASSERT_EQ(unseal(good)->text("lang"), "fr");
    for (std::size_t at = 0; at < good.size(); ++at) {
        // Every shorter beginning is tried, from no bytes at all up to all but the last one.
        EXPECT_FALSE(unseal(good.substr(0, at))) << at;
        std::string flipped = good;
        // The flipped bit moves along with the byte: byte 0 loses or gains bit 0, byte 9 bit 1.
        // `%` binds tighter than the shift, so the shift is at most 7.
        flipped[at] ^= 1 << at % 8;
        EXPECT_FALSE(unseal(flipped)) << at;
    }
}

TEST_F(Start, AValueThatIsMissingOrUnfitReadsAsItsDefault) {
    // A text in place of a number, a language that is really a path, and two numbers far outside
    // every integer type, for which C++ defines no conversion. The run counter need only come out
    // positive.
    write("setting.json",
          seal({{"sound", "loud"}, {"lang", "../en"}, {"mks", -1e300}, {"run", 1e300}}));
    launch();
    EXPECT_TRUE(game().sound && game().music);
    EXPECT_EQ(game().current_mod, "XX");
    EXPECT_EQ(get_progress(0), 0);
    EXPECT_GT(game().run_count, 0);
}

TEST_F(Start, ASavedLanguageThatIsNotOfferedIsTakenAsTheDeviceMappingTakesIt) {
    struct Case {
        const char* saved;
        const char* taken;
        bool chosen_anew;
    };
    // On this English device, a language chosen anew is English, straight from the language room.
    for (const Case& one :
         {Case{"zz", "en", true}, Case{"in", "id", false}, Case{"mo", "ro", false}}) {
        SCOPED_TRACE(one.saved);
        write("setting.json", seal({{"lang", one.saved}}));
        launch();
        step_until_room(Room::rm_menu);
        EXPECT_EQ(game().current_mod, one.taken);
        EXPECT_EQ(actions("language_menu").empty(), !one.chosen_anew);
        EXPECT_THAT(log(), Not(Contains(HasSubstr("load error"))));
        EXPECT_EQ(the<lang_menu>().sprite().name(),
                  "lang/spr_lang_" + std::string(one.taken) + ".png");
    }
}

TEST_F(Start, TheFirstVersionThatRanDecidesTheInstallTag) {
    for (const auto& [first, tag] : {std::pair{"1.0.12", "inst"},
                                     {"1.0.2", "reinst"},
                                     {"1.1.0", "inst"},
                                     {"0.9.99", "reinst"},
                                     {"1", "reinst"},
                                     {"1.0.12.1", "inst"}}) {
        write("ver.json", seal({{"ver", first}}));
        launch();
        EXPECT_THAT(log(), Contains(StartsWith(std::string("$$ ") + tag + "_1.0.12+logo")))
            << first;
        // The file keeps the first version even though a later one is running, or the next start
        // would choose another tag.
        EXPECT_EQ(saved("ver.json").text("ver"), first);
    }
}

TEST_F(Start, ANewVersionTakesANewInstallDate) {
    // The version noted here is not the running one, so the date is replaced. In the test of
    // damaged maps a date without any version is kept.
    write("install_date.json", seal({{"install_date", "202037"}, {"install_ver", "1.0.1"}}));
    launch();
    EXPECT_EQ(saved("install_date.json").text("install_date"), today());
    EXPECT_EQ(saved("install_date.json").text("install_ver"), "1.0.12");
}

TEST_F(Start, ProgressNeverFallsAndAFailedSaveIsLoggedAndLeavesTheOldMapWhole) {
    launch();
    set_progress(0, 3);
    set_progress(0, 2);
    EXPECT_EQ(saved("setting.json").number("mks"), 3);

    // A disk with no room left for the new map, nor for the crash log.
    {
        // The limit holds only inside this block, so the checks after it run with the disk usable
        // again.
        const DiskFull full;
        set_progress(0, 4);
    }
    EXPECT_THAT(log(), Contains("save failed: setting.json"));
    // The file still has the old 3 while the running game goes on with 4: a failed save costs
    // neither the old map nor the progress in memory.
    EXPECT_EQ(saved("setting.json").number("mks"), 3);
    EXPECT_EQ(get_progress(0), 4);
}

TEST_F(Start, AFolderWhereANewMapIsWrittenStopsNoSave) {
    namespace fs = std::filesystem;
    for (const char* name : {"setting.json.new", "metrica.json.new"}) {
        // The inner folder keeps the outer one from being empty, so a plain remove or a rename
        // over it fails and the save has to find another name.
        fs::create_directories(options.saves / name / "kept");
    }
    expect_two_starts_saved();
    EXPECT_TRUE(fs::exists(options.saves / "setting.json.new/kept"));
}

TEST_F(Start, AFolderAtAMapsNameIsMovedAsideWithAllItHoldsAndTheMapIsSaved) {
    namespace fs = std::filesystem;
    for (const char* name : {"setting.json", "metrica.json"}) {
        fs::create_directories(options.saves / name / "inner");
        write(std::string(name) + "/inner/kept", "not the game's");
    }
    // A name beside it that is taken already.
    write("setting.json.aside", "not the game's");
    expect_two_starts_saved();
    EXPECT_EQ(read("setting.json.aside"), "not the game's");
    // The plain `.aside` name is taken by a file, so the folder goes to `-2`. The other map's
    // folder finds its first choice free.
    EXPECT_EQ(read("setting.json.aside-2/inner/kept"), "not the game's");
    EXPECT_EQ(read("metrica.json.aside/inner/kept"), "not the game's");
}

TEST_F(Start, TemporariesThatCutShortSavesLeftAreClearedAtTheNextStart) {
    namespace fs = std::filesystem;
    // A second start: `ver.json` stands already and is not written again, nor is `garage.png`
    // before a puzzle.
    launch_past_logo();
    // Saves that had to write beside a folder and were killed before they were done.
    std::vector<std::string> left;
    std::vector<std::string> names{"garage.png"};
    for (const auto& [name, value] : maps) names.push_back(name);
    for (const std::string& name : names) {
        // A folder at the usual temporary name, as in the test above, is what makes a save write
        // to a name with digits.
        fs::create_directories(options.saves / (name + ".new/kept"));
        for (const char* digits : {"3f09a2c4e1b7d605", "00c1d2e3f4a5b697"}) {
            write(left.emplace_back(name + ".new-" + digits), "cut short");
        }
    }
    // Names of another form, and what is not a plain file of the game's, are not its temporaries.
    const std::string kept[] = {"garage.png.new-3f09a2c4e1b7d60", "notes.new-3F09A2C4E1B7D605",
                                "photo.new-00c1d2e3f4a5b697x", "notes.new-3f09a2c4e1b7d605"};
    for (const std::string& name : kept) write(name, "not the game's");
    // The name has the right form with 16 digits, but it is a folder, so it must stay with what it
    // holds.
    fs::create_directories(options.saves / "setting.json.new-aaaaaaaaaaaaaaaa/inner");
    launch_past_logo();

    for (const std::string& name : left) EXPECT_FALSE(fs::exists(options.saves / name)) << name;
    for (const std::string& name : kept) EXPECT_EQ(read(name), "not the game's") << name;
    EXPECT_TRUE(fs::exists(options.saves / "setting.json.new-aaaaaaaaaaaaaaaa/inner"));
    EXPECT_EQ(saved("setting.json").number("run"), 2);
    EXPECT_TRUE(fs::exists(options.saves / "setting.json.new/kept"));
}

TEST_F(Start, ALinkInTheStorageAreaIsReplacedAndWhatItPointsToIsLeftAlone) {
    namespace fs = std::filesystem;
    // A map's place, the temporaries of two maps, and both logs.
    const std::string planted[] = {"setting.json", "metrica.json.new", "setting.json.new",
                                   "analytics.log", "crash.log"};
    const TempFolder outside;
    for (const std::string& name : planted) {
        ASSERT_TRUE(host::write_file(outside.path / name, "not the game's"));
        // Writing through such a link would change the file outside, so the game has to put a file
        // of its own in its place.
        fs::create_symlink(outside.path / name, options.saves / name);
    }
    launch_past_logo();
    dlog("a line for the crash log");

    for (const std::string& name : planted) {
        EXPECT_EQ(read_back(outside.path / name).value_or(""), "not the game's") << name;
        EXPECT_FALSE(fs::is_symlink(options.saves / name)) << name;
    }
    // The linked text is no map, so the run counts as the first one.
    EXPECT_EQ(saved("setting.json").number("run"), 1);
    EXPECT_EQ(saved("metrica.json").number("session_num"), 1);
    EXPECT_THAT(read("analytics.log"), HasSubstr("logo"));
    EXPECT_THAT(read("crash.log"), HasSubstr("a line for the crash log"));
}

TEST_F(Start, APipeOrASecondNameAtALogHoldsNothingUpAndGetsNothing) {
    namespace fs = std::filesystem;
    const std::string logs[] = {"analytics.log", "crash.log"};
    const TempFolder outside;
    // Opening a pipe for writing can block until someone reads from it, and a hard link shares its
    // bytes with the file outside. Neither is a symbolic link, so a check for those alone would
    // miss both.
    for (const bool piped : {true, false}) {
        SCOPED_TRACE(piped ? "pipes" : "hard links");
        std::vector<std::unique_ptr<PlantedPipe>> pipes;
        for (const std::string& name : logs) {
            // The first pass leaves ordinary logs behind, which have to go before the second can
            // plant its links.
            fs::remove(options.saves / name);
            if (piped) {
                pipes.push_back(std::make_unique<PlantedPipe>(options.saves / name));
            } else {
                plant_hard_link(outside.path / name, options.saves / name);
            }
        }
        launch_past_logo();
        dlog("a line for the crash log");

        for (const auto& pipe : pipes) EXPECT_EQ(pipe->bytes_written(), 0U);
        for (const std::string& name : logs) {
            if (!piped) {
                EXPECT_EQ(read_back(outside.path / name), "not the game's") << name;
            }
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(options.saves / name))) << name;
            // One name only: the log is a new file and no longer the one shared with the outside
            // folder.
            EXPECT_EQ(fs::hard_link_count(options.saves / name), 1U) << name;
        }
        EXPECT_THAT(read("analytics.log"), HasSubstr("logo"));
        EXPECT_THAT(read("crash.log"), HasSubstr("a line for the crash log"));
    }
}

TEST_F(Start, OnIosEveryThirdStartAsksTheSystemForAReviewEvenWhenRated) {
    options.system = host::System::ios;
    write("setting.json", seal({{"lang", "en"}, {"run", 1.0}, {"rate", 1.0}}));
    // The saved count is 1, so the first launch is run 2 and asks for nothing, and the second is
    // run 3 and asks once. The game's own dialog stays closed both times.
    for (const int requests : {0, 1}) {
        launch_past_logo();
        EXPECT_THAT(log(), Contains("review requested").Times(requests));
        EXPECT_EQ(open_dialog_name(), "");
    }
}

TEST_F(Start, UpdateAnswersAreRecordedAndAnImmediateOneIsForgottenAtTheNextStart) {
    // Posts an answer as the system would, gives the game one step to handle it, and returns the
    // map as it then stands on disk.
    const auto answer = [&](const char* event) {
        world().post({{"id", "Update"}, {"event", event}});
        step();
        return saved("upd.map");
    };
    launch_bare();
    EXPECT_EQ(answer("Immediate_close").number("immediate_start"), 0);
    EXPECT_EQ(answer("Flexible_close").number("immediate_start"), 1);
    EXPECT_EQ(answer("Flexible_close").number("flexible_start"), 2);

    // Offline, so that no news of the latest version can reset the map as it does at the end of
    // this test. The unknown event then changes neither number: 0 comes from the new start and 2
    // from before.
    options.offline = true;
    launch_bare();
    const Values kept = answer("Something_else");
    EXPECT_EQ(kept.number("immediate_start"), 0);
    EXPECT_EQ(kept.number("flexible_start"), 2);
    EXPECT_NE(kept.text("last_showFlex"), long_ago);

    // The bundled services say that this is the latest version.
    options.offline = false;
    launch_bare();
    EXPECT_EQ(saved("upd.map").entries, update_defaults().entries);
}

TEST_F(Start, TheTextsAreMadeAgainOnlyAfterTheLanguageRoom) {
    launch_bare();
    const Sprite english = text_sprite(Text::ok);
    game().current_mod = "tr";
    go(Room::rm_langSel);
    // Changing the language and entering its room leaves the old text in place. Only going on from
    // there makes the texts again, and then the old handle turns invalid.
    EXPECT_EQ(english.name(), "Ok");
    go(Room::rm_menu);
    EXPECT_FALSE(english);
    EXPECT_EQ(text_sprite(Text::like_and_rate).name(), "Oyunumuzu beğendin mi?\nOy verin!");
    EXPECT_EQ(text_sprite(Text::retry_download).name(), "retry download");
}

TEST_F(Start, TheDebugKeysActOnlyInADesktopRun) {
    for (const bool desktop : {false, true}) {
        options.system = desktop ? host::System::windows : host::System::android;
        launch_bare();
        // A picture from before the key press, to tell whether the key changes anything on the
        // screen.
        const host::Image plain = driver().shot();
        press(Key::end);
        EXPECT_EQ(driver().shot().rgba != plain.rgba, desktop);
        press(Key::alt);
        EXPECT_EQ(open_dialog_name(), desktop ? "start_lang" : "");
        press(Key::page_up);
        EXPECT_EQ(game().cur_stage, desktop ? 1 : 0);
    }
}

}  // namespace
}  // namespace orbit
