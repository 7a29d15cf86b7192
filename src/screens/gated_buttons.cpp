/*
 * Sends a tap on a main menu button through the parental gate: the press is reported, the action
 * opens the gate with `gate_passed`, and that event, coming back to the button, changes the room.
 */
#include "screens/gated_buttons.h"

#include "frame/analytics.h"
#include "frame/game.h"
#include "frame/sprites.h"
#include "frame/swap_room.h"
#include "screens/captcha_dialog.h"
#include "screens/dlg.h"
#include "screens/lang_buttons.h"

namespace orbit {

void GatedButton::press() {
    if (world().exists<dlg>()) return;
    btn::press();
    Place("main_menu").send("action_" + place);
}

void GatedButton::act() {
    // Checked again because a dialog may have opened between the press and the action.
    if (!world().exists<dlg>()) captcha(*this, gate_passed);
}

void GatedButton::user_event(int number) {
    if (number == gate_passed) return room_goto_ext(destination_, Transition::fade);
    btn::user_event(number);
}

void btnParental::on_create() {
    set_sprite(builtin_sprite("btnParental"));
}

void lang_menu::on_create() {
    set_sprite(loadSprite(language_picture_path(game().current_mod), "spr_lang_menu"));
    set_position({896, 64});
}

void btnBackParental::act() {
    room_goto_ext(Room::rm_menu, Transition::fade);
}

}  // namespace orbit
