/*
 * Starts the playtest program as a child process, drives it through pipes and kills it at random
 * moments, then reads what it left on disk. A test first asks for a step and reads the answer,
 * which shows that the game has come up, then sends work without waiting and sleeps for a random
 * while. The Victim dies at the end of its block, so the files are examined once nothing can write
 * to them any more.
 */
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "support/play.h"

namespace orbit {
namespace {

namespace fs = std::filesystem;

/// The playtest program, running beside the test until it is killed.
class Victim {
public:
    explicit Victim(Lines arguments) {
        int commands[2], answers[2];
        // Close-on-exec keeps the four pipe ends out of the child, which is left with just the two
        // copies made as its standard input and output.
        if (pipe2(commands, O_CLOEXEC) || pipe2(answers, O_CLOEXEC))
            throw std::runtime_error("no pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, commands[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, answers[1], STDOUT_FILENO);
        arguments.insert(arguments.begin(), host::native::program_folder() / "playtest");
        std::vector<char*> argv;
        // The pointers lead into the strings of arguments, so they are collected after the
        // insertion, which may move those strings. The list has to end with a null pointer.
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        const int failed = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The child's ends are closed on this side. If the writing end of answers stayed open
        // here, a dead child would never show as end of file and ask() would wait for ever.
        close(commands[0]);
        close(answers[1]);
        commands_ = fdopen(commands[1], "w");
        answers_ = fdopen(answers[0], "r");
        if (failed) throw std::runtime_error("cannot start playtest");
    }
    ~Victim() {
        // SIGKILL cannot be caught, so the program gets no chance to finish a save. Waiting for it
        // makes sure that it is gone before the caller reads its files.
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        std::fclose(commands_);
        std::fclose(answers_);
    }

    void send(const std::string& command) {
        std::fprintf(commands_, "%s\n", command.c_str());
        std::fflush(commands_);
    }
    // Takes the next line from the pipe as its answer, so it must not follow a send() whose own
    // answer is still unread.
    std::string ask(const std::string& command) {
        send(command);
        std::string answer;
        for (int c; (c = std::fgetc(answers_)) != '\n'; answer += char(c)) {
            if (c == EOF) throw std::runtime_error("playtest has died");
        }
        return answer;
    }

private:
    pid_t pid_ = 0;
    FILE* commands_;
    FILE* answers_;
};

/// Four seeds of 25 kills each while saving, and as many while downloading.
class Killed : public Play, public testing::WithParamInterface<int> {
protected:
    static constexpr int kills = 25;

    void wait_up_to(double milliseconds) {
        std::this_thread::sleep_for(
            std::chrono::duration<double, std::milli>(luck_.real(0, milliseconds)));
    }

private:
    engine::Random luck_{static_cast<std::uint64_t>(GetParam())};
};

TEST_P(Killed, WhileSavingNeverLosesProgress) {
    ASSERT_TRUE(host::write_file(options.saves / "setting.json",
                                 seal({{"lang", "en"}, {"mks", 7.0}, {"rate", 1.0}})));
    std::set<double> switches_seen;
    for (int kill = 1; kill <= kills; ++kill) {
        {
            Victim game({"--saves", options.saves, "--system", "windows"});
            ASSERT_THAT(game.ask("step 80"), HasSubstr("rm_menu"));
            // Every press on the sound switch saves the settings, and little else happens.
            for (int press = 0; press < 150; ++press) game.send("down 0 62 518\nup 0\nstep 10");
            wait_up_to(60);
        }
        const Values settings = saved("setting.json");
        ASSERT_EQ(settings.number("mks"), 7);
        // Every start adds one to run, so the count also shows that no earlier kill threw the
        // settings back.
        ASSERT_EQ(settings.number("run"), kill);
        // A run killed before its first press has saved no switch yet, which reads as on.
        switches_seen.insert(settings.number("sound").value_or(1));
    }
    // 150 presses are an even number and leave the switch where it was. Seeing both positions
    // therefore means that some kill fell between two presses.
    EXPECT_EQ(switches_seen.size(), 2) << "no kill came while it was saving";
}

TEST_P(Killed, WhileSavingBesideAFolderLeavesNoPileOfTemporaries) {
    // Each save then writes beside the folder under a name of its own.
    fs::create_directories(options.saves / "setting.json.new/kept");
    const auto temporaries = [&] {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(options.saves)) {
            // The dash at the end of the prefix keeps the folder itself out of the count.
            count += entry.path().filename().string().starts_with("setting.json.new-");
        }
        return count;
    };
    for (int kill = 1; kill <= kills; ++kill) {
        {
            Victim game({"--saves", options.saves, "--system", "windows"});
            ASSERT_THAT(game.ask("step 80"), HasSubstr("rm_menu"));
            for (int press = 0; press < 150; ++press) game.send("down 0 62 518\nup 0\nstep 10");
            wait_up_to(60);
        }
        // At most the one that the kill cut short.
        ASSERT_LE(temporaries(), 1) << "after " << kill << " kills";
        ASSERT_EQ(saved("setting.json").number("run"), kill);
    }
    // A run that is left to start in peace also clears away the last leftover, and spares the
    // folder.
    launch_past_logo();
    EXPECT_EQ(temporaries(), 0);
    EXPECT_TRUE(fs::exists(options.saves / "setting.json.new/kept"));
}

TEST_P(Killed, WhileDownloadingNeverLeavesHalfAPack) {
    const host::Path original = host::native::program_folder() / "services/sound/fr";
    const host::Path pack = options.saves / "sound/fr";
    const Lines arguments{"--saves", options.saves, "--system", "windows", "--lang", "fr"};
    int interrupted = 0;
    for (int kill = 0; kill < kills; ++kill) {
        {
            Victim game(arguments);
            ASSERT_THAT(game.ask("step 60"), HasSubstr("rm_langSel"));
            // The head start grows from 0 to 48 steps over the 25 kills, which spreads them over
            // the length of the download.
            game.ask("step " + to_text(kill * 2));
            game.send("step 100");
            wait_up_to(3);
        }
        if (!fs::exists(pack)) {
            ++interrupted;
            // Without a pack the language must not count as chosen, or the next run would look for
            // sounds that are not there.
            ASSERT_EQ(saved("setting.json").text("lang"), "XX");
            continue;
        }
        for (const auto& file : fs::directory_iterator(original)) {
            ASSERT_EQ(read_back(pack / file.path().filename()), read_back(file.path()));
        }
        // The next run downloads it again, over the whole one or in its place.
        fs::remove(options.saves / "setting.json");
        if (kill % 2) fs::remove_all(pack);
    }
    EXPECT_GT(interrupted, 0);
    EXPECT_THAT(Victim(arguments).ask("step 300"), HasSubstr("sound/fr/"));
}

INSTANTIATE_TEST_SUITE_P(Seeds, Killed, testing::Range(1, 5));

}  // namespace
}  // namespace orbit
