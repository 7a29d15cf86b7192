#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/pool.h"
#include "host/files.h"
#include "host/mixer.h"

namespace engine {

struct Playback;

/// A handle to one playing sound. It dies when the sound ends or is stopped; an empty or dead one
/// does not play, has no length and ignores every request.
class Sound {
public:
    Sound() = default;

    /// Also while it is paused.
    [[nodiscard]] bool playing() const;
    /// In seconds.
    [[nodiscard]] double length() const;
    /// In seconds; above 0 for as long as it plays.
    [[nodiscard]] double position() const;
    [[nodiscard]] std::string name() const;

    void stop() const;
    void pause() const;
    void resume() const;
    void set_gain(double gain, double fade_seconds = 0) const;

private:
    friend class Audio;
    explicit Sound(Handle<Playback> handle) : handle_(handle) {}

    Handle<Playback> handle_;
};

/// Starts sounds and keeps their time. Time is counted in frames and never asked of the device, so
/// a run takes the same course with any sound device or none.
class Audio {
public:
    /// A sound asset NAME is the file NAME.ogg in `folder`.
    Audio(host::Mixer& mixer, host::Path folder);
    ~Audio();

    /// Empty when there is no such asset, or every channel plays something at least as important.
    Sound play(const std::string& asset, bool loop, int priority);
    /// Plays an Ogg file once, under that name; empty when it cannot be decoded or is larger than
    /// `max_bytes`, and then it is left unread.
    Sound play_file(const host::Path& file, const std::string& name, int priority,
                    std::size_t max_bytes);

    /// Every sound of that name that plays now.
    [[nodiscard]] std::vector<Sound> sounds_of(std::string_view asset) const;
    [[nodiscard]] const std::vector<Sound>& sounds() const { return sounds_; }
    [[nodiscard]] bool is_playing(std::string_view asset) const {
        return !sounds_of(asset).empty();
    }
    void stop(std::string_view asset);
    void resume(std::string_view asset);
    void pause_all();
    void resume_all();
    /// Stops whatever is paused.
    void stop_paused();

    /// Lets one frame's time pass.
    void advance();

    /// Told the name of every sound that starts.
    std::function<void(const std::string&)> on_start;
    /// Told the name of every asset that was asked for and could not be loaded.
    std::function<void(const std::string&)> on_unknown;

private:
    Sound start(std::shared_ptr<host::Clip> clip, const std::string& name, bool loop, int priority);

    host::Mixer& mixer_;
    host::Path folder_;
    std::map<std::string, std::shared_ptr<host::Clip>> clips_;
    Pool<Playback> pool_;
    std::vector<Sound> sounds_;
};

}  // namespace engine
