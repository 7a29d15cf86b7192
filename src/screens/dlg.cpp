/*
 * Runs the life of a dialog's window: the frame comes first with its locker and close button, a
 * timer then adds the content, and closing removes the frames and their parts together.
 */
#include "screens/dlg.h"

#include "frame/helpers.h"
#include "frame/sprites.h"
#include "screens/dialog_parts.h"

namespace orbit {

void dlg::on_create() {
    track_back_key = true;
    set_position(room_centre);
    set_sprite(loadSprite(window_frame_path, "spr_base_dlg7_7"));
    set_scale(0.9);
    depth = -100;
    scr = lock_screen_behind(*this, close);
    ist = add_close_button(*this, close);
    // The content waits for the timer because `open_dialog()` sets the name only after creation,
    // and `get_dialog()` chooses the parts by that name.
    timer[build_content].start(1);
}

void dlg::on_destroy() {
    scr.destroy();
    ist.destroy();
}

void dlg::on_timer(int number) {
    if (number == build_content) user_event(build);
    if (number == allow_toast) toast = true;
}

void dlg::user_event(int number) {
    if (number == build) get_dialog(*this);
    if (number == close) close_dialog();
}

void dlg::show_network_toast() {
    // Taking the flag silences further calls until the timer raises it again three seconds later.
    if (!std::exchange(toast, false)) return;
    runtime().notices.toast("Check your network connection");
    timer[allow_toast].start(seconds(3));
}

dlg& open_dialog(const std::string& name) {
    auto& dialog = instance_create<dlg>(room_centre);
    dialog.name = name;
    return dialog;
}

void close_dialog() {
    // Buttons and ornaments are instances of their own, so destroying the frame alone would leave
    // them on screen.
    world().destroy_all<dlg>();
    world().destroy_all<dlg_btn>();
    world().destroy_all<DialogOrnament>();
}

void cancel_exit() {
    close_dialog();
}

void quit_game() {
    runtime().end_game();
}

}  // namespace orbit
