/*
 * Runs the built programs as separate processes and judges them by exit status, output lines and
 * the files they leave behind. The fixture holds a working folder and a time zone; its playtest()
 * starts the program there with fresh saves, feeds it commands and parses one JSON answer from
 * each line. Tests that need another environment, or that expect a refusal, build their own
 * command lines. The last test calls user_data_folder() inside this process instead, and so has to
 * put the environment back.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "support/command.h"
#include "support/http_server.h"
#include "support/play.h"

namespace orbit {
namespace {

using nlohmann::json;
using testing::SizeIs;

// The path has to hold from any working folder, because `env -C` changes folder before it starts
// the program.
std::string program(const char* name) {
    return host::native::program_folder() / name;
}

struct Programs : testing::Test {
    /// A first start of the playtest, from another working folder; gives its answers without "ms".
    std::vector<json> playtest(const std::string& commands, const Lines& options = {}) {
        // The saves go when the call returns, so runs share nothing except `folder`, which lasts
        // for the whole test.
        const TempFolder saves;
        Lines words{"env",     "-C",       folder.path, zone, program("playtest"),
                    "--saves", saves.path, "--lang",    "en"};
        // The options come last, so a "--lang" among them is read after the "en" above, as the
        // French run needs.
        words.insert(words.end(), options.begin(), options.end());
        const Outcome outcome = run_command(words, commands);
        // A fatal ASSERT cannot be used here, as it returns nothing and this function gives a
        // value.
        EXPECT_EQ(outcome.status, 0);
        std::vector<json> answers;
        for (const std::string& line : outcome.out) {
            json& answer = answers.emplace_back(json::parse(line));
            // erase() gives the number of keys removed. A normal answer must have its "ms" and an
            // error must not; once it is gone, the answers of two runs can be compared whole.
            EXPECT_EQ(answer.erase("ms"), answer.contains("error") ? 0U : 1U);
        }
        return answers;
    }
    std::string take_shot() {
        // The shot's relative path puts it in the program's working folder. If there is none,
        // value() throws and the test fails.
        const std::string bytes = read_back(folder.path / "a shot.png").value();
        // The file is removed so that a later run which draws nothing cannot pass on this one's
        // picture.
        std::filesystem::remove(folder.path / "a shot.png");
        return bytes;
    }

    TempFolder folder;
    /// The time zone of the next run.
    std::string zone = "TZ=UTC";
};

TEST_F(Programs, EachCommandIsAnsweredWithWhatHappenedSinceTheLastAnswer) {
    const auto answers =
        playtest("step 2\nlist\nshot a shot.png\nkey Left Alt\nstep 0", {"--size", "320x240"});
    // Five commands must give five answers, including those with nothing to tell. Later lines
    // index the answers by command, so a wrong count has to stop the test here.
    ASSERT_THAT(answers, SizeIs(5));
    EXPECT_THAT(answers[0]["log"].get<Lines>(), Contains(R"($$ inst_1.0.12+logo:{"start":"1"})"));
    EXPECT_EQ(answers[0]["heard"], json({"logo_jingle"}));
    // The frame is 3 after two steps because one of the commands in between took a frame, while
    // "step 0" takes none. The log and the sounds are empty because earlier answers have already
    // given theirs.
    EXPECT_EQ(
        answers[4],
        json::parse(R"({"frame": 3, "room": "rm_start", "ended": false, "log": [], "heard": []})"));

    json logo = answers[1]["instances"].at(0);
    EXPECT_THAT(logo["box"], SizeIs(4));
    EXPECT_NE(logo["animation"], "");
    // The box and the animation have had their looser checks; without them the rest can be
    // compared exactly. `logo` is a copy, so the answer itself stays whole.
    logo.erase("box"), logo.erase("animation");
    EXPECT_EQ(
        logo,
        json::parse(
            R"({"id": 1, "object": "start", "x": 512, "y": 287.5, "depth": 0, "visible": true, "sprite": "builtin/start.json"})"));

    const auto shot = host::decode_png(take_shot());
    ASSERT_TRUE(shot);
    // The picture follows "--size" and not the room's own measures.
    EXPECT_EQ(Vec2(shot->width, shot->height), Vec2(320, 240));
}

TEST_F(Programs, ABadCommandAnswersWithAnErrorAndChangesNothing) {
    // Each entry breaks a command in its own way: a word that is unknown, missing or left over, or
    // a number that is negative, fractional, too large or not a number at all. The last holds
    // bytes that are not valid UTF-8, which a JSON answer could not repeat as they are.
    const Lines bad = {"",
                       "jump",
                       "step",
                       "step -1",
                       "step 1.5",
                       "step 1 1",
                       "step 99999999999",
                       "down 5 0 0",
                       "down 0 1",
                       "down 0 nan 1",
                       "move 0 1 1e99",
                       "up",
                       "up x",
                       "key",
                       "key No Such Key",
                       "list all",
                       "shot",
                       "shot no/such/folder.png",
                       "\xFF\xFE"};
    std::string commands = "step 1\nlist\n";
    for (const std::string& command : bad) commands += command + "\n";
    const auto answers = playtest(commands + "list\n");
    // The three more are the good "step 1" and "list" before the bad lines and the "list" after
    // them, so 19 bad lines make 22 answers and bad line i is answered at i + 2.
    ASSERT_THAT(answers, SizeIs(bad.size() + 3));
    for (std::size_t i = 0; i < bad.size(); ++i) {
        EXPECT_TRUE(answers[i + 2].size() == 1 && answers[i + 2].contains("error")) << bad[i];
    }
    // The same "list" must read alike before and after the bad lines, which shows that none of
    // them moved the game on.
    EXPECT_EQ(answers.back(), answers[1]);
}

TEST_F(Programs, ASeedAndItsCommandsReplayARunExactly) {
    // Into the first stage's puzzle, past its story.
    ASSERT_TRUE(host::write_file(folder.path / "config.json", R"({"intro_on": 0})"));
    // Finger 0 taps and is lifted, while finger 1 goes down, moves and is still down when the
    // picture is taken. The replay thus covers a drag in progress too.
    const std::string commands =
        "step 400\nlist\ndown 0 512 200\nstep 2\nup 0\nstep 400\n"
        "down 1 90 300\nstep 2\nmove 1 300 400\nstep 9\nlist\nshot a shot.png\n";
    const auto run = [&](const char* seed, Lines options = {}) {
        // The test's folder also serves as the services address, which is how the game comes by
        // the config.json written above.
        options.insert(options.end(), {"--size", "320x180", "--seed", seed, "--services",
                                       Options::file_url(folder.path)});
        const auto answers = playtest(commands, options);
        // The picture is compared as the bytes of its file, so a single differing pixel counts.
        return std::pair(answers, take_shot());
    };
    const auto first = run("7");
    // Two runs that stopped at the same early screen would also be equal, so the run must first be
    // shown to have reached the puzzle.
    ASSERT_EQ(first.first.back()["room"], "rm_puzzle");
    // Comparing inside EXPECT_TRUE reports a failure as a plain false, where EXPECT_EQ would print
    // both runs with their pictures.
    EXPECT_TRUE(run("7") == first);
    EXPECT_TRUE(run("7", {"--draw"}) == first);
    // Without this, a game that ignored its seed would pass the test.
    EXPECT_TRUE(run("8").first != first.first);
    // The game reports the date; these two zones are always on different days.
    for (const char* other : {"TZ=UTC+12", "TZ=UTC-14"}) {
        // In these names the sign counts westwards, so the zones are 12 hours behind UTC and 14
        // ahead. At 10:00 UTC on the 2nd it is 22:00 on the 1st in one and midnight at the start
        // of the 3rd in the other.
        zone = other;
        EXPECT_TRUE(run("7") == first) << other;
    }
}

TEST_F(Programs, TheDeviceLanguageIsReadAsALocaleIs) {
    // Offline, a first start goes straight to the menu in English, asks about the voices of a
    // language that has a pack to fetch, and shows the grid for a language without one.
    struct Case {
        // Either an option for the program or the start of an `env` command line; the first word
        // tells which.
        Lines words;
        const char* room;
        bool asks;
    };
    // LC_ALL outranks LANG, so the Portuguese case wins over the English LANG beside it. The last
    // case removes both variables that outrank LANG, so that the tester's own settings cannot
    // decide it.
    const std::vector<Case> cases = {
        {{"--lang", "EN"}, "rm_menu", false},
        {{"--lang", "C"}, "rm_menu", false},
        {{"--lang", "pt-BR"}, "rm_langSel", true},
        {{"--lang", "de_DE.UTF-8"}, "rm_langSel", true},
        {{"--lang", "sw"}, "rm_langSel", false},
        {{"env", "LC_ALL=PT_br.UTF-8", "LANG=en_GB.UTF-8"}, "rm_langSel", true},
        {{"env", "-u", "LC_ALL", "-u", "LC_MESSAGES", "LANG=EN_us"}, "rm_menu", false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::PrintToString(each.words));
        const TempFolder saves;
        const bool by_option = each.words.front() == "--lang";
        // Words for `env` must stand before the program and options after it, so the line is put
        // together around the program's name.
        Lines words = by_option ? Lines{} : each.words;
        words.insert(words.end(), {program("playtest"), "--saves", saves.path, "--offline"});
        if (by_option) words.insert(words.end(), each.words.begin(), each.words.end());
        const Outcome outcome = run_command(words, "step 300\nlist\n");
        ASSERT_EQ(outcome.status, 0);
        // The last line answers "list"; the one before it belongs to the steps.
        const json room = json::parse(outcome.out.back());
        EXPECT_EQ(room["room"], each.room);
        const auto& shown = room["instances"];
        EXPECT_EQ(std::any_of(shown.begin(), shown.end(),
                              [](const json& one) { return one["object"] == "dlg"; }),
                  each.asks);
    }
}

TEST_F(Programs,
       AServicesAddressIsReadWhateverTheCaseOfItsSchemeAndWhicheverNameItGivesThisMachine) {
    // A French first start fetches its pack, from the folder and from a server, and so reaches
    // the menu without asking about the voices.
    const host::Path folder = host::native::program_folder() / "services";
    const HttpServer server(folder);
    const std::string path = Options::file_url(folder).substr(7) + "/";
    std::array<char, 256> name{};
    // gethostname() need not end a name that it cuts short. The array starts as zeros and its last
    // byte is held back, so the text is ended in any case.
    ASSERT_EQ(gethostname(name.data(), name.size() - 1), 0);
    const std::string served = server.url() + "/";
    for (const std::string& url :
         {"HtTp" + served.substr(4), "FILE://" + path, "file://LOCALHOST" + path,
          "file://127.0.0.1" + path, "file://" + std::string(name.data()) + path}) {
        SCOPED_TRACE(url);
        // One server lasts through all the runs, so its requests are counted from here and not
        // from zero.
        const std::size_t asked = server.requests().size();
        // Frames are not paced, so the pack's many requests to the server get far more of them
        // than the reads of the folder, which are answered at the next frame.
        const bool web = url.starts_with("HtTp");
        const auto answers = playtest(web ? "step 12000\nlist\n" : "step 600\nlist\n",
                                      {"--lang", "fr", "--services", url});
        ASSERT_FALSE(answers.empty());
        EXPECT_EQ(answers.back()["room"], "rm_menu");
        const auto& shown = answers.back()["instances"];
        EXPECT_FALSE(std::any_of(shown.begin(), shown.end(),
                                 [](const json& one) { return one["object"] == "dlg"; }));
        // Only the web address may reach the server. A file address that did so would have been
        // read as something else, even if the menu came up.
        EXPECT_EQ(server.requests().size() > asked, web);
    }
}

TEST_F(Programs, ABadOptionGetsOneLineAndStatusTwo) {
    // The places for saves that name a program's file, or a folder beneath one, cannot be made
    // into folders whatever rights the user has, so they fail for an administrator too.
    const std::vector<Lines> bad = {
        {"--what"},
        {"stray"},
        {"--size"},
        {"--size", "0x5"},
        {"--size", "640x480x2"},
        {"--size", "99999x9"},
        {"--system", "amiga"},
        {"--lang", "../en"},
        {"--lang", ""},
        {"--lang", "english"},
        {"--lang", "d3_DE"},
        {"--services", "ftp://host/"},
        // A path without its leading slash, read as a host, and a host that is not this machine.
        {"--services", "file://tmp/orbit/"},
        {"--services", "file://example.com/services/"},
        // Web addresses with no host, or with a space in them.
        {"--services", "http://"},
        {"--services", "https://exa mple/"},
        {"--analytics", "http://127.0.0.1:8000/ "},
        {"--analytics", "file:///events"},
        {"--seed", "many"},
        {"--saves", ""},
        {"--saves", program("playtest")},
        {"--saves", program("playtest") + "/saves"},
        // Options that take no value.
        {"--offline=2"},
        {"--offline=true"},
        {"--fullscreen=0"},
        {"--draw=1"},
        {"--help=me"},
    };
    for (const char* name : {"playtest", "orbit-crew"}) {
        // The words are copied because the program's name is put in front of them, and the second
        // program needs the list as it was.
        for (Lines words : bad) {
            SCOPED_TRACE(name + testing::PrintToString(words));
            words.insert(words.begin(), {program(name), "--saves", folder.path});
            const Outcome outcome = run_command(words);
            EXPECT_EQ(outcome.status, 2);
            // Exactly one line is allowed, and it opens with the name of the program that was run.
            EXPECT_THAT(outcome.errors, ElementsAre(StartsWith(name)));
            EXPECT_THAT(outcome.out, IsEmpty());
        }
    }
}

TEST_F(Programs, WithoutOpenGlThereIsOneLineAndAFailure) {
    for (const char* name : {"playtest", "orbit-crew"}) {
        // The offscreen driver needs no display, so the run gets past that hurdle. The EGL loader
        // is then pointed at a vendor file that does not exist and finds no driver.
        const Outcome outcome = run_command({"env", "SDL_VIDEODRIVER=offscreen",
                                             "__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent",
                                             program(name), "--saves", folder.path});
        // A machine that cannot run the game gives 1, which keeps it apart from the 2 of a bad
        // option.
        EXPECT_EQ(outcome.status, 1);
        EXPECT_THAT(outcome.errors, ElementsAre(HasSubstr("no OpenGL ES 3")));
    }
}

TEST_F(Programs, WithoutADisplayTheGameSaysSoInOneLineAndMakesNoFolder) {
    // As on a server or in a container: no X, no Wayland, no runtime folder; with the storage area
    // named, in a home folder, or with no home at all, from a working folder of its own.
    const Lines no_display = {"env",
                              "-C",
                              folder.path,
                              "-u",
                              "DISPLAY",
                              "-u",
                              "WAYLAND_DISPLAY",
                              "-u",
                              "XDG_RUNTIME_DIR",
                              "-u",
                              "SDL_VIDEODRIVER",
                              "-u",
                              "XDG_DATA_HOME"};
    // Each entry carries on the `env` line above, so its "-u" or "HOME=" must come before the
    // program's name.
    const std::vector<Lines> places = {
        {"-u", "HOME", program("orbit-crew"), "--saves", (folder.path / "saves").string()},
        {"HOME=" + folder.path.string(), program("orbit-crew")},
        {"-u", "HOME", program("orbit-crew")},
    };
    for (const Lines& place : places) {
        SCOPED_TRACE(testing::PrintToString(place));
        Lines words = no_display;
        words.insert(words.end(), place.begin(), place.end());
        const Outcome outcome = run_command(words);
        EXPECT_EQ(outcome.status, 1);
        // The case without a home gives this same line, so the lack of a display is reported ahead
        // of the lack of a storage area.
        EXPECT_THAT(outcome.errors, ElementsAre("orbit-crew: no display to open a window on"));
        EXPECT_THAT(outcome.out, IsEmpty());
        // The named saves, the home and the working folder all lie in this folder, so a storage
        // area made too early would show here in each case.
        EXPECT_TRUE(std::filesystem::is_empty(folder.path));
    }
}

TEST_F(Programs, APipeAtALogHoldsTheGameUpNeitherAtItsStartNorLater) {
    namespace fs = std::filesystem;
    const TempFolder saves;
    const char* const logs[] = {"analytics.log", "crash.log"};
    // Opening a pipe for writing normally waits until someone opens it for reading, which is the
    // trap laid for the game here.
    for (const char* name : logs) ASSERT_EQ(mkfifo((saves.path / name).c_str(), 0644), 0);
    // Nothing reads the pipes, so a game that waited for a reader would be stopped by the limit.
    const Outcome outcome =
        run_command({"timeout", "60", program("playtest"), "--saves", saves.path, "--lang", "en"},
                    "step 300\n");
    // `timeout` gives 124 when it has to stop a program, so 0 means that the game ended by itself.
    EXPECT_EQ(outcome.status, 0);
    ASSERT_THAT(outcome.out, SizeIs(1));
    EXPECT_EQ(json::parse(outcome.out[0])["frame"], 300);
    for (const char* name : logs) {
        // The pipe must have been replaced by a real file, and symlink_status() makes sure that a
        // link to one does not pass for it.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(saves.path / name))) << name;
        EXPECT_THAT(read_back(saves.path / name).value_or(""), Not(IsEmpty())) << name;
    }
}

TEST(StorageArea, TheDefaultIsNeverARelativePath) {
    struct Case {
        const char* data;
        const char* home;
        const char* expected;
    };
    const auto set = [](const char* name, const char* value) {
        // Null removes the variable, which is a different case from setting it to an empty text.
        value ? setenv(name, value, 1) : unsetenv(name);
    };
    const auto kept = [](const char* name) {
        const char* value = std::getenv(name);
        // The value is copied because the pointer from getenv() may not outlast the next setenv().
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    // Both variables are kept before the first case changes them and put back after the last, as
    // other tests in this process read the same environment. The checks in between are not fatal,
    // so the restoring is reached even when one fails.
    const auto kept_data = kept("XDG_DATA_HOME");
    const auto kept_home = kept("HOME");
    // A relative XDG_DATA_HOME is passed over in favour of the home folder. The last two cases
    // leave neither variable usable, one by absence and one by an empty and a relative value.
    for (const Case& one : {Case{"/data", "/home/kid", "/data/orbit-crew"},
                            Case{nullptr, "/home/kid", "/home/kid/.local/share/orbit-crew"},
                            Case{"data", "/home/kid", "/home/kid/.local/share/orbit-crew"},
                            Case{nullptr, nullptr, nullptr}, Case{"", "kid", nullptr}}) {
        SCOPED_TRACE(std::string("XDG_DATA_HOME ") + (one.data ? one.data : "unset") + ", HOME " +
                     (one.home ? one.home : "unset"));
        set("XDG_DATA_HOME", one.data);
        set("HOME", one.home);
        const host::Path folder = host::native::user_data_folder();
        // Empty only for a user without a home folder, whom the programs then refuse.
        EXPECT_TRUE(folder.empty() || folder.is_absolute()) << folder;
        // With no expected path, the check above is the whole test: an absolute folder or none at
        // all will do.
        if (one.expected) {
            EXPECT_EQ(folder, host::Path(one.expected));
        }
    }
    set("XDG_DATA_HOME", kept_data ? kept_data->c_str() : nullptr);
    set("HOME", kept_home ? kept_home->c_str() : nullptr);
}

}  // namespace
}  // namespace orbit
