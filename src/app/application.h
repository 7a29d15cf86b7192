#pragma once

#include <cstdint>

#include "engine/runtime.h"
#include "frame/game.h"
#include "services/services.h"

namespace orbit {

/// The whole game on one host, ready for its first frame. Only one can exist at a time.
class Application {
public:
    Application(host::Host host, const services::Addresses& addresses, std::uint64_t seed);

    /// Takes the window's events, runs one frame and shows it.
    void frame();

    host::Host host;
    engine::Runtime runtime;
    services::Services services;
    Game game;
};

}  // namespace orbit
