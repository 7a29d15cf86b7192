/*
 * Slides a panel and its button into the room, counts the presses on lamps and shows a hand when
 * no press comes. Its two timers take turns: flag makes step start wait_for_hand, which leads to
 * make_hand, and the new hand raises flag again. A press removes the hand, stops the wait and
 * raises flag, so the waiting starts over.
 */
#include "puzzles/pult.h"

#include "frame/sprites.h"
#include "puzzles/puzle_mks_control.h"

namespace orbit {
namespace {

constexpr double button_above_bottom = 91;
constexpr double slide_speed = 20;
constexpr double panel_rest_y = room_centre_whole.y - 100;
/// The first hand comes this long after the panel's phrase.
constexpr double first_hand_delay = 60;
constexpr double first_wait = seconds(2);
constexpr double button_depth = -300;
constexpr int last_lamp = 4;
constexpr double pressing_scale = 0.6;

}  // namespace

void pult::on_create() {
    const std::string folder = "minigames/game_puzzle_space/food/";
    empty& panel = create_obj_sprite("spr_pult_static", folder + "btn_green.png", position(), -1);
    panel_ = panel;
    // How far the button lies below the panel's position: a panel 400 high gives 200 - 91 = 109.
    // slide_in takes this off again to get the panel's own height in the room.
    drop_ = std::floor(panel.sprite().height() / 2) - button_above_bottom;
    y += drop_;
    depth = button_depth;
    set_sprite(loadSprite(folder + "button.json", "spr_pult"));
    mask = panel.sprite();
    snd_lfplay("ph_lets_cook_iss_11", {*this, introduced});
}

void pult::step() {
    if (!pult_show) slide_in();
    if (pult_show && std::exchange(flag, false)) {
        timer[wait_for_hand].start(cnt_help == 0 ? first_wait : hint_delay());
    }
}

void pult::on_timer(int number) {
    if (number == wait_for_hand) {
        // While no hand has been shown, the wait ends without one; the first comes through
        // user_event, after the phrase.
        if (cnt_help != 0) timer[make_hand].start(1);
        return;
    }
    instance_create<pult_help>(position()).depth = depth - 1;
    ++cnt_help;
    flag = true;
}

void pult::user_event(int) {
    timer[make_hand].start(first_hand_delay);
}

void pult::press() {
    if (!allow_press) return;
    world().destroy_all<pult_help>();
    timer[wait_for_hand].stop();
    flag = true;
    ++num_lamp;
    ++click_num;
    set_animation("action");
    if (lamp* light = control_.lamp_list.at(num_lamp).get()) light->set_animation("action");
    // Shutting off presses here keeps num_lamp from passing 4. slide_in, which allows them, no
    // longer runs by now.
    if (num_lamp >= last_lamp) {
        control_.complete_soon();
        allow_press = false;
    }
    warming().send("tap+" + to_text(click_num));
    snd(Sfx::click);
}

void pult::animation_end() {
    if (animation() == "action") set_animation("idle");
}

void pult::stop_hints() {
    timer[wait_for_hand].stop();
    timer[make_hand].stop();
    world().destroy_all<pult_help>();
}

void pult::slide_in() {
    y += slide_speed;
    if (Instance* panel = panel_.get()) panel->y += slide_speed;
    // True from the first frame at or past the resting height, so the panel may stop up to 20
    // below it.
    allow_press = pult_show = y - drop_ >= panel_rest_y;
    if (!pult_show) return;
    warming().send("enter");
    set_animation("idle");
}

void pult_help::on_create() {
    HintHand::on_create();
    snd_lfplay("ph_help_cook");
    warming().send("hint_appeared");
}

void pult_help::step() {
    press_for_a_second(pressing_scale, removal);
}

void lamp::animation_end() {
    if (animation() == "action") set_animation("idle_1");
}

}  // namespace orbit
