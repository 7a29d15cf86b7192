#include "host/mixer.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

namespace host {
namespace {

constexpr int pieces_a_second = 4;
/// Enough to play on through the loading of a room.
constexpr int pieces_queued = 4;

/// Longer clips are streamed when their bytes are at hand.
constexpr double longest_whole_seconds = 10;

ALint source_value(ALuint source, ALenum name) {
    ALint value = 0;
    alGetSourcei(source, name, &value);
    return value;
}

/// The next piece of a reader as an OpenAL buffer, or 0 when it has none; and whether it was the
/// last.
std::pair<ALuint, bool> read_piece(OggReader& reader) {
    std::vector<std::int16_t> samples((reader.rate / pieces_a_second + 1) * reader.channels);
    const std::size_t count = reader.read(samples);
    ALuint buffer = 0;
    if (count > 0) {
        alGenBuffers(1, &buffer);
        alBufferData(buffer, reader.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16,
                     samples.data(), static_cast<ALsizei>(count * sizeof(std::int16_t)),
                     reader.rate);
    }
    return {buffer, count < samples.size()};
}

}  // namespace

Clip::Clip(std::unique_ptr<OggReader> reader, std::string bytes)
    : reader_(std::move(reader)), seconds_(reader_->seconds) {
    // A piece of music would keep all of its minute or two in memory.
    if (seconds_ > longest_whole_seconds && !bytes.empty()) {
        bytes_ = std::move(bytes);
        reader_.reset();
    }
}

Clip::~Clip() {
    if (!pieces_.empty()) alDeleteBuffers(static_cast<ALsizei>(pieces_.size()), pieces_.data());
}

unsigned Clip::piece(std::size_t index) {
    while (index >= pieces_.size() && reader_) {
        const auto [buffer, last] = read_piece(*reader_);
        if (buffer) pieces_.push_back(buffer);
        if (last) reader_.reset();
    }
    return index < pieces_.size() ? pieces_[index] : 0;
}

std::unique_ptr<OggReader> Clip::open() const {
    return open_ogg(bytes_);
}

struct Mixer::Playing {
    Playing(Channel channel, std::shared_ptr<Clip> clip, bool loop)
        : channel(channel), clip(std::move(clip)), loop(loop) {
        alGenSources(1, &source);
        if (this->clip->streamed()) stream = this->clip->open();
    }
    ~Playing() {
        alSourceStop(source);
        alDeleteSources(1, &source);
        if (!streamed_pieces.empty()) {
            alDeleteBuffers(static_cast<ALsizei>(streamed_pieces.size()), streamed_pieces.data());
        }
    }

    /// The next piece to queue, or 0 when there is none.
    ALuint next() {
        if (!clip->streamed()) {
            if (loop && !clip->piece(next_piece)) next_piece = 0;
            const ALuint piece = clip->piece(next_piece);
            if (piece) ++next_piece;
            return piece;
        }
        if (!stream && loop) stream = clip->open();
        if (!stream) return 0;
        auto [piece, last] = read_piece(*stream);
        if (last) stream.reset();
        // A loop whose length is a whole number of pieces ends on an empty one.
        if (!piece && loop) return next();
        if (piece) streamed_pieces.push_back(piece);
        return piece;
    }
    /// Frees a streamed piece that has been played.
    void played(ALuint piece) {
        const auto found = std::find(streamed_pieces.begin(), streamed_pieces.end(), piece);
        if (found == streamed_pieces.end()) return;
        streamed_pieces.erase(found);
        alDeleteBuffers(1, &piece);
    }

    Channel channel;
    std::shared_ptr<Clip> clip;
    bool loop;
    ALuint source = 0;
    std::size_t next_piece = 0;
    bool paused = false;
    std::unique_ptr<OggReader> stream;
    std::vector<ALuint> streamed_pieces;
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
        playing.played(piece);
    }
    int queued = source_value(playing.source, AL_BUFFERS_QUEUED);
    for (; queued < pieces_queued; ++queued) {
        const ALuint piece = playing.next();
        if (!piece) break;
        alSourceQueueBuffers(playing.source, 1, &piece);
    }
    if (queued == 0) return false;
    if (!running) alSourcePlay(playing.source);
    return true;
}

}  // namespace host
