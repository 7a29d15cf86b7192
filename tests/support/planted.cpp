#include "support/planted.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace orbit {

PlantedPipe::PlantedPipe(const host::Path& path) {
    if (::mkfifo(path.c_str(), 0644) != 0) throw std::runtime_error("no pipe at " + path.string());
    reader_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (reader_ < 0) throw std::runtime_error("cannot read " + path.string());
    draining_ = std::thread([this] {
        char buffer[1 << 16];
        while (!stop_) {
            pollfd waiting{reader_, POLLIN, 0};
            if (::poll(&waiting, 1, 20) <= 0) continue;
            const auto got = ::read(reader_, buffer, sizeof buffer);
            if (got > 0) bytes_ += static_cast<std::size_t>(got);
            // A writer that has hung up leaves the pipe readable at its end.
            if (got == 0) ::usleep(20'000);
        }
    });
}

PlantedPipe::~PlantedPipe() {
    stop_ = true;
    draining_.join();
    ::close(reader_);
}

ServedPipe::ServedPipe(const host::Path& path, std::string bytes) {
    if (::mkfifo(path.c_str(), 0644) != 0) throw std::runtime_error("no pipe at " + path.string());
    serving_ = std::thread([this, path, bytes = std::move(bytes)] {
        // A reader that opens the pipe and goes without reading must not end the tests.
        sigset_t pipe_signal;
        sigemptyset(&pipe_signal);
        sigaddset(&pipe_signal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
        while (!stop_) {
            // Opens only while a reader holds the other end.
            const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer < 0) {
                ::usleep(5'000);
                continue;
            }
            ::fcntl(writer, F_SETFL, 0);
            std::string_view rest = bytes;
            while (!rest.empty()) {
                const auto written = ::write(writer, rest.data(), rest.size());
                if (written <= 0) break;
                rest.remove_prefix(static_cast<std::size_t>(written));
            }
            ::close(writer);
            // The reader sees the end of the file only while no writer comes anew.
            ::usleep(200'000);
        }
    });
}

ServedPipe::~ServedPipe() {
    stop_ = true;
    serving_.join();
}

void plant_hard_link(const host::Path& outside, const host::Path& path) {
    if (!host::write_file(outside, "not the game's")) {
        throw std::runtime_error("cannot write " + outside.string());
    }
    std::filesystem::create_hard_link(outside, path);
}

}  // namespace orbit
