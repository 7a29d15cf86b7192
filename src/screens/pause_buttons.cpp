/*
 * Holds the button that opens the pause and the three that end it. PauseBtn creates the pause
 * object, which does the rest; the others hand it a mode through leave_pause(), which does nothing
 * where no pause exists.
 */
#include "screens/pause_buttons.h"

#include "frame/analytics.h"
#include "frame/bg.h"
#include "frame/helpers.h"
#include "frame/sprites.h"
#include "frame/swap_room.h"
#include "screens/pause.h"

namespace orbit {
namespace {

constexpr Vec2 corner_margin{20, 10};

void leave_pause(pause::Mode outcome) {
    if (pause* menu = world().first<pause>()) menu->choose(outcome);
}

}  // namespace

void PauseBtn::on_create() {
    depth = -1000;
    track_back_key = true;
    btn_auto_align = false;
    set_sprite(builtin_sprite("PauseBtn"));
    keep_in_corner();
}

void PauseBtn::begin_step() {
    // A kept room that was entered without its pause has nobody to wake it up.
    if (world().room_persistent() && !world().exists<pause>()) world().restart_room();
}

void PauseBtn::act() {
    if (world().exists<pause>() || game().wiring.stage_complete_showing()) return;
    if (const auto suffix = game_suffix()) Place::level(*suffix).send("pause_enter");
    instance_create<pause>(room_centre);
}

// Called from draw(), so the button follows the camera, while draw_end() paints it. A 61 pixel
// square is inset by 30 + 20 and 30 + 10.
void PauseBtn::keep_in_corner() {
    const Box& camera = runtime().screen.camera();
    const Vec2 inset = glm::floor(size() / 2.0) + corner_margin;
    set_position({camera.right - inset.x, camera.top + inset.y});
}

void pBack::on_create() {
    set_sprite(builtin_sprite("pBack"));
}

void pBack::act() {
    leave_pause(pause::Mode::resume);
}

void pRetry::on_create() {
    set_sprite(builtin_sprite("pRetry"));
}

void pRetry::act() {
    leave_pause(pause::Mode::replay);
}

void pHome::on_create() {
    set_sprite(builtin_sprite("pHome"));
    pre_room = room();
}

void pHome::act() {
    game().intro = game().outro = false;
    // Must be read before minigame_pos is cleared below.
    game().skip_last = game().minigame_pos.empty();
    for (bg& background : world().all<bg>()) background.set_scale(1);
    // In the pause room pre_room is rm_pause, and pause_metrica() does the reporting instead.
    if (pre_room == Room::rm_parad) Place::level("_parade").send("pause_to_main_menu");
    game().minigame_pos.clear();
    // A running pause has to go back to the kept room first, so it makes the change to the menu
    // itself.
    if (world().exists<pause>()) return leave_pause(pause::Mode::home);
    room_goto_ext(Room::rm_menu, Transition::fade);
}

}  // namespace orbit
