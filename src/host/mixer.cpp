#include "host/mixer.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <future>
#include <system_error>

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

struct Decoded {
    std::vector<std::int16_t> samples;
    bool last;
};

Decoded decode(OggReader& reader) {
    std::vector<std::int16_t> samples((reader.rate / pieces_a_second + 1) * reader.channels);
    const std::size_t count = reader.read(samples);
    const bool last = count < samples.size();
    samples.resize(count);
    return {std::move(samples), last};
}

}  // namespace

/// Reads a sound a piece at a time. The piece that is wanted is decoded where it is asked for,
/// unless it is ready; the one after it is decoded meanwhile on a worker thread, where there are
/// threads. So what is heard, and when, does not depend on the worker.
class PieceReader {
public:
    explicit PieceReader(std::unique_ptr<OggReader> reader) : reader_(std::move(reader)) {}
    PieceReader(const PieceReader&) = delete;
    PieceReader& operator=(const PieceReader&) = delete;
    /// Waits for the piece being decoded, which reads `reader_`.
    ~PieceReader() {
        if (next_.valid()) next_.wait();
    }

    /// The next piece as an OpenAL buffer, or 0 when it has none; and whether it was the last.
    std::pair<ALuint, bool> next() {
        const Decoded decoded = next_.valid() ? next_.get() : decode(*reader_);
        ALuint buffer = 0;
        if (!decoded.samples.empty()) {
            alGenBuffers(1, &buffer);
            alBufferData(buffer, reader_->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16,
                         decoded.samples.data(),
                         static_cast<ALsizei>(decoded.samples.size() * sizeof(std::int16_t)),
                         reader_->rate);
        }
        if (!decoded.last) decode_ahead();
        return {buffer, decoded.last};
    }

private:
    void decode_ahead() {
#ifndef __EMSCRIPTEN__
        try {
            next_ = std::async(std::launch::async, decode, std::ref(*reader_));
        } catch (const std::system_error&) {
            // Without a thread to spare, the piece is decoded when it is wanted.
        }
#endif
    }

    std::unique_ptr<OggReader> reader_;
    std::future<Decoded> next_;
};

Clip::Clip(std::unique_ptr<OggReader> reader, std::string bytes) : seconds_(reader->seconds) {
    // A piece of music would keep all of its minute or two in memory.
    if (seconds_ > longest_whole_seconds && !bytes.empty()) {
        bytes_ = std::move(bytes);
    } else {
        reader_ = std::make_unique<PieceReader>(std::move(reader));
    }
}

Clip::~Clip() {
    if (!pieces_.empty()) alDeleteBuffers(static_cast<ALsizei>(pieces_.size()), pieces_.data());
}

unsigned Clip::piece(std::size_t index) {
    while (index >= pieces_.size() && reader_) {
        const auto [buffer, last] = reader_->next();
        if (buffer) pieces_.push_back(buffer);
        if (last) reader_.reset();
    }
    return index < pieces_.size() ? pieces_[index] : 0;
}

std::unique_ptr<PieceReader> Clip::open() const {
    std::unique_ptr<OggReader> reader = open_ogg(bytes_);
    return reader ? std::make_unique<PieceReader>(std::move(reader)) : nullptr;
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
        auto [piece, last] = stream->next();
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
    std::unique_ptr<PieceReader> stream;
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
