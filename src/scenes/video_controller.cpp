/*
 * Tells a story as a chain of timed lines and pauses. The controller queues the phrases and speaks
 * the first; from then on the skeleton keeps time: the end of a line starts a gap, the end of the
 * gap changes the scene if the table has one for it, and a short offset later the next line
 * begins. `sound_num` indexes both timing lists and picks the scene, so they must agree. When the
 * last line begins, the controller's end timer is set, and that leads to the next stage.
 */
#include "scenes/video_controller.h"

#include "frame/analytics.h"
#include "frame/bg.h"
#include "frame/helpers.h"
#include "frame/sprites.h"
#include "frame/stages.h"
#include "scenes/cartoon_tables.h"

namespace orbit {
namespace {

constexpr int intro_lines = 7;

// `after_gaps` is compared once the gap has been counted: {true, 2, 1} shows the intro's scene 1
// after the second gap, just before the third line.
struct SceneChange {
    bool in_intro;
    int after_gaps;
    int scene;
};
constexpr SceneChange scene_changes[] = {{true, 2, 1}, {true, 3, 2}, {true, 5, 3}, {false, 2, 2}};

int gap_count() {
    return static_cast<int>(game().time_between_snd.size());
}

}  // namespace

std::vector<std::string> get_intro_outro() {
    Game& state = game();
    if (state.intro) {
        set_background("background/info_puzzle_planet_fon.png", "spr_bg_act");
        // Pauses are in seconds, offsets in frames. Seven lines have six gaps between them, and
        // both lists need an entry for each gap.
        state.time_between_snd = {2, 1, 0.1, 0.1, 1, 1};
        state.time_snd_offset = {1, 45, 1, 1, 1, 1};
        for (int line = 1; line <= intro_lines; ++line)
            state.action_sound.push_back("gc_start_iss_" + to_text(line));
        return {"stage_0.json"};
    }
    state.time_between_snd = {1, 4};
    state.time_snd_offset = {1, 1};
    state.action_sound.insert(state.action_sound.end(), {"gc_end_iss_1", "gc_end_iss_2"});
    return {"stage_13.json"};
}

void intro_outro_metrica(const std::string& action) {
    Place::level(game().intro ? "_intro_story" : "_outro_story").send(action);
}

void video_controller::on_create() {
    anim_arr = get_intro_outro();
    for (const std::string& file : anim_arr) {
        auto& scene = instance_create<stage_video>(room_centre, *this);
        scene.set_sprite(
            loadSprite(cartoon_folder(game().intro ? "intro" : "outro") + file, "spr_info_video"));
        scene.set_animation("action_0");
        if (!game().intro) {
            attach_backdrop(scene, "bg", "bgg",
                            loadSprite("background/stage_10_bg.png", "outro_bg"));
        }
    }
    speak_next_line(Callback::to_every<stage_video>(stage_video::line_ended));
}

void video_controller::speak_next_line(Callback when_spoken) {
    sound_name = take_first(game().action_sound);
    intro_snd = snd_lfplay(sound_name, std::move(when_spoken));
}

void video_controller::on_timer(int) {
    // Sent before the flags are cleared, because the place is chosen by `intro`.
    intro_outro_metrica("exit");
    if (!game().intro) game().cooming_soon = true;
    game().intro = game().outro = false;
    destroy();
    for (stage_video& scene : world().all<stage_video>()) leave_still(scene, scene.frame);
    advance_stage();
}

void stage_video::on_create() {
    intro_outro_metrica("enter");
    report_scene();
}

void stage_video::user_event(int number) {
    if (number == line_ended) return start_gap();
    for (const SceneChange& change : scene_changes) {
        if (change.in_intro != game().intro || change.after_gaps != sound_num) continue;
        cnt = change.scene;
        glide_to_animation("action_" + to_text(cnt));
        report_scene();
    }
}

void stage_video::on_timer(int number) {
    if (number == gap_over) end_gap();
    if (number == next_line) speak();
}

void stage_video::step() {
    // No line ends between the outro's two gaps, so the second is started from here. `start_gap`
    // clears `snd_is_play`, which keeps later frames from starting it again.
    if (check_skip) start_gap();
}

void stage_video::animation_end() {
    if (animation() == "action_" + to_text(cnt)) set_animation("idle_" + to_text(cnt));
    // `cnt` is already 1 here while the old scene still plays, so that scene is left at the end of
    // its round and not cut off.
    if (std::exchange(skip_anm, false)) set_animation("action_1");
}

void stage_video::start_gap() {
    if (sound_num < gap_count() && std::exchange(snd_is_play, false)) {
        timer[gap_over].start(seconds(game().time_between_snd[sound_num]));
    }
}

void stage_video::end_gap() {
    if (!game().intro && !check_skip) {
        snd_is_play = check_skip = skip_anm = true;
        ++cnt;
        ++sound_num;
        return;
    }
    // The offset is read before the count rises: the third gap uses entry 2, while the scene
    // change already sees 3.
    timer[next_line].start(game().time_snd_offset[sound_num++]);
    user_event(change_scene);
}

void stage_video::speak() {
    // Set first: a line that is missing has ended before the call returns.
    snd_is_play = true;
    controller_.speak_next_line({*this, line_ended});
    // The last line has just begun. Its own end starts no further gap, so the story is closed by
    // its length and half a second more.
    if (sound_num == gap_count()) {
        controller_.timer[video_controller::the_end].start(
            seconds(controller_.intro_snd.length() + 0.5));
    }
}

void stage_video::report_scene() {
    intro_outro_metrica("dialog_changed+" + to_text(metrica_cnt++));
}

}  // namespace orbit
