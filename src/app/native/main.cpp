/*
 * Runs the game on a desktop: play() completes the host that the options ask for, builds the
 * application on it and calls its frames at a fixed pace until the runtime has ended.
 */
#include <chrono>
#include <thread>

#include "app/application.h"
#include "app/native/options.h"

namespace {

using Clock = std::chrono::steady_clock;
using host::native::WindowMode;

constexpr auto frame_time =
    std::chrono::nanoseconds(std::chrono::seconds(1)) / engine::frames_a_second;

int play(const orbit::Options& options) {
    host::Host host =
        make_host(options, options.fullscreen ? WindowMode::fullscreen : WindowMode::windowed);
    host.device =
        std::make_unique<host::native::Desktop>(options.system, options.language, options.offline);
    host.mixer = host::Mixer::open_default();
    // Has to be read before the next line moves the host, and its device with it, into the
    // application.
    const auto seed = static_cast<std::uint64_t>(host.device->now().time_since_epoch().count());
    orbit::Application application(std::move(host), options.addresses, seed);

    for (auto due = Clock::now(); !application.runtime.ended();) {
        application.frame();
        // A late frame slows the game down; nothing is ever run to catch up.
        due = std::max(due + frame_time, Clock::now());
        // An early frame waits here for its due time; after a late one `due` is at most now, so
        // this returns at once.
        std::this_thread::sleep_until(due);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return orbit::run_program(orbit::Program::game, argc, argv, play);
}
