/*
 * Plays clips through the mixer and keeps a second, frame-counted record of each in a Playback.
 * play() and play_file() load a clip and pass it to start(), which finds room for it, starts the
 * channel and hands out a Sound, a handle into the pool of playbacks. advance() has to be called
 * once a frame: it moves fades and positions on and removes the playbacks that are over. Their
 * handles stay in `sounds_` as dead entries until the next start() sweeps them out.
 */
#include "engine/audio.h"

#include "engine/geometry.h"

namespace engine {
namespace {

constexpr std::size_t max_channels = 96;
/// Longer sounds are decoded anew each time rather than kept in memory.
constexpr double longest_kept_seconds = 2;
constexpr double frame_seconds = 1.0 / frames_a_second;
/// Far more than the longest tune takes.
constexpr std::size_t max_sound_bytes = 32 << 20;

std::shared_ptr<host::Clip> load_clip(const host::Path& file,
                                      std::size_t max_bytes = max_sound_bytes) {
    // A file that cannot be read or decoded ends as a null clip, which start() answers with an
    // empty Sound.
    std::optional<std::string> bytes = host::read_file(file, max_bytes);
    auto reader = bytes ? host::open_ogg(*bytes) : nullptr;
    return reader ? std::make_shared<host::Clip>(std::move(reader), std::move(*bytes)) : nullptr;
}

}  // namespace

// The state of one playing sound, owned by the pool. `position` and `length` are in seconds and
// `gain_step` is the most that the gain may change in a frame.
struct Playback {
    host::Mixer& mixer;
    host::Mixer::Channel channel;
    std::string name;
    double length;
    bool loop;
    int priority;
    double position = 0;
    bool paused = false;
    double gain = 1;
    double target_gain = 1;
    double gain_step = 0;

    void set_paused(bool now_paused) {
        paused = now_paused;
        mixer.set_paused(channel, paused);
    }
    void fade() {
        // The clamp stops the gain at its target: from 1 towards 0.5 with a step of 0.2 it goes
        // 0.8, 0.6, 0.5. The step must not be negative, or the clamp's bounds would cross.
        gain += std::clamp(target_gain - gain, -gain_step, gain_step);
        mixer.set_gain(channel, gain);
    }
};

bool Sound::playing() const {
    return handle_.get() != nullptr;
}

double Sound::length() const {
    return playing() ? handle_.get()->length : 0;
}

double Sound::position() const {
    // A sound that has just started has counted no time yet; the floor keeps it apart from the 0
    // of a dead handle.
    return playing() ? std::max(handle_.get()->position, tolerance) : 0;
}

std::string Sound::name() const {
    return playing() ? handle_.get()->name : "";
}

void Sound::stop() const {
    // The mixer is told first, because the channel is known only from the playback that remove()
    // takes away.
    if (const Playback* playback = handle_.get()) playback->mixer.stop(playback->channel);
    handle_.remove();
}

void Sound::pause() const {
    if (playing()) handle_.get()->set_paused(true);
}

void Sound::resume() const {
    if (playing()) handle_.get()->set_paused(false);
}

void Sound::set_gain(double gain, double fade_seconds) const {
    Playback* playback = handle_.get();
    if (!playback) return;
    playback->target_gain = gain;
    // The divisor is at least 1, so a fade of no length gives a step that covers the whole
    // distance and never divides by 0.
    playback->gain_step = std::abs(gain - playback->gain) / std::max(1.0, seconds(fade_seconds));
    // Applied at once rather than left to advance(), which would be later and passes over paused
    // sounds.
    if (fade_seconds <= 0) playback->fade();
}

Audio::Audio(host::Mixer& mixer, host::Path folder) : mixer_(mixer), folder_(std::move(folder)) {}

Audio::~Audio() {
    for (const Sound& sound : sounds_) sound.stop();
}

Sound Audio::play(const std::string& asset, bool loop, int priority) {
    const auto kept = clips_.find(asset);
    const auto clip = kept != clips_.end() ? kept->second : load_clip(folder_ / (asset + ".ogg"));
    // A failed load is not remembered, so an unknown asset is looked for and reported each time it
    // is asked for.
    if (!clip && on_unknown) on_unknown(asset);
    if (clip && clip->seconds() <= longest_kept_seconds) clips_[asset] = clip;
    return start(clip, asset, loop, priority);
}

Sound Audio::play_file(const host::Path& file, const std::string& name, int priority,
                       std::size_t max_bytes) {
    return start(load_clip(file, max_bytes), name, false, priority);
}

Sound Audio::start(std::shared_ptr<host::Clip> clip, const std::string& name, bool loop,
                   int priority) {
    if (!clip) return {};
    // Dead handles go first, so that the size counts only living sounds and `rank` below never
    // follows a null playback.
    std::erase_if(sounds_, [](const Sound& sound) { return !sound.playing(); });
    if (sounds_.size() >= max_channels) {
        const auto rank = [](const Sound& sound) { return sound.handle_.get()->priority; };
        const auto least = std::min_element(sounds_.begin(), sounds_.end(),
                                            [&](auto& a, auto& b) { return rank(a) < rank(b); });
        // A tie favours what already plays: with 5 as the lowest priority a new 5 is refused and a
        // new 6 takes the place. Among equals min_element() picks the first, which is the oldest.
        if (rank(*least) >= priority) return {};
        // The stopped sound's entry stays in the list, so `sounds_` can briefly be one longer than
        // the limit.
        least->stop();
    }
    if (on_start) on_start(name);
    sounds_.push_back(Sound(pool_.add(std::make_unique<Playback>(
        Playback{mixer_, mixer_.play(clip, loop), name, clip->seconds(), loop, priority}))));
    return sounds_.back();
}

std::vector<Sound> Audio::sounds_of(std::string_view asset) const {
    std::vector<Sound> found;
    for (const Sound& sound : sounds_) {
        if (sound.playing() && sound.handle_.get()->name == asset) found.push_back(sound);
    }
    return found;
}

void Audio::stop(std::string_view asset) {
    for (const Sound& sound : sounds_of(asset)) sound.stop();
}

void Audio::resume(std::string_view asset) {
    for (const Sound& sound : sounds_of(asset)) sound.resume();
}

void Audio::pause_all() {
    for (const Sound& sound : sounds_) sound.pause();
}

void Audio::resume_all() {
    for (const Sound& sound : sounds_) sound.resume();
}

void Audio::stop_paused() {
    for (const Sound& sound : sounds_) {
        if (sound.playing() && sound.handle_.get()->paused) sound.stop();
    }
}

void Audio::advance() {
    for (const Sound& sound : sounds_) {
        Playback* playback = sound.handle_.get();
        // A paused sound keeps both its position and its place in a fade.
        if (!playback || playback->paused) continue;
        if (playback->gain != playback->target_gain) playback->fade();
        playback->position += frame_seconds;
        if (playback->position < playback->length) continue;
        // A sound that is over is not stopped: the device runs a little behind and lets it ring
        // out.
        if (playback->loop) {
            // Keeps the time that ran over instead of starting from 0: a loop of 2 seconds at 2.01
            // goes on from 0.01.
            playback->position = std::fmod(playback->position, playback->length);
        } else {
            // Kills only the handle; erasing from `sounds_` here would upset the loop over it.
            sound.handle_.remove();
        }
    }
    mixer_.update();
}

}  // namespace engine
