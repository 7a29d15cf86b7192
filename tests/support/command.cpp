/*
 * Runs a child program with its three standard streams tied to files in a temporary folder. Input
 * is written beforehand and output is read after the child has ended, so no pipe can fill up and
 * block either side.
 */
#include "support/command.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "support/play.h"

namespace orbit {
namespace {

Lines lines_of(const host::Path& path) {
    Lines lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

}  // namespace

Outcome run_command(Lines words, const std::string& input) {
    const TempFolder folder;
    // The index is also the descriptor number in the child: 0 reads "in", 1 writes "out", 2 writes
    // "errors".
    const host::Path streams[] = {folder.path / "in", folder.path / "out", folder.path / "errors"};
    // The temporary stream closes at the end of this statement, so the input is on disk before the
    // child starts.
    std::ofstream(streams[0]) << input;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int stream = 0; stream < std::ssize(streams); ++stream) {
        posix_spawn_file_actions_addopen(&actions, stream, streams[stream].c_str(),
                                         O_RDWR | O_CREAT, 0600);
    }
    std::vector<char*> arguments;
    for (std::string& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    pid_t child = 0;
    const int failure =
        posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failure) throw std::runtime_error("cannot run " + words[0]);

    int status = 0;
    waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, lines_of(streams[1]),
            lines_of(streams[2])};
}

}  // namespace orbit
