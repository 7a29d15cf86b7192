/*
 * Carries the game through a pause and back. on_create() runs in the game room: it silences the
 * sound, takes the screenshot, marks both the room and itself persistent and heads for rm_pause.
 * room_start() then runs once in each room, furnishing the menu first and finishing the pause on
 * return. A choice is only stored in mode while the pause room is open; pause_metrica() acts on it
 * back in the game room. setting_out_ tells a pause that hasn't reached its room from one that
 * has.
 */
#include "screens/pause.h"

#include "frame/analytics.h"
#include "frame/helpers.h"
#include "frame/sound.h"
#include "frame/sprites.h"
#include "frame/stages.h"
#include "frame/swap_room.h"
#include "frame/view.h"
#include "screens/pause_buttons.h"
#include "screens/screen_locker.h"

namespace orbit {
namespace {

constexpr Vec2 picture_offset{0, -60};
constexpr Vec2 button_row_offset{0, 140};
constexpr Vec2 button_gap{150, 0};
constexpr double button_depth = -20;
constexpr double base_depth = -19;
constexpr double dimming = 0.6;

/// By mode.
constexpr const char* outcome_actions[] = {nullptr, "pause_continue", "pause_replay",
                                           "pause_to_main_menu", "pause_exit"};

}  // namespace

// on_create() builds a file name from the result, so each name returned here needs a PNG in
// "menu/pause/".
std::string get_pause_image() {
    const bool story = game().intro || game().outro;
    switch (room()) {
    case Room::rm_action_lvl:
        return get_info_stage_check() || story ? "spr_pause_info" : "spr_pause_building";
    case Room::rm_puzzle: return get_info_stage_check() ? "spr_pause_info" : "spr_pause_garage";
    case Room::rm_gas:
    case Room::rm_canister:
    case Room::rm_pistol: return "spr_pause_gaz_st";
    case Room::rm_wash: return "spr_pause_wash";
    case Room::rm_rocket_control: return "spr_pause_control";
    default: return "spr_pause_info";
    }
}

void pause::on_create() {
    track_back_key = true;
    // Stays hidden in the game room; furnish() shows it.
    visible = false;
    set_sprite(loadSprite("UI/dlg/spr_frame.png", "spr_pause"));
    pause_img = get_pause_image();
    spr_image_pause = loadSprite("menu/pause/" + pause_img + ".png", "spr_image_pause");
    spr_base = loadSprite("menu/pause/spr_base.png", "spr_base");
    goto_room = room();
    audio().pause_all();
    screenshot_ = screen_to_sprite();
    world().set_room_persistent(true);
    persistent = true;
    // on_destroy() compares this value to learn whether the pause room is still the next one.
    game().room_next_ = Room::rm_pause;
    game().room_pre = room();
    room_goto(Room::rm_pause);
}

void pause::on_destroy() {
    for (const auto& part : {scr, layer_pause, layer_base}) part.destroy();
    // Only in the pause room, since in the game room this would also remove the game's own
    // buttons, such as PauseBtn.
    if (room() == Room::rm_pause) world().destroy_all<btn>();
    // From here on, undoes what on_create() did to the room and the sound, for a pause that ends
    // before its room was reached.
    if (!setting_out_) return;
    // The stage was completed in the very frame of the press, and the pause room would be empty.
    if (game().room_next_ == Room::rm_pause) world().stay();
    world().set_room_persistent(false);
    audio().resume_all();
}

void pause::room_start() {
    // Another room started in place of the pause room, so there is nothing to show or to return
    // to.
    if (setting_out_ && room() != Room::rm_pause) return destroy();
    setting_out_ = false;
    game().room_pre = Room::rm_pause;
    if (room() == Room::rm_pause) return furnish();
    return_to_game();
}

void pause::room_end() {
    // The game room's end comes here too, and then the pause room has yet to draw the picture.
    if (room() == Room::rm_pause) screenshot_ = {};
}

void pause::furnish() {
    // The game room ran to the end of its event, and may have started more sounds.
    audio().pause_all();
    screen_locker& locker = lock_screen_behind(*this, dismiss);
    // draw() already darkens the screenshot, so the locker only catches touches and adds no shade
    // of its own.
    locker.visible = false;
    scr = locker;

    const Vec2 row = position() + button_row_offset;
    world().create<pBack>(row - button_gap, button_depth);
    world().create<pRetry>(row, button_depth);
    world().create<pHome>(row + button_gap, button_depth);
    layer_pause =
        world().create<engine::Layer>(position() + picture_offset, depth - 10, spr_image_pause);
    auto& base = world().create<engine::Layer>(row, base_depth, spr_base);
    base.scale.x = 1.1;
    layer_base = base;
    visible = true;
}

// The order matters. pause_metrica() may start a room change for a replay or the menu, and the
// pieces are woken only while none is under way. The actions sound is resumed by name beforehand,
// because pause_metrica() may stop whatever is still paused.
void pause::return_to_game() {
    persistent = false;
    world().set_room_persistent(false);
    audio().resume(name_of(Sfx::actions_snd));
    pause_metrica(game_suffix());
    for (mtObj& piece : world().all<mtObj>()) {
        if (!world().changing_room()) piece.resume_after_pause();
    }
    destroy();
}

// A null action, as for Mode::none, sends nothing. The table is indexed by the enum's values, so
// both must keep the same order. Without a suffix nothing is reported, and the paused sounds are
// stopped whatever the mode.
void pause::pause_metrica(const std::optional<std::string>& suffix) {
    const char* action = outcome_actions[static_cast<int>(mode)];
    if (suffix && action) Place::level(*suffix).send(action);

    if (suffix && mode != Mode::replay && mode != Mode::home) return audio().resume_all();
    // What stayed paused would sound again at the end of some later pause.
    audio().stop_paused();
    if (mode == Mode::replay) {
        game().action_sound.clear();
        room_goto_ext(goto_room, Transition::fade, CachedSprites::keep);
    } else if (mode == Mode::home) {
        game().intro = game().outro = false;
        room_goto_ext(Room::rm_menu, Transition::fade);
    }
}

void pause::choose(Mode outcome) {
    mode = outcome;
    user_event(go_back);
}

// Dismissing takes a detour through choose(), which stores the mode and calls back with go_back.
// That second call does the leaving.
void pause::user_event(int number) {
    if (number == dismiss) return choose(Mode::dismissed);
    sd("ev_goto");
    // The advertising forgets both when it starts, which may have been during this pause.
    game().room_pre = game().room_next_ = Room::rm_pause;
    room_goto(goto_room);
}

// Acts like a tap beside the window, and is ignored until the pause room is reached.
void pause::back_key() {
    if (room() == Room::rm_pause) user_event(dismiss);
}

void pause::key_pressed(Key key) {
    if (key != Key::ctrl) return;
    sd(to_text(depth));
    if (const Instance* layer = layer_pause.get()) sd("layer: " + to_text(layer->depth));
}

// The picture goes first, then the shade over it, then the frame, which so keeps its full
// brightness.
void pause::draw(Canvas& canvas) {
    screenshot_.draw_stretched(canvas, view());
    canvas.rectangle(view(), {black, dimming});
    draw_self(canvas);
}

}  // namespace orbit
