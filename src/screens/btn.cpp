/*
 * Gives buttons a short squash between the press and the action, and keeps them in place on views
 * of different shapes. `press` locks the other buttons, `step` runs the squash, and `come_to_rest`
 * unlocks them before the action is run. The back key goes straight to the action, without the
 * squash.
 */
#include "screens/btn.h"

#include "frame/game.h"
#include "frame/sound.h"
#include "frame/sprites.h"
#include "frame/swap_room.h"
#include "frame/view.h"

namespace orbit {
namespace {

constexpr double btn_delta_pos = 0.1;
constexpr double deepest_squash = 0.95;

void enable_buttons(bool enabled) {
    for (btn& button : world().all<btn>()) button.mt_enable = enabled;
}

double aligned(double place, double room_size, double view_start, double view_end) {
    // In a room 900 wide with a view from -60 to 960, 100 becomes 40, 800 becomes 860 and 450
    // stays.
    if (place < room_size / 3) return place + view_start;
    if (place > room_size * 2 / 3) return place + view_end - room_size;
    return place;
}

}  // namespace

void btn::on_destroy() {
    enable_buttons(true);
}

void btn::room_start() {
    // Aligning is not repeatable: a second pass would move a shifted button again, so the return
    // from the pause skips it.
    if (game().room_pre != Room::rm_pause && btn_auto_align) align_ui(*this);
}

void btn::press() {
    // A second press would take the squashed scale for the resting one.
    if (btn_frozen) return;
    snd(Sfx::click);
    btn_pos = btn_delta_pos;
    btn_start_scale = scale.x;
    btn_end_scale = deepest_squash * scale.x;
    btn_frozen = true;
    enable_buttons(false);
    mt_enable = true;
}

void btn::step() {
    if (!btn_frozen) return;
    btn_pos += btn_delta_pos;
    // Deepest at 0.5 and back at full size at 1: from scale 1, position 0.2 gives 0.98 and 0.5
    // gives 0.95.
    set_scale(btn_end_scale + (btn_start_scale - btn_end_scale) * std::abs(2 * btn_pos - 1));
    if (!at_least(btn_pos, 1)) return;
    come_to_rest();
    // Something else has just ended this room, and has freed its pictures.
    if (!world().changing_room()) finish_press();
}

void btn::user_event(int number) {
    if (number == action) act();
}

void btn::resume_after_pause() {
    mtObj::resume_after_pause();
    // The back key overtook this press; finishing it now would open the pause a second time.
    if (btn_frozen) come_to_rest();
}

void btn::come_to_rest() {
    set_scale(btn_start_scale);
    btn_pos = 0;
    btn_frozen = false;
    enable_buttons(true);
}

void align_ui(Instance& button) {
    const Box shown = view();
    button.x = aligned(button.x, room_width, shown.left, shown.right);
    button.y = aligned(button.y, room_height, shown.top, shown.bottom);
}

void btnBack::on_create() {
    set_sprite(builtin_sprite("btnBack"));
    track_back_key = true;
}

void btnBack::act() {
    room_goto_ext(game().room_pre, Transition::fade);
}

}  // namespace orbit
