#pragma once

#include <optional>

#include "support/play.h"

namespace orbit {

/// The base of tests that run the engine on the real off-screen host, without the game. It starts
/// in an empty room 0 whose view is the window, a pixel to a unit.
class Rig : public testing::Test {
public:
    static constexpr int side = 64;

    Rig() { power_on(true); }

    /// Starts afresh, with the loopback mixer or without any sound device.
    void power_on(bool sound_device);
    void step(int frames = 1);
    /// Runs a frame and gives the window's pixels.
    host::Image shot();
    /// The last frame's samples, left and right in turn.
    [[nodiscard]] std::span<const std::int16_t> samples() const;
    /// Writes a file and gives its full path, which may stand wherever an asset's path does.
    std::string file(const std::string& name, std::string_view bytes) const;

    TempFolder folder;
    /// What the window reports; it may be made smaller.
    host::Size window{side, side};
    bool online = true;
    /// The debug console.
    Lines log;
    host::Host host;
    std::optional<engine::Runtime> runtime;
};

/// A picture with straight alpha, each pixel given as 0xRRGGBBAA.
host::Image make_image(int width, int height, const std::function<std::uint32_t(int, int)>& pixel);
std::uint32_t pixel_at(const host::Image& image, int x, int y);

/// A pixel as 0xRRGGBBAA, give or take the rounding of a rasteriser.
MATCHER_P(LooksLike, rgba, "") {
    *result_listener << "which is " << std::hex << arg << " against " << std::uint32_t(rgba);
    for (int shift = 0; shift < 32; shift += 8) {
        if (std::abs(int(arg >> shift & 255) - int(std::uint32_t(rgba) >> shift & 255)) > 3)
            return false;
    }
    return true;
}

MATCHER_P4(IsBox, left, top, right, bottom, "") {
    *result_listener << arg.left << " " << arg.top << " " << arg.right << " " << arg.bottom;
    return glm::distance(arg.corner(), Vec2(left, top)) < 0.01 &&
           glm::distance(Vec2(arg.right, arg.bottom), Vec2(right, bottom)) < 0.01;
}

}  // namespace orbit
