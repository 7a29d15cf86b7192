/*
 * Moves a cartoon's layers on step by step as the child taps. A tap raises `cnn`, takes the next
 * line from the game's queue and starts the matching action, at once or when the line has been
 * spoken; the end of that action leads back to an idle loop or, after the last step, to the
 * controller's end timer. The layers share the controller's phrase, hint timer and information
 * count. Action and idle effects come from one queue, so they must lie there in the order of
 * playing.
 */
#include "scenes/stage_anim.h"

#include "frame/helpers.h"
#include "frame/stages.h"
#include "scenes/cartoon_tables.h"
#include "screens/pause_buttons.h"

namespace orbit {
namespace {

/// The cartoons whose skeleton shows a sky and a ground picture in two slots. They are filled at
/// the first tap while the layer plays that idle loop, for the action that the tap starts.
struct BackdropChange {
    int stage;
    const char* animation;
    const char* sky;
    const char* ground;
};
constexpr BackdropChange backdrop_changes[] = {
    {3, "idle_1", "background/stage_4_space_bg.png", "background/stage_1-4_bg.png"},
    {7, "idle_0", "background/missile_control_bg.png", "background/bg_earth_day.png"},
};

}  // namespace

void stage_anim::on_create() {
    mt_global = true;
    // One below the first step: the first tap raises it to 0 and so starts "action_0".
    if (game().cur_stage == earth_stage) cnn = -1;
}

void stage_anim::global_press() {
    const PauseBtn* button = world().first<PauseBtn>();
    if (!button || !button->is_under(mt_mouse)) tap();
}

void stage_anim::tap() {
    // A tap during a phrase or an action, or after the last step, is dropped and not saved up.
    if (controller_.action_snd.playing() || on_last_step() || !idling()) return;
    // Has to come before `start_step`, which may replace the idle loop that the table's rows name.
    fill_backdrop_slots();
    ++cnt;
    if (snd_control) action_controll::place().send("tap_action+" + to_text(cnt));
    ++cnn;
    speak_next_line();
    start_step();
    world().destroy_all<action_tap_help>();
}

bool stage_anim::idling() const {
    return animation() == "idle_" + to_text(cnn) || animation() == "idle";
}

void stage_anim::speak_next_line() {
    // On the Earth stage the lines are the front layer's alone.
    if (!game().action_sound.empty() && (idd || game().cur_stage != earth_stage)) {
        controller_.action_snd = snd_lfplay(take_first(game().action_sound));
    }
}

void stage_anim::start_step() {
    // On an information stage the shared count picks the moment: at 3 the action starts at once
    // and the count falls to 2; at 2 it waits for the length of the phrase, which must therefore
    // have been started already.
    const bool informs = get_info_stage_check();
    const double phrase_frames = seconds(controller_.action_snd.length());
    if (snd_control && informs && controller_.info_snd_num == 2) {
        timer[delayed_action].start(phrase_frames);
    }
    if (snd_control && informs && on_last_step()) {
        timer[delayed_effect].start(phrase_frames);
    } else if (snd_control) {
        play_action_effect();
    }
    if (!informs || controller_.info_snd_num == 3) {
        start_action();
        --controller_.info_snd_num;
    }
}

void stage_anim::fill_backdrop_slots() {
    for (const BackdropChange& change : backdrop_changes) {
        change_bg_action(*this, change.animation, change.stage, "bg_space", "bg", change.sky,
                         change.ground);
    }
}

void stage_anim::on_timer(int number) {
    if (number == delayed_effect) return play_action_effect();
    start_action();
    // The speaking layer sets the fade going on the layer that the controller names; `step` then
    // holds it back until the phrase is over.
    stage_anim* fading = controller_.idd_anm_inst.get();
    if (idd && fading) fading->alpha_flag = true;
}

void stage_anim::start_action() {
    controller_.timer[action_controll::hint].stop();
    game().help_destr = true;
    glide_to_animation("action_" + to_text(cnn));
}

void stage_anim::step() {
    if (!alpha_flag || controller_.action_snd.playing()) return;
    alpha -= 1 / seconds(1);
    alpha_flag = !at_most(alpha, 0);
}

void stage_anim::animation_end() {
    if (animation() == "action_" + to_text(cnn)) return end_action();
    if (animation() != "idle") return;
    // Only the first end of this loop starts the effect. `chk_help` lies in the controller, so one
    // layer arms the first hint for all.
    if (snd_control && !std::exchange(idle_stage_4, true)) play_idle_effect();
    if (!std::exchange(controller_.chk_help, true)) {
        controller_.timer[action_controll::hint].start(hint_delay());
    }
}

void stage_anim::end_action() {
    if (on_last_step()) {
        controller_.timer[action_controll::hint].stop();
        leave_still(*this, animation_length() - 1);
        if (snd_control) action_controll::place().send("exit");
        controller_.timer[action_controll::the_end].start(1);
    } else {
        controller_.timer[action_controll::hint].start(hint_delay());
        set_animation(game().cur_stage == earth_stage ? "idle" : "idle_" + to_text(cnn));
    }
    if (snd_control) play_idle_effect();
}

void stage_anim::play_action_effect() {
    // With nothing queued, the idle sound keeps looping.
    if (game().queue_sfx.empty()) return;
    snd_idle.stop();
    snd(take_first(game().queue_sfx));
}

void stage_anim::play_idle_effect() {
    if (!game().queue_sfx.empty()) snd_idle = snd(take_first(game().queue_sfx), Repeat::loop);
}

}  // namespace orbit
