#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/native/options.h"

namespace orbit {

/// Real time since it was made.
class Stopwatch {
public:
    [[nodiscard]] double ms() const {
        return std::chrono::duration<double, std::milli>(Clock::now() - began_).count();
    }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point began_ = Clock::now();
};

/// Runs the real game off screen as fast as it can, on a virtual clock that starts at the beginning
/// of one fixed day, so that a seed and a list of touches replay a run exactly, on any day.
class Driver {
public:
    /// What one frame cost: its events and the recording of its drawing, and that with rasterising;
    /// and, counted in both, the mixing of its sound, which a sound card's thread does in the game.
    struct FrameCost {
        double logic_ms;
        double total_ms;
        double mixing_ms;
    };

    explicit Driver(const Options& options);

    /// Stops early when the game has ended.
    void step(int frames = 1);
    /// In room units; seen by the next frame.
    void down(int finger, Vec2 at) { touch(host::TouchEvent::Phase::down, finger, at); }
    void move(int finger, Vec2 to) { touch(host::TouchEvent::Phase::move, finger, to); }
    void up(int finger) { touch(host::TouchEvent::Phase::up, finger, fingers_.at(finger)); }
    /// Presses a key for the next frame.
    void key(Key key);
    /// As when the window is minimised, and when it comes back.
    void set_suspended(bool suspended);
    void set_offline(bool offline);
    /// Runs one frame and gives the window's pixels.
    host::Image shot();

    [[nodiscard]] Application& application() { return *application_; }
    [[nodiscard]] bool ended() const { return application_->runtime.ended(); }
    /// What the mixer made of the last frame, left and right in turn.
    [[nodiscard]] std::span<const std::int16_t> samples() const { return mixer_->samples(); }

    // These gather until their reader clears them.
    /// The debug console, message boxes, toasts and opened addresses.
    std::vector<std::string> log;
    /// The sounds and voice files that were started.
    std::vector<std::string> heard;
    double longest_frame_ms = 0;

    /// Called after every frame.
    std::function<void(const FrameCost&)> on_frame;

private:
    class VirtualDevice;

    void touch(host::TouchEvent::Phase phase, int finger, Vec2 at);
    void run_frame(bool rasterise);

    bool draw_;
    std::array<Vec2, host::max_fingers> fingers_{};
    VirtualDevice* device_;
    host::native::LoopbackMixer* mixer_;
    std::unique_ptr<Application> application_;
};

}  // namespace orbit
