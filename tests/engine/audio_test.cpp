/*
 * Plays generated tones through the runtime and judges playback by the loudness of the samples
 * mixed for the latest frame. The fixture makes a WAV with sox and encodes it with oggenc, so both
 * tools must be installed. The tests start sounds, step the runtime at 30 frames a second and
 * compare loudness, position and handle state with what the elapsed frames predict. The last two
 * feed damaged files to the player and to the check of Ogg pages.
 */
#include <cmath>

#include "support/command.h"
#include "support/rig.h"

namespace orbit {
namespace {

/// One period of the tone, in samples of both channels.
constexpr std::size_t period = 2 * host::native::LoopbackMixer::rate / 450;
/// The mixer's dither is all that is left.
constexpr double silence = 2;

// Root mean square over both channels together. An empty span gives 0 / 0, a NaN that fails the
// comparisons made with it, so no test passes for lack of samples.
double loudness(std::span<const std::int16_t> samples) {
    double sum = 0;
    for (const double sample : samples) sum += sample * sample;
    return std::sqrt(sum / double(samples.size()));
}

struct Audio : Rig {
    // The base and the member tone are initialised before this body runs, so the path is ready
    // here.
    Audio() { make_tone(tone, "0.62"); }
    // The name is a path without extension, the form that play takes too; oggenc puts the .ogg
    // beside the .wav.
    static void make_tone(const std::string& name, const std::string& seconds) {
        const std::string wave = name + ".wav";
        EXPECT_EQ(run_command({"sox", "-n", "-r", "44100", "-b", "16", wave, "synth", seconds,
                               "sine", "450", "vol", "0.4"})
                      .status,
                  0);
        EXPECT_EQ(run_command({"oggenc", "-q", "8", wave}).status, 0);
    }
    Sound play(bool loop, int priority = 10) { return runtime->audio.play(tone, loop, priority); }
    /// The loudness of the last of some frames.
    double after(int frames) {
        step(frames);
        return loudness(samples());
    }

