/*
 * Drives a stage's cartoon from its first phrase to the stored progress. On creation the
 * controller takes the layers' file names and fills the sound queues, then builds the layers and
 * starts the first phrase and effect. After that, timers and user events move it along: the hint
 * timer leads to a tapping hand, and the end timer to the next stage. The hand works back on the
 * controller and the layers through the world when it is destroyed.
 */
#include "scenes/action_controll.h"

#include <algorithm>

#include "frame/helpers.h"
#include "frame/saves.h"
#include "frame/sprites.h"
#include "frame/stages.h"
#include "scenes/cartoon_tables.h"
#include "scenes/stage_anim.h"
#include "scenes/video_controller.h"

namespace orbit {
namespace {

/// On the Earth stage the middle layer fades out with the final action, and the front one speaks.
constexpr int fading_layer = 1;
constexpr int story_layer = 2;

}  // namespace

// A story needs both the movies switched on and one of the two flags; with the movies off the
// stage's cartoon plays even if a flag is up.
void start_cartoon_room() {
    if (show_movie() && (game().intro || game().outro)) {
        instance_create<video_controller>({0, 0});
    } else {
        instance_create<action_controll>({0, 0});
    }
}

// The order matters: the file names must be there before the layers are made, and both queues must
// be filled before their first entries are taken. On a first visit the end of the opening phrase
// brings the hand by itself; later visits get no hand from that phrase.
void action_controll::on_create() {
    anim_arr = get_stage_anim();
    get_action_sound();
    SessionOwner::on_create();
    get_queue_sfx();
    active = !game().setting.flag("tutor_action");
    for (int index = 0; index < std::ssize(anim_arr); ++index) create_layer(index);
    action_snd = snd_lfplay(take_first(game().action_sound),
                            active ? Callback(*this, show_hand) : Callback());
    snd(take_first(game().queue_sfx));
    place().send("enter");
}

void action_controll::create_layer(int index) {
    const bool on_earth = game().cur_stage == stage_anim::earth_stage;
    const bool tells_story = on_earth && index == story_layer;
    auto& layer = instance_create<stage_anim>(room_centre, *this);
    layer.snd_control = index == 0 || tells_story;
    if (on_earth && index == fading_layer) idd_anm_inst = layer;
    const std::string folder = cartoon_folder("stage_" + to_text(game().cur_stage));
    layer.set_sprite(loadSprite(folder + anim_arr[index], "spr_bg" + to_text(index)));
    // A smaller depth is nearer the viewer, so later files cover earlier ones.
    layer.depth -= index;
    if (const engine::Skeleton* skeleton = layer.sprite().skeleton()) {
        // Half the number of animations, rounded down: 5 animations give 2.
        layer.anim_kill = static_cast<int>(skeleton->animations().size() / 2);
    }
    layer.idd = tells_story;
    layer.set_animation(tells_story ? "idle" : "action_0");
}

void action_controll::on_timer(int number) {
    if (number == hint) give_hint();
    if (number == the_end) finish();
}

void action_controll::user_event(int number) {
    if (number == leave) advance_stage();
    if (number == show_hand) make_hand();
}

// A hint never talks over the current phrase; it waits another full delay instead. The tutorial's
// hand comes silently, while otherwise a phrase is spoken first and its end brings the hand.
// `first_visit` is read before the flag is stored, so the first hint still counts as one of the
// first visit.
void action_controll::give_hint() {
    if (action_snd.playing()) return timer[hint].start(hint_delay());
    game().help_destr = false;
    const bool first_visit = !game().setting.flag("tutor_action");
    if (first_visit && active) {
        make_hand();
    } else {
        snd_lfplay(chance().choose({"ph_help_continue_video", "ph_light_tutor_video_1"}),
                   {*this, show_hand});
    }
    if (first_visit) game().setting.store("tutor_action", 1);
}

// Once `help_destr` is set, no hand comes and the timer is not restarted from here. Otherwise the
// next hint is armed before the check for the last step, so it is armed even when this hand is
// withheld.
void action_controll::make_hand() {
    if (game().help_destr) return;
    chk_help = false;
    timer[hint].start(hint_delay());
    if (world().first<stage_anim>([](const stage_anim& layer) { return layer.on_last_step(); }))
        return;
    instance_create<action_tap_help>(room_centre, active);
}

// The "last_" setting counts completions of the chapter's last stage in a row, and finishing any
// other stage puts it back to 0. With 12 stages, stage 11 is the last. `last_stage` is worked out
// before the stage is left, but the room queue is searched afterwards.
void action_controll::finish() {
    Game& state = game();
    const bool last_stage = state.cur_stage == get_stages_cnt(state.cur_chapter) - 1;
    const std::string key = "last_" + get_name_chapter(state.cur_chapter);
    state.setting.set(key, last_stage ? state.setting.number(key) + 1 : 0);
    set_setting();
    set_progress(state.cur_chapter, state.cur_stage + 1);
    user_event(leave);
    // Only the story itself takes the flag down again. Without it in the queue (the stories off,
    // or a cartoon started on its own) the flag would turn some later stage's cartoon into it.
    const std::deque<Room>& rest = state.minigame_pos;
    const bool story_follows =
        std::find(rest.begin(), rest.end(), Room::rm_action_lvl) != rest.end();
    if (last_stage && show_movie() && story_follows) state.outro = true;
}

void action_tap_help::on_create() {
    TappingHand::on_create();
    if (game().setting.flag("tutor_action")) {
        action_controll::place().send_once("first_entrance_hint", "first_entrance_hint_action");
    }
}

// Only the tutorial's hand acts as it goes. It also clears `active`, so the hands that follow
// merely show the place.
void action_tap_help::on_destroy() {
    if (!mode) return;
    for (action_controll& controller : world().all<action_controll>()) controller.active = false;
    for (stage_anim& layer : world().all<stage_anim>()) layer.tap();
}

}  // namespace orbit
