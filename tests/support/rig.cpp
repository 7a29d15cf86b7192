/*
 * Sets up the engine on an off-screen host for tests that do without the game. Powering on builds
 * a host, swaps its window, device and mixer for ones the test can steer or read, and then starts
 * a runtime on it in an empty room. The window and the device refer back to the rig, so a test
 * that changes `window` or `online` changes what a running engine sees. The picture helpers pack
 * and unpack pixels in the same byte order.
 */
#include "support/rig.h"

namespace orbit {
namespace {

/// Shows a corner of a real window as if it were all of it.
class Pane final : public host::Window {
public:
    Pane(std::unique_ptr<host::Window> real, const host::Size& size)
        : real_(std::move(real)), size_(size) {}

    [[nodiscard]] host::Size size() const override { return size_; }
    [[nodiscard]] double dpi() const override { return real_->dpi(); }
    std::vector<host::Event> poll() override { return {}; }
    void present() override {}
    void keep_awake() override {}

private:
    std::unique_ptr<host::Window> real_;
    // A reference to the rig's `window`, so a size set later by a test is reported from the next
    // call on.
    const host::Size& size_;
};

class RigDevice final : public host::native::Desktop {
public:
    explicit RigDevice(Rig& rig) : Desktop(host::System::android, "en", false), rig_(rig) {}

    [[nodiscard]] bool online() const override { return rig_.online; }
    void print(std::string_view line) override { rig_.log.emplace_back(line); }

private:
    Rig& rig_;
};

}  // namespace

void Rig::power_on(bool sound_device) {
    // The runtime was given the host, so it has to go before the host is replaced.
    runtime.reset();
    host = {};
    host = make_host({.saves = folder.path / "saves", .size = {side, side}},
                     host::native::WindowMode::offscreen);
    host.window = std::make_unique<Pane>(std::move(host.window), window);
    host.device = std::make_unique<RigDevice>(*this);
    host.mixer = sound_device
                     ? std::make_unique<host::native::LoopbackMixer>(engine::frames_a_second)
                     : std::make_unique<host::Mixer>(nullptr);
    runtime.emplace(host, 1);
    runtime->screen.set_view({0, 0, side, side}, {side, side});
    runtime->world.add_room(0, {"first", [] {}});
    runtime->world.go_to(0);
    // Enters room 0 at once, so the first step already runs inside it.
    runtime->world.change_room();
}

void Rig::step(int frames) {
    for (int i = 0; i < frames; ++i) runtime->run_frame();
}

host::Image Rig::shot() {
    step();
    runtime->screen.render();
    return runtime->screen.read();
}

std::span<const std::int16_t> Rig::samples() const {
    // The cast is to a reference, so it throws std::bad_cast when the rig was powered on without a
    // sound device.
    return dynamic_cast<host::native::LoopbackMixer&>(*host.mixer).samples();
}

std::string Rig::file(const std::string& name, std::string_view bytes) const {
    EXPECT_TRUE(host::write_file(folder.path / name, bytes));
    return folder.path / name;
}

host::Image make_image(int width, int height, const std::function<std::uint32_t(int, int)>& pixel) {
    host::Image image{width, height, {}};
    for (int i = 0; i < width * height; ++i) {
        // Pixels are asked for row by row: with a width of 4, i = 5 is x = 1, y = 1.
        const std::uint32_t rgba = pixel(i % width, i / width);
        // The highest byte goes first, so 0x11223344 is stored as 11, 22, 33, 44, which is red,
        // green, blue, alpha.
        for (const int shift : {24, 16, 8, 0}) image.rgba.push_back(rgba >> shift & 255);
    }
    return image;
}

std::uint32_t pixel_at(const host::Image& image, int x, int y) {
    std::uint32_t rgba = 0;
    for (int channel = 0; channel < 4; ++channel) {
        rgba = rgba << 8 | image.rgba.at((std::size_t(y) * image.width + x) * 4 + channel);
    }
    return rgba;
}

}  // namespace orbit
