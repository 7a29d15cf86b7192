#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "host/host.h"

/// The host on a desktop: SDL2, OpenAL Soft, Pango and libcurl.
namespace host::native {

/// The device cannot run the game; the text is one line for the player.
struct Unavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class WindowMode { windowed, fullscreen, offscreen };

/// Throws `Unavailable` without a display or OpenGL ES 3.
std::unique_ptr<Window> open_window(Size size, WindowMode mode);

/// The key with that SDL name; nothing inside for a real key that the game does not know, and
/// nothing at all for a name that is no key.
std::optional<std::optional<Key>> key_named(const std::string& name);

/// Uses the fonts in that folder and no others, so that text looks the same on every machine.
std::unique_ptr<Typesetter> make_typesetter(const Path& fonts);

/// Tests shorten the limits to see a stalled or dripping server given up on at once.
std::unique_ptr<Network> make_network(std::chrono::milliseconds stall_limit = host::stall_limit,
                                      std::size_t slowest_rate = host::slowest_rate);
/// Whether the network can read `url` at all: a well-formed web address, or a `file:` one whose
/// host is empty, `localhost`, `127.0.0.1` or this machine's name. Any other host in a `file:`
/// address names another machine, whose files it never reads.
bool is_readable_address(const std::string& url);

/// The folder that holds the running program.
Path program_folder();
/// The game's folder in the user's data folder, always an absolute path; empty when the user has
/// no home folder.
Path user_data_folder();
/// The language that a locale or a language tag names: what comes before any "_", "-", "." or
/// "@", in lowercase, so that "pt_BR.UTF-8", "pt-BR" and "PT" are all "pt"; "en" for the C and
/// POSIX locales. Whether that is a language code at all is for the caller to check.
std::string language_of_locale(std::string_view locale);
/// The language of the user's locale.
std::string locale_language();

class Desktop : public Device {
public:
    Desktop(System system, std::string language, bool offline)
        : system_(system), language_(std::move(language)), offline_(offline) {}

    [[nodiscard]] System system() const override { return system_; }
    [[nodiscard]] std::string language() const override { return language_; }
    [[nodiscard]] bool online() const override { return !offline_; }
    [[nodiscard]] std::chrono::system_clock::time_point now() const override;
    void open_url(const std::string& url) override;
    void print(std::string_view line) override;

    void set_offline(bool offline) { offline_ = offline; }

private:
    System system_;
    std::string language_;
    bool offline_;
};

/// Mixes into memory instead of a loudspeaker: exactly one frame's samples at each update.
class LoopbackMixer : public Mixer {
public:
    static constexpr int rate = 44100;

    explicit LoopbackMixer(int frames_a_second);
    void update() override;

    /// The last frame's samples, left and right in turn.
    [[nodiscard]] std::span<const std::int16_t> samples() const { return samples_; }
    /// How long mixing them took: the work that a sound card's own thread does in the game.
    [[nodiscard]] double mixing_ms() const { return mixing_ms_; }

private:
    std::vector<std::int16_t> samples_;
    double mixing_ms_ = 0;
};

}  // namespace host::native
