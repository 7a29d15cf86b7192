#include "host/mixer.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <system_error>

namespace host {
namespace {

constexpr int pieces_a_second = 4;
/// Enough to play on through the loading of a room.
constexpr int pieces_queued = 4;

ALint source_value(ALuint source, ALenum name) {
    ALint value = 0;
    alGetSourcei(source, name, &value);
    return value;
}

}  // namespace

Clip::Clip(std::unique_ptr<OggReader> reader)
    : reader_(std::move(reader)), seconds_(reader_->seconds) {}

Clip::~Clip() {
    if (!pieces_.empty()) alDeleteBuffers(static_cast<ALsizei>(pieces_.size()), pieces_.data());
}

Clip::Decoded Clip::decode(OggReader& reader) {
    std::vector<std::int16_t> samples((reader.rate / pieces_a_second + 1) * reader.channels);
    const std::size_t count = reader.read(samples);
    const bool last = count < samples.size();
    samples.resize(count);
    return {std::move(samples), last};
}

void Clip::decode_ahead() {
#ifndef __EMSCRIPTEN__
    try {
        next_ = std::async(std::launch::async, decode, std::ref(*reader_));
    } catch (const std::system_error&) {
        // Without a thread to spare, the piece is decoded when it is wanted.
    }
#endif
}

unsigned Clip::piece(std::size_t index) {
    while (index >= pieces_.size() && reader_) {
        const Decoded decoded = next_.valid() ? next_.get() : decode(*reader_);
        if (!decoded.samples.empty()) {
            alGenBuffers(1, &pieces_.emplace_back());
            alBufferData(
                pieces_.back(), reader_->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16,
                decoded.samples.data(),
                static_cast<ALsizei>(decoded.samples.size() * sizeof(std::int16_t)), reader_->rate);
        }
        if (decoded.last) reader_.reset();
    }
    // What is wanted at once is decoded here; only the piece after it is left to the worker.
    if (reader_ && !next_.valid()) decode_ahead();
    return index < pieces_.size() ? pieces_[index] : 0;
}

struct Mixer::Playing {
    Playing(Channel channel, std::shared_ptr<Clip> clip, bool loop)
        : channel(channel), clip(std::move(clip)), loop(loop) {
        alGenSources(1, &source);
    }
    ~Playing() {
        alSourceStop(source);
        alDeleteSources(1, &source);
    }

    Channel channel;
    std::shared_ptr<Clip> clip;
    bool loop;
    ALuint source = 0;
    std::size_t next_piece = 0;
    bool paused = false;
};

Mixer::Mixer(void* device, const int* attributes) : device_(device) {
    if (!device) return;
    ALCcontext* context = alcCreateContext(static_cast<ALCdevice*>(device), attributes);
    if (context) alcMakeContextCurrent(context);
    context_ = context;
}

Mixer::~Mixer() {
    playing_.clear();
    if (context_) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(context_));
    }
    if (device_) alcCloseDevice(static_cast<ALCdevice*>(device_));
}

std::unique_ptr<Mixer> Mixer::open_default() {
    return std::make_unique<Mixer>(alcOpenDevice(nullptr));
}

Mixer::Channel Mixer::play(std::shared_ptr<Clip> clip, bool loop) {
    ++last_channel_;
    if (context_) playing_.push_back(std::make_unique<Playing>(last_channel_, clip, loop));
    return last_channel_;
}

void Mixer::stop(Channel channel) {
    std::erase_if(playing_, [&](const auto& playing) { return playing->channel == channel; });
}

void Mixer::set_paused(Channel channel, bool paused) {
    Playing* playing = find(channel);
    if (!playing) return;
    playing->paused = paused;
    if (paused) alSourcePause(playing->source);
}

void Mixer::set_gain(Channel channel, double gain) {
    if (Playing* playing = find(channel)) {
        alSourcef(playing->source, AL_GAIN, static_cast<float>(gain));
    }
}

void Mixer::set_suspended(bool suspended) {
    suspended_ = suspended;
    if (!suspended) return;
    for (const auto& playing : playing_) alSourcePause(playing->source);
}

void Mixer::update() {
    if (suspended_) return;
    std::erase_if(playing_, [&](const auto& playing) { return !feed(*playing); });
}

Mixer::Playing* Mixer::find(Channel channel) {
    for (const auto& playing : playing_) {
        if (playing->channel == channel) return playing.get();
    }
    return nullptr;
}

bool Mixer::feed(Playing& playing) {
    if (playing.paused) return true;
    // Asked first: a source that ran dry just after its queue was tidied would repeat its last
    // piece.
    const bool running = source_value(playing.source, AL_SOURCE_STATE) == AL_PLAYING;
    for (int done = source_value(playing.source, AL_BUFFERS_PROCESSED); done > 0; --done) {
        ALuint piece = 0;
        alSourceUnqueueBuffers(playing.source, 1, &piece);
    }
    int queued = source_value(playing.source, AL_BUFFERS_QUEUED);
    for (; queued < pieces_queued; ++queued) {
        if (playing.loop && !playing.clip->piece(playing.next_piece)) playing.next_piece = 0;
        const ALuint piece = playing.clip->piece(playing.next_piece);
        if (!piece) break;
        alSourceQueueBuffers(playing.source, 1, &piece);
        ++playing.next_piece;
    }
    if (queued == 0) return false;
    if (!running) alSourcePlay(playing.source);
    return true;
}

}  // namespace host
