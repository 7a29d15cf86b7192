/*
 * Renders OpenAL Soft's mix into memory, one frame's worth at each update, and times that
 * rendering alone.
 */
#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

#include <chrono>

#include "host/native/native.h"

namespace host::native {
namespace {

// Pairs of attribute and value, ended by the zero; the sample type must match the elements of
// `samples_`.
constexpr ALCint format[] = {ALC_FORMAT_CHANNELS_SOFT,
                             ALC_STEREO_SOFT,
                             ALC_FORMAT_TYPE_SOFT,
                             ALC_SHORT_SOFT,
                             ALC_FREQUENCY,
                             LoopbackMixer::rate,
                             0};

}  // namespace

// At 60 frames a second, 44100 / 60 * 2 gives 1470 values.
LoopbackMixer::LoopbackMixer(int frames_a_second)
    : Mixer(alcLoopbackOpenDeviceSOFT(nullptr), format), samples_(rate / frames_a_second * 2) {}

void LoopbackMixer::update() {
    Mixer::update();
    if (!device()) return;
    const auto start = std::chrono::steady_clock::now();
    // The count is in stereo pairs: 1470 values make 735.
    alcRenderSamplesSOFT(static_cast<ALCdevice*>(device()), samples_.data(),
                         static_cast<ALCsizei>(samples_.size() / 2));
    mixing_ms_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace host::native
