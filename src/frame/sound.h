#pragma once

#include <string>

#include "frame/basics.h"

namespace orbit {

/// The numbered sounds. The others are known only by name.
enum class Sfx {
    carousel_tick = 5,
    menu_snd = 9,
    vacuum_hum = 10,
    logo_jingle = 11,
    gc_wash_soapspray = 14,
    click = 16,
    part_return = 19,
    pick_up = 20,
    gc_platform_down = 21,
    snap = 22,
    gc_fuel_pump_action = 23,
    crumb_sucked = 24,
    gc_wash_brushrotation = 26,
    gc_wash_brushrotation_over = 27,
    gc_wash_waterspray = 28,
    gc_wash_waterspray_over = 29,
    win_fanfare = 43,
    pistol_snap = 44,
    balloon_burst = 53,
    course_set = 64,
    batteries_unfold = 67,
    shutter = 80,
    actions_snd = 85,
    thrusters = 86,
    main_engine = 91,
};

/// The asset's name; empty for a number that names none.
std::string name_of(Sfx sound);

enum class Repeat { once, loop };
enum class Session { join, stay_out };
inline constexpr int effect_priority = 10;
inline constexpr int music_priority = 1;

/// Starts an effect or a music loop, if the switches allow it, as part of the sound session. An
/// unknown name plays nothing and is noted on the debug console.
Sound snd(const std::string& name, Repeat repeat = Repeat::once, int priority = effect_priority,
          Session session = Session::join);
Sound snd(Sfx sound, Repeat repeat = Repeat::once, int priority = effect_priority);

bool is_playing(Sfx sound);
/// Stops every playing instance of it.
void stop_sound(Sfx sound);
/// Starts a music loop unless it is playing.
void keep_music_playing(Sfx music);

/// Opens a new sound session; what the last one held plays on.
void ss_start();
void ss_add(Sound sound);
/// Stops every sound of the session.
void ss_stop();

/// A mini-game controller whose room has a sound session of its own.
class SessionOwner : public Instance {
public:
    void on_create() override { ss_start(); }
    /// Stops the session unless the room is only kept for the pause.
    void room_end() override;
};

}  // namespace orbit