    /// 18.6 frames of a steady tone that ends on a whole period.
    std::string tone = folder.path / "tone";
};

TEST_F(Audio, ASoundIsHeardForItsLengthAndThenItsHandleIsDead) {
    EXPECT_LT(after(1), silence);
    const Sound sound = play(false);
    EXPECT_NEAR(sound.length(), 0.62, 1e-3);
    EXPECT_GT(after(1), 2000);
    // 1 + 17 frames are 18 / 30 = 0.6 s, just short of 0.62 s; the two frames after them pass the
    // end.
    EXPECT_GT(after(17), 2000);
    EXPECT_NEAR(sound.position(), 0.6, 1e-6);
    EXPECT_LT(after(2), silence);
    EXPECT_FALSE(sound.playing());

    const Sound successor = play(false);
    // Calls through the dead handle must leave the new sound of the same name alone.
    sound.stop(), sound.pause(), sound.set_gain(0);
    EXPECT_GT(after(2), 2000);
    runtime->audio.stop(tone);
    EXPECT_LT(after(2), silence);
    EXPECT_FALSE(successor.playing());
}

TEST_F(Audio, ALoopGoesRoundWithoutAGap) {
    play(true);
    const double full = after(2);
    for (int frame = 0; frame < 90; ++frame) {
        step();
        // Single periods reveal a short dropout that the loudness of a whole frame would hide. A
        // round takes 18.6 frames, so seams fall at different places within a frame.
        for (std::size_t at = 0; at + period <= samples().size(); at += period) {
            ASSERT_NEAR(loudness(samples().subspan(at, period)) / full, 1, 0.05) << frame;
        }
    }
}

TEST_F(Audio, ALongLoopIsStreamedAndGoesRoundWithoutAGapToo) {
    // Longer than the mixer keeps whole, and a whole number of periods.
    const std::string music = folder.path / "music";
    make_tone(music, "10.2");
    const Sound sound = runtime->audio.play(music, true, 10);
    EXPECT_NEAR(sound.length(), 10.2, 1e-3);
    const double full = after(2);
    // A round lasts 306 frames and 292 have passed after this, so the seam falls among the 40 that
    // are checked.
    step(290);
    for (int frame = 0; frame < 40; ++frame) {
        step();
        for (std::size_t at = 0; at + period <= samples().size(); at += period) {
            ASSERT_NEAR(loudness(samples().subspan(at, period)) / full, 1, 0.05) << frame;
        }
    }
    sound.stop();
    EXPECT_LT(after(2), silence);
}

TEST_F(Audio, GainChangesAtOnceOrOverItsFade) {
    const Sound sound = play(true);
    const double full = after(2);
    sound.set_gain(0.5);
    EXPECT_NEAR(after(2) / full, 0.5, 0.02);
    // The fade takes one second, so 15 of its 30 frames bring the gain from 0.5 to 0.75.
    sound.set_gain(1, 1);
    EXPECT_NEAR(after(15) / full, 0.75, 0.03);
    EXPECT_NEAR(after(20) / full, 1, 0.02);

    sound.stop();
    step(2);
    play(false).set_gain(0);
    EXPECT_LT(after(1), silence);
}

TEST_F(Audio, APausedSoundWaitsAndThenPlaysAllThatWasLeft) {
    const Sound sound = play(false);
    step(10);
    runtime->audio.pause_all();
    EXPECT_LT(after(40), silence);
    EXPECT_NEAR(sound.position(), 10 / 30.0, 1e-6);
    runtime->audio.resume(tone);
    // 10 of 18.6 frames were played before the pause, so 8 more are still loud and 10 more are
    // past the end.
    EXPECT_GT(after(8), 2000);
    EXPECT_LT(after(2), silence);
}

TEST_F(Audio, ASuspendedGameIsSilentAndComesBackWithItsPausesAsTheyWere) {
    const Sound running = play(true);
    play(true).pause();
    const double one = after(3);
    runtime->handle(host::SuspendEvent{true});
    step(50);
    // 3 frames were played before the suspension, and the 50 steps after it may leave the position
    // only one frame further.
    EXPECT_NEAR(running.position(), 4 / 30.0, 1e-6);
    // A real device mixes on while the loop stands still.
    for (int i = 0; i < 2; ++i) host.mixer->update();
    EXPECT_LT(loudness(samples()), silence);

    runtime->handle(host::SuspendEvent{false});
    // If the paused copy had been resumed too, two tones would sound and the ratio would not be 1.
    EXPECT_NEAR(after(2) / one, 1, 0.02);
}

TEST_F(Audio, TimingIsTheSameWithoutADevice) {
    for (const bool device : {true, false}) {
        power_on(device);
        const Sound sound = play(false);
        // 18 frames are 0.6 s, before the end at 0.62 s; one more makes 0.633 s.
        step(18);
        EXPECT_TRUE(sound.playing()) << device;
        step();
        EXPECT_FALSE(sound.playing()) << device;
    }
}

TEST_F(Audio, WhenEveryChannelIsTakenOnlyAMoreImportantSoundGetsIn) {
    const Sound least = play(true, 1);
    // Each newcomer gets in, at first on a free channel and finally in place of the least
    // important sound. The bound of 1000 ends the loop if that never happens.
    for (int i = 0; i < 1000 && least.playing(); ++i) EXPECT_TRUE(play(true, 5).playing());
    ASSERT_FALSE(least.playing());
    // All channels now hold priority 5, and an equal priority displaces nothing.
    EXPECT_FALSE(play(true, 5).playing());
    EXPECT_TRUE(play(true, 6).playing());
}

TEST_F(Audio, ABadFileIsRefusedOrEndsInItsTime) {
    EXPECT_FALSE(runtime->audio.play("nothing", false, 10).playing());
    EXPECT_THAT(log, ElementsAre("unknown sound: nothing"));

    const std::string good = *read_back(tone + ".ogg");
    const auto start = [&](const std::string& bytes) {
        return runtime->audio.play_file(file("bad.ogg", bytes), "bad", 10, 1 << 20);
    };
    for (const std::string& bytes :
         {std::string(), good.substr(0, 500), "OggS" + std::string(9000, 'x')}) {
        EXPECT_FALSE(start(bytes).playing());
    }
    // Damage further in may still let a sound start, so the result of start is not checked here.
    for (std::size_t at = 0; at < good.size(); at += good.size() / 20) {
        std::string flipped = good;
        flipped[at] ^= 0x55;
        start(flipped), start(good.substr(0, at));
    }
    // 21 frames are 0.7 s, longer than the undamaged tone, so whatever did start must have ended.
    EXPECT_LT(after(21), silence);
    EXPECT_FALSE(runtime->audio.is_playing("bad"));
}

// The browser's decoder trusts what it reads, and a damaged or cut file can make it crash; it
// asks this first.
TEST_F(Audio, AWholeOggIsToldFromEveryCutOrDamagedOne) {
    const std::string good = *read_back(tone + ".ogg");
    EXPECT_TRUE(host::ogg_pages_intact(good));
    EXPECT_FALSE(host::ogg_pages_intact(good + "after the end"));
    EXPECT_FALSE(host::ogg_pages_intact(good + good));
    for (std::size_t length = 0; length < good.size(); ++length) {
        EXPECT_FALSE(host::ogg_pages_intact(good.substr(0, length))) << length;
        std::string damaged = good;
        // One flipped bit at each position in turn covers page headers as well as sound data.
        damaged[length] ^= 0x10;
        EXPECT_FALSE(host::ogg_pages_intact(damaged)) << length;
    }
}

}  // namespace
}  // namespace orbit
