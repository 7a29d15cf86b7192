/*
 * Plays one spoken phrase and reports its end through a callback. snd_lfplay() creates the
 * instance, fills it in and starts it at once; from then on step() polls the playback position and
 * looks first for a stall, then for the end. Both lead to finish(), the end by way of a timer when
 * pd is not zero.
 */
#include "frame/fsnd.h"

#include "frame/helpers.h"
#include "frame/sound.h"

namespace orbit {
namespace {

constexpr int delay = 0;
constexpr int steps_to_stall = 10;

std::string extension_of(const std::string& name) {
    // Without a dot, rfind() gives npos, which min() turns into the size, so substr() yields an
    // empty text instead of throwing.
    return name.substr(std::min(name.rfind('.'), name.size()));
}

std::string path_of(const std::string& name, const std::string& language) {
    return "sound/" + language + "/" + name + (extension_of(name).empty() ? ".ogg" : "");
}

}  // namespace

void fsnd::on_create() {
    persistent = true;
    visible = false;
}

void fsnd::user_event(int number) {
    if (number != begin) return;
    dlog(name, extension_of(name), path_of(name, game().current_mod));
    if (play_in(game().current_mod) || play_in("en")) {
        // A muted phrase still plays, at gain 0, so its callback comes when it would with sound.
        sound.set_gain(game().sound ? 1 : 0);
        is_set = true;
        return;
    }
    sd("missing phrase: " + name);
    callback();
    destroy();
}

bool fsnd::play_in(const std::string& language) {
    if (!services::is_language_code(language)) return false;
    // English ships with the game; the other languages are packs in the storage area.
    const host::Host& host = runtime().host;
    f_name = path_of(name, language);
    sound = audio().play_file((language == "en" ? host.assets : host.saves) / f_name, f_name,
                              effect_priority, services::max_voice_bytes);
    return sound.playing();
}

void fsnd::step() {
    if (!is_set) return;
    const double position = sound.position();
    if (has_stalled(position)) {
        dlog("KIlll true");
        return finish();
    }
    if (!has_ended(position)) return;
    if (pd == 0) return finish();
    sound.stop();
    // Keeps step() idle while the timer counts; otherwise it could start the timer afresh every
    // frame.
    is_set = false;
    timer[delay].start(pd);
}

bool fsnd::has_stalled(double position) {
    // pre_pos starts at 0, so a phrase stuck at 0 counts as standing still from its first step,
    // and kill reaches 10 on the tenth.
    if (std::exchange(pre_pos, position) != position) {
        kill = 0;
    } else if (room() != Room::rm_pause) {
        ++kill;
    }
    return kill >= steps_to_stall;
}

bool fsnd::has_ended(double position) {
    if (position > 0) {
        is_playing = true;
        return false;
    }
    // A phrase that ran out just as the pause began waits, since its caller is in the kept room.
    if (is_playing) return room() != Room::rm_pause;
    return --z_cnt < 0;
}

void fsnd::finish() {
    destroy();
    callback();
}

void fsnd::room_end() {
    if (game().room_next_ != Room::rm_pause) destroy();
}

Phrase snd_lfplay(const std::string& name, Callback callback) {
    auto& phrase = instance_create<fsnd>({0, 0});
    phrase.name = name;
    phrase.callback = std::move(callback);
    // Must come before the Phrase is made, whose constructor reads the length of the sound loaded
    // here.
    phrase.user_event(fsnd::begin);
    return Phrase(phrase);
}

std::string any_praise() {
    return one_of("gc_inspiration_", 10);
}

std::string short_praise() {
    return chance().choose({"gc_inspiration_1", "gc_inspiration_10"});
}

std::string any_nudge() {
    return one_of("ph_continue_", 4);
}

}  // namespace orbit
