/*
 * Serves each switch through a pointer to a Game member; the frame is set from that flag at
 * creation and after every flip.
 */
#include "screens/sound_switches.h"

#include "frame/saves.h"
#include "frame/sound.h"
#include "frame/sprites.h"

namespace orbit {

void SwitchButton::on_create() {
    set_sprite(builtin_sprite(picture_, 2));
    frame = game().*setting_ ? 1 : 0;
}

void SwitchButton::act() {
    bool& on = game().*setting_;
    on = !on;
    frame = on ? 1 : 0;
    set_setting();
    if (on) return keep_music_playing(Sfx::menu_snd);
    stop_sound(Sfx::menu_snd);
}

}  // namespace orbit
