#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "host/native/native.h"
#include "services/services.h"

namespace orbit {

/// How a desktop program runs the game.
struct Options {
    host::Path assets = host::native::program_folder() / "assets";
    host::Path saves = host::native::user_data_folder();
    services::Addresses addresses{file_url(host::native::program_folder() / "services")};
    host::System system = host::System::android;
    std::string language = host::native::locale_language();
    bool offline = false;
    host::Size size{1280, 720};
    bool fullscreen = false;
    /// How long a transfer may move no byte before it fails; tests shorten it.
    std::chrono::milliseconds stall_limit = host::stall_limit;
    /// Bytes a second; a transfer that is slower misses its deadline. Tests raise it.
    std::size_t slowest_rate = host::slowest_rate;
    /// The playtest's own.
    std::uint64_t seed = 1;
    bool draw = false;

    static std::string file_url(const host::Path& folder);
};

enum class Program { game, playtest };

/// Reads the command line and runs `body`, which gives the exit status. A bad option is one line on
/// standard error and status 2; a device that cannot run the game, one line and status 1.
int run_program(Program program, int argc, char** argv, int (*body)(const Options&));

/// The parts of a desktop host that the game and the playtest share; the storage area is created.
host::Host make_host(const Options& options, host::native::WindowMode mode);

}  // namespace orbit
