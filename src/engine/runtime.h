#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio.h"
#include "engine/graphics.h"
#include "engine/input.h"
#include "engine/lettering.h"
#include "engine/notices.h"
#include "engine/random.h"
#include "engine/screen.h"
#include "engine/world.h"
#include "host/host.h"

namespace engine {

/// The engine's parts, put together on one host, and the frame that drives them.
class Runtime {
public:
    Runtime(host::Host& host, std::uint64_t seed);

    /// Takes in an event for the next frame.
    void handle(const host::Event& event);
    /// Runs one frame and records its drawing, which `screen.render()` rasterises. While the game
    /// is suspended only the first call does anything.
    void run_frame();

    /// Later overlays lie over earlier ones. They must outlive the last frame.
    void add_overlay(Overlay& overlay) { overlays_.insert(overlays_.end() - 1, &overlay); }
    /// Mixes the time that the run has lasted into the random generator.
    void randomize();
    void end_game() { ended_ = true; }

    [[nodiscard]] bool ended() const { return ended_; }
    /// The system has paused the application.
    [[nodiscard]] bool suspended() const { return suspended_; }
    [[nodiscard]] long frames() const { return frames_; }

    host::Host& host;
    Random random;
    Graphics graphics;
    Sprites sprites;
    Screen screen;
    Lettering lettering;
    Notices notices;
    Audio audio;
    Input input;
    World world;

private:
    void take_input();

    std::vector<Overlay*> overlays_{&notices};
    std::chrono::system_clock::time_point started_;
    long frames_ = 0;
    bool ended_ = false;
    bool suspended_ = false;
    bool asleep_ = false;
};

}  // namespace engine
