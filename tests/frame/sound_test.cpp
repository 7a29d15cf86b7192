/*
 * Plays effects, music and spoken phrases in a launched game and checks what starts, what goes on
 * through pauses and room changes, and when a phrase calls back. Probes write a note when they are
 * called, and `heard` lists the sounds that were started. Phrases are looked for in the language
 * pack in the saves folder first and then among the English assets.
 */
#include "frame/sound.h"

#include "frame/bare_rooms.h"
#include "frame/fsnd.h"

namespace orbit {
namespace {

using enum Room;

struct Sounds : BareRooms {
    Sounds() { launch_bare(); }

    int peak() {
        int most = 0;
        for (const int sample : driver().samples()) most = std::max(most, std::abs(sample));
        return most;
    }
    void install(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories((options.saves / path).parent_path());
        ASSERT_TRUE(host::write_file(options.saves / path, bytes));
    }
    // Counts the steps until a probe has written a note. The notes must be empty beforehand, or
    // there is nothing to wait for.
    int step_until_called() {
        return step_until([&] { return !notes.empty(); });
    }
};

TEST_F(Sounds, TheSwitchesDecideWhatStarts) {
    game().music = false;
    EXPECT_TRUE(snd(Sfx::click).playing());
    EXPECT_FALSE(snd(Sfx::actions_snd, Repeat::loop).playing());
    game().music = true;
    game().sound = false;
    EXPECT_FALSE(snd(Sfx::click).playing());
    // The music switch is on again here, but with the sound off the room's music does not start
    // either, so the click stays the only sound heard.
    go(rm_wash);
    EXPECT_THAT(heard(), ElementsAre("click"));
}

TEST_F(Sounds, EachRoomHasItsMusicWhichPlaysOnBetweenRoomsOfAKind) {
    for (const Room next :
         {rm_parental, rm_gas, rm_photos, rm_pause, rm_cleaner, rm_parad, rm_canister})
        go(next);
    // Seven room changes start music only twice, so neither the pause nor a change between rooms
    // of a kind may start it again.
    EXPECT_THAT(heard(), ElementsAre("actions_snd", "menu_snd"));
    EXPECT_FALSE(is_playing(Sfx::actions_snd));
}

TEST_F(Sounds, AnOwnersSessionOutlastsThePauseAndEndsWithItsRoom) {
    world().add_room(int(rm_wash), {"owned", [] { instance_create<SessionOwner>({}); }});
    go(rm_wash);
    const Sound member = snd(Sfx::thrusters, Repeat::loop);
    // This one stays out of the owner's session, so it plays on when the room's end stops the
    // other.
    const Sound outsider = snd("thrusters", Repeat::loop, effect_priority, Session::stay_out);
    keep_and_pause();
    return_to(rm_wash);
    EXPECT_TRUE(member.playing());
    forget();
    go(rm_gas);
    EXPECT_FALSE(member.playing());
    EXPECT_TRUE(outsider.playing());
    EXPECT_THAT(heard(), ElementsAre("actions_snd"));
}

TEST_F(Sounds, APhraseCallsBackAtItsEndWhetherItIsHeardOrNot) {
    // The music has to be silent, or `peak` would measure it along with the phrase.
    stop_sound(Sfx::menu_snd);
    step(2);
    for (const bool audible : {false, true}) {
        game().sound = audible;
        const Phrase phrase = snd_lfplay("hello", {probe("caller"), 14});
        // Turned round right after the start: whether the phrase is heard depends on the switch as
        // it stood when it began.
        game().sound = !audible;
        int loudest = 0;
        const int frames =
            step_until([&] { return loudest = std::max(loudest, peak()), !notes.empty(); });
        // The callback comes about one to two steps after the end of the phrase. The 20 steps
        // below make sure that it comes only once.
        EXPECT_NEAR(frames, seconds(phrase.length()) + 1.5, 0.51);
        EXPECT_EQ(loudest > 100, audible);
        step(20);
        EXPECT_THAT(take_notes(), ElementsAre("caller 14"));
    }
}

TEST_F(Sounds, APhraseComesFromThePackThenFromEnglishAndElseCallsBackAtOnce) {
    expect_missing_content = true;
    const std::string voice = *read_back(options.assets / "sound/en/hello.ogg");
    install("sound/fr/hello.ogg", voice);
    install("sound/fr/gc_mks.ogg", "not a sound");
    // Padding after the last page leaves a file that plays, but one larger than any line needs is
    // left unread.
    const auto padded = [&](std::size_t size) {
        return voice + std::string(size - voice.size(), 0);
    };
    install("sound/fr/gc_bye_bye.ogg", padded(services::max_voice_bytes));
    install("sound/fr/gc_come_again.ogg", padded(services::max_voice_bytes + 1));
    // From the pack folder ".." the path sound/../hello.ogg would lead to this file. The English
    // phrase is expected instead, so ".." is not taken as a pack.
    install("hello.ogg", voice);
    game().current_mod = "fr";
    for (const char* name :
         {"hello", "hello.ogg", "gc_mks", "coming_soon", "gc_bye_bye", "gc_come_again"}) {
        snd_lfplay(name);
    }
    game().current_mod = "..";
    snd_lfplay("hello");
    EXPECT_THAT(heard(),
                ElementsAre("sound/fr/hello.ogg", "sound/fr/hello.ogg", "sound/en/gc_mks.ogg",
                            "sound/en/coming_soon.ogg", "sound/fr/gc_bye_bye.ogg",
                            "sound/en/gc_come_again.ogg", "sound/en/hello.ogg"));

    probe("a"), probe("b");
    // No step follows: both probes have been called, in the order they were made, by the time this
    // returns.
    EXPECT_FALSE(snd_lfplay("nothing", Callback::to_every<Probe>(1)).playing());
    EXPECT_THAT(notes, ElementsAre("a 1", "b 1"));
    EXPECT_THAT(log(), Contains("missing phrase: nothing"));
}

TEST_F(Sounds, APhraseThatStandsStillForTenStepsCallsBack) {
    const Phrase phrase = snd_lfplay("hello", {probe("caller"), 2});
    step(3);
    // Holds the sound without ending it, so the phrase neither moves on nor finishes and only the
    // count of still steps can bring the callback.
    audio().pause_all();
    step();
    EXPECT_EQ(step_until_called(), 10);
    EXPECT_FALSE(phrase.playing());
}

TEST_F(Sounds, ARoomChangeCutsAPhraseOffWithoutACallbackButThePauseOnlyHoldsIt) {
    Probe& caller = probe("caller");
    // The caller has to survive the room change, or the missing callback could be due to the
    // caller being gone. A late call would show as "caller 1" in the notes below.
    caller.persistent = true;
    const Phrase cut = snd_lfplay("hello", {caller, 1});
    go(rm_gas);
    EXPECT_FALSE(cut.playing());
    caller.persistent = false;

    // The second time it has just run out when the pause begins.
    for (const bool to_its_end : {false, true}) {
        const Phrase held = snd_lfplay("hello", {caller, 2});
        step(3);
        if (to_its_end) step_until([&] { return !held.playing(); });
        keep_and_pause();
        step(seconds(10));
        EXPECT_THAT(notes, IsEmpty());
        return_to(rm_gas);
        // A phrase held halfway plays on, and one that had run out stays silent. Both still owe
        // their callback, which comes after the pause.
        EXPECT_EQ(held.playing(), !to_its_end);
        step_until_called();
        EXPECT_THAT(take_notes(), ElementsAre("caller 2"));
    }
}

}  // namespace
}  // namespace orbit
