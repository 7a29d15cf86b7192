/*
 * Turns the module with the swipes, brings it to its finish angle once the course is locked, and
 * then sends it off or opens its batteries. While busy is false, step turns it by the catcher's
 * swipe; after the lock, end_step moves the angle until settle marks is_set. From there timers
 * carry control: leave starts the flight or the unfolding, and the_end stores the tutorial's flag
 * and moves the game on. With camera_move set, the scroll has to finish before leave is started.
 */
#include "missions/rocket.h"

#include "frame/bg.h"
#include "frame/helpers.h"
#include "frame/sound.h"
#include "frame/sprites.h"
#include "frame/stages.h"
#include "missions/rocket_swipe_mask.h"
#include "screens/pause_buttons.h"

namespace orbit {
namespace {

/// Degrees a frame.
constexpr double dir_angle = 2;
constexpr double settling_speed = 0.5;
constexpr double scroll_speed = 10;
constexpr double flight_speed = 4;
constexpr std::size_t arrows_flown = 25;
constexpr double farewell = seconds(3);
/// The chime of the locked course comes first, and the praise after it.
constexpr double praise_delay = 15;
constexpr double settled_alpha = 0.7;
constexpr Colour course_green = Colour::hex(0x00FF00);
constexpr const char* face_bones[] = {"ship/face", "front/face", "rear/face", "front_powered/face",
                                      "rear_powered/face"};

}  // namespace

void rocket::on_create() {
    const ModuleInfo& info = course_.module_info;
    const std::string name = info.name;
    set_sprite(loadSprite(course_folder + name + "/" + name + ".json", "spr_module"));
    if (info.not_fly) costume.skin = "batteries";
    set_animation("idle");
    angle = chance().whole(-90, 90);
    set_scale(info.scale);
}

void rocket::step() {
    if (std::abs(angle) > 360) angle = 0;
    if (!course_.busy) {
        turn();
    } else if (course_.module_info.camera_move) {
        scroll_to_earth();
    }
    if (last_arr_dir)
        angle = get_angle(angle, *last_arr_dir, course_.module_info.flying_angle_speed);
}

void rocket::turn() {
    const Swipe swipe = course_.catcher().swipe;
    if (swipe == Swipe::none) return snd_rotate.stop();
    if (!snd_rotate.playing()) snd_rotate = snd(Sfx::thrusters, Repeat::loop);
    if (!course_.auto_tutor) rocket_control::place().send_once("first_shift", "first_shift");
    if (std::exchange(anl_after_auto, false))
        rocket_control::place().send("after_tutorial_success");
    // Swipe::left is -1, so a swipe to the left takes 2 degrees off in a frame and one to the
    // right adds 2.
    angle += static_cast<int>(swipe) * dir_angle;
}

void rocket::scroll_to_earth() {
    // The panel sinks once is_set is true and destroys itself at the bottom, so the scroll waits
    // for the settling too.
    if (course_.panel_exists()) return;
    for (Instance& instance : world().all()) {
        const bool stays = dynamic_cast<PauseBtn*>(&instance) || dynamic_cast<bg*>(&instance);
        // The ring shifts by the same step as the module, so the path that fly_off reads from it
        // still starts at the module.
        if (!stays) instance.x += scroll_speed;
    }
    if (const empty* earth = world().first<empty>(); earth && earth->x < room_centre_whole.x)
        return;
    // Clearing the flag keeps step from scrolling again and restarting the timer on the next
    // frame.
    course_.module_info.camera_move = false;
    timer[leave].start(1);
}

void rocket::end_step() {
    if (!course_.busy || is_set) return;
    const auto [negative, positive] = course_.module_info.finish_angle;
    // The sign of the angle picks the finish angle to approach. A result still below zero is
    // raised by a full turn, such as -100 to 260, so that the comparison with positive can come
    // true.
    angle = get_angle(angle, angle < 0 ? negative : positive, settling_speed);
    // Locked right on the negative finish angle, it would otherwise wait there for ever.
    if (angle < 0) angle += 360;
    if (equal(angle, positive)) settle();
}

void rocket::settle() {
    snd_rotate.stop();
    snd(Sfx::course_set);
    timer[praise].start(praise_delay);
    is_set = true;
    for (arrows& arrow : world().all<arrows>()) {
        arrow.tint = course_green;
        arrow.alpha = settled_alpha;
        arrow.rim = {};
        if (arrow.is_pointer) arrow.destroy();
    }
    // With a camera move, scroll_to_earth starts this timer instead.
    if (!course_.module_info.camera_move) timer[leave].start(seconds(1));
    rocket_control::place().send("course_success");
}

void rocket::on_timer(int number) {
    switch (number) {
    case leave: course_.module_info.not_fly ? unfold() : fly_off(); break;
    case praise: snd_lfplay(short_praise()); break;
    case the_end:
        game().setting.store("tutor_rocket", 1);
        advance_stage();
        rocket_control::place().send("exit");
        break;
    }
}

// Flies through 25 arrows of the ring, from arrow_nearest down to arrow_nearest - 24. The index is
// unsigned and at() throws when out of range, so arrow_nearest has to be 24 or more. last_arr_dir
// ends as the angle of the last arrow, toward which step turns the module in flight.
void rocket::fly_off() {
    std::vector<Vec2> way{position()};
    for (std::size_t back = 0; back < arrows_flown; ++back) {
        const arrows& arrow = *course_.trajectory_arrows.at(course_.arrow_nearest - back).get();
        way.push_back(arrow.position());
        last_arr_dir = arrow.angle;
    }
    world().destroy_all<arrows>();
    follow(way, flight_speed);
    snd(Sfx::main_engine);
    timer[the_end].start(farewell);
    set_animation("action_flame");
}

void rocket::unfold() {
    world().destroy_all<arrows>();
    set_animation("bloom_start");
    snd(Sfx::batteries_unfold);
}

void rocket::animation_end() {
    const std::string ended(animation());
    if (ended == "bloom_start") {
        set_animation("bloom_idle");
        timer[the_end].start(farewell);
    }
    if (!ended.starts_with("move_")) return;
    const bool left = ended.starts_with("move_left");
    const std::string thrusters = left ? "move_left" : "move_right";
    if (ended.ends_with("start")) {
        set_animation(thrusters + "_idle");
    } else if (ended.ends_with("end")) {
        set_animation("idle");
    } else if (course_.busy) {
        // After a lock in mid-turn the catcher's global_release does nothing, so the turning
        // animation is ended here and the lever is brought back.
        set_animation(thrusters + "_end");
        course_.animate_panel(left ? "p_action_1" : "p_action_3");
    }
}

void rocket::draw(Canvas& canvas) {
    // It ends nose down, so its faces stay level however it is turned.
    for (const char* face : face_bones) costume.turns[face] = -angle;
    draw_self(canvas);
}

void rocket::room_end() {
    if (kept_for_pause()) return;
    snd_rotate.stop();
    for (bg& background : world().all<bg>()) background.set_scale(1);
}

}  // namespace orbit
