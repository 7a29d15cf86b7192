#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/codecs.h"

namespace host {

class PieceReader;

/// A sound file. A short one is decoded only as far as it has been played, and only once; a long
/// one, given its bytes, is decoded anew as each channel plays it and only its queued pieces are
/// kept. While a clip plays, its next piece is decoded ahead on a worker thread, where there are
/// threads.
class Clip {
public:
    explicit Clip(std::unique_ptr<OggReader> reader, std::string bytes = {});
    ~Clip();
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;

    [[nodiscard]] double seconds() const { return seconds_; }
    [[nodiscard]] bool streamed() const { return !bytes_.empty(); }

private:
    friend class Mixer;
    /// The OpenAL buffer of that piece; 0 past the end.
    unsigned piece(std::size_t index);
    /// Of a streamed clip, from its beginning.
    [[nodiscard]] std::unique_ptr<PieceReader> open() const;

    std::unique_ptr<PieceReader> reader_;
    std::string bytes_;
    double seconds_;
    std::vector<unsigned> pieces_;
};

/// Plays clips on OpenAL. Without a device every operation succeeds in silence.
class Mixer {
public:
    using Channel = std::uint64_t;

    /// Takes over an opened device, or null, and makes a context with these attributes.
    explicit Mixer(void* device, const int* attributes = nullptr);
    virtual ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    /// The device's default output.
    static std::unique_ptr<Mixer> open_default();

    /// A channel that has played to its end frees itself; using it afterwards does nothing.
    Channel play(std::shared_ptr<Clip> clip, bool loop);
    void stop(Channel channel);
    void set_paused(Channel channel, bool paused);
    void set_gain(Channel channel, double gain);
    /// Silences or restores every channel without touching its own paused state.
    void set_suspended(bool suspended);
    /// Once a frame: starts what was asked for since the last call and feeds what is playing.
    virtual void update();

protected:
    [[nodiscard]] void* device() const { return context_ ? device_ : nullptr; }

private:
    struct Playing;
    Playing* find(Channel channel);
    /// False once there is nothing left to play.
    bool feed(Playing& playing);

    void* device_;
    void* context_ = nullptr;
    std::vector<std::unique_ptr<Playing>> playing_;
    Channel last_channel_ = 0;
    bool suspended_ = false;
};

}  // namespace host
