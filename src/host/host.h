#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "host/codecs.h"
#include "host/files.h"
#include "host/mixer.h"
#include "host/network.h"
#include "host/window.h"

namespace host {

/// The kind of system that the game sees. `windows` is the developer's desktop run.
enum class System { android, ios, windows };

/// What the device knows and can do apart from showing and sounding.
class Device {
public:
    virtual ~Device() = default;

    [[nodiscard]] virtual System system() const = 0;
    /// A lowercase language code without its region, such as "pt".
    [[nodiscard]] virtual std::string language() const = 0;
    [[nodiscard]] virtual bool online() const = 0;
    [[nodiscard]] virtual std::chrono::system_clock::time_point now() const = 0;
    /// Hands an address to the browser, store or mail program.
    virtual void open_url(const std::string& url) = 0;
    /// Lets the system ask for a rating in its own way, where it has one.
    virtual void request_review() { print("review requested"); }
    /// One line of the debug console.
    virtual void print(std::string_view line) = 0;
    /// Says that the storage area has changed, for devices that keep it somewhere else.
    virtual void storage_changed() {}
};

/// Shapes text in every script of the game.
class Typesetter {
public:
    virtual ~Typesetter() = default;

    /// White, centred lines on a clear ground, with straight alpha. `size` is the font's size in
    /// pixels. Lines break at "\n" and so as not to exceed `wrap` pixels, if that is above 0; a
    /// single word that is wider stays whole.
    virtual Image paint(std::string_view text, double size, double wrap) = 0;
};

/// Everything that the game gets from the device that it runs on.
struct Host {
    Path assets;
    /// The storage area, an existing folder.
    Path saves;
    std::unique_ptr<Window> window;
    std::unique_ptr<Device> device;
    std::unique_ptr<Typesetter> typesetter;
    std::unique_ptr<Network> network;
    std::unique_ptr<Mixer> mixer;
};

}  // namespace host
