/*
 * Starts and stops sounds by asset name and keeps a list of those that belong to the current
 * mini-game. `snd` checks the player's switches, asks the audio player for the sound and hands
 * what plays to `ss_add`; `ss_stop` later silences that list. The list lives in
 * `game().sound_session`, so there is one session at a time, and `ss_start` has to run before the
 * sounds that the session is to hold.
 */
#include "frame/sound.h"

#include "frame/helpers.h"

namespace orbit {
namespace {

// A new `Sfx` needs a row here, or `name_of` finds no asset name for it.
constexpr std::pair<Sfx, const char*> names[] = {
    {Sfx::carousel_tick, "carousel_tick"},
    {Sfx::menu_snd, "menu_snd"},
    {Sfx::vacuum_hum, "vacuum_hum"},
    {Sfx::logo_jingle, "logo_jingle"},
    {Sfx::gc_wash_soapspray, "gc_wash_soapspray"},
    {Sfx::click, "click"},
    {Sfx::part_return, "part_return"},
    {Sfx::pick_up, "pick_up"},
    {Sfx::gc_platform_down, "gc_platform_down"},
    {Sfx::snap, "snap"},
    {Sfx::gc_fuel_pump_action, "gc_fuel_pump_action"},
    {Sfx::crumb_sucked, "crumb_sucked"},
    {Sfx::gc_wash_brushrotation, "gc_wash_brushrotation"},
    {Sfx::gc_wash_brushrotation_over, "gc_wash_brushrotation_over"},
    {Sfx::gc_wash_waterspray, "gc_wash_waterspray"},
    {Sfx::gc_wash_waterspray_over, "gc_wash_waterspray_over"},
    {Sfx::win_fanfare, "win_fanfare"},
    {Sfx::pistol_snap, "pistol_snap"},
    {Sfx::balloon_burst, "balloon_burst"},
    {Sfx::course_set, "course_set"},
    {Sfx::batteries_unfold, "batteries_unfold"},
    {Sfx::shutter, "shutter"},
    {Sfx::actions_snd, "actions_snd"},
    {Sfx::thrusters, "thrusters"},
    {Sfx::main_engine, "main_engine"},
};

}  // namespace

std::string name_of(Sfx sound) {
    for (const auto& [number, name] : names) {
        if (number == sound) return name;
    }
    return "";
}

Sound snd(const std::string& name, Repeat repeat, int priority, Session session) {
    // Music is told by its name, so both overloads obey the music switch. With sound off, music is
    // silent too, whatever its own switch says.
    const bool is_music = equals_to_oneof(name, name_of(Sfx::menu_snd), name_of(Sfx::actions_snd));
    if (!game().sound || (is_music && !game().music)) return {};
    const Sound sound = audio().play(name, repeat == Repeat::loop, priority);
    if (session == Session::join && sound.playing()) ss_add(sound);
    return sound;
}

Sound snd(Sfx sound, Repeat repeat, int priority) {
    return snd(name_of(sound), repeat, priority);
}

bool is_playing(Sfx sound) {
    return audio().is_playing(name_of(sound));
}

void stop_sound(Sfx sound) {
    audio().stop(name_of(sound));
}

void keep_music_playing(Sfx music) {
    // The loop joins the session as an effect does, so `ss_stop` ends it too.
    if (!is_playing(music)) snd(music, Repeat::loop, music_priority);
}

void ss_start() {
    game().sound_session.clear();
}

void ss_add(Sound sound) {
    // Sounds that have ended are dropped first, or the list would grow with every effect of a long
    // session.
    std::erase_if(game().sound_session, [](Sound earlier) { return !earlier.playing(); });
    game().sound_session.push_back(sound);
}

void ss_stop() {
    // `std::exchange` empties the session before the first stop, so a second call finds nothing
    // left to stop.
    for (const Sound sound : std::exchange(game().sound_session, {})) sound.stop();
}

void SessionOwner::room_end() {
    if (!kept_for_pause()) ss_stop();
}

}  // namespace orbit
