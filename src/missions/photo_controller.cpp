/*
 * Runs the photo game as a loop of view, press, flash and photo. `photo_camera::press` starts the
 * flash; the fading layers send `shoot` at each step, and `take_picture` ignores it until the
 * controller's `step` has seen the fade reach `moment_alpha` and set `make_photo`. Taking the
 * photo moves the count on and shows the next view. After the third photo has gone, `step` leaves
 * the stage. A hand comes when the hint timer runs out, and the `tutor_photo` setting decides
 * whether it teaches or only reminds.
 */
#include "missions/photo_controller.h"

#include "frame/analytics.h"
#include "frame/bg.h"
#include "frame/helpers.h"
#include "frame/sound.h"
#include "frame/sprites.h"
#include "frame/stages.h"
#include "missions/photo.h"
#include "scenes/cartoon_tables.h"

namespace orbit {
namespace {

constexpr int photo_count = 3;
/// Its views are poses of the crew rather than pictures.
constexpr int crew_stage = 11;
constexpr Vec2 camera_place{room_width - 109, room_height - 82};
/// The picture is taken when the flash has faded to this.
constexpr double moment_alpha = 0.4;
// The fade has to land on `moment_alpha`, since `step` tests for equality: from 1 it takes 12
// steps to reach 0.4, while a speed of 0.07 would pass from 0.44 to 0.37 and no picture would be
// taken.
constexpr double flash_fade_speed = 0.05;
/// The hand sinks to this scale onto the button.
constexpr double pressing_scale = 0.6;

Place place() {
    return Place::level("_picture");
}

bool tutorial_done() {
    return game().setting.flag("tutor_photo");
}

Sprite load(const std::string& file, const std::string& cache_name) {
    return loadSprite(photo_folder + file, cache_name);
}

}  // namespace

void photo_controller::on_create() {
    show_scene();
    flash_ = runtime().sprites.load(photo_folder + std::string("vsp.png"));
    camera_ = world().create<photo_camera>(camera_place, depth - 1, *this);
    create_viewfinder();
    snd_foto = snd_lfplay("ph_lets_take_foto_iss_" + to_text(game().cur_stage + 1));
    timer[hint].start(tutorial_done() ? hint_delay() : seconds(snd_foto.length() + 0.5));
    place().send("enter");
}

void photo_controller::show_scene() {
    if (game().cur_stage != crew_stage) {
        set_background(photo_path(cur_photo), "spr_photo_bg" + to_text(cur_photo));
        next_view_ = cur_photo < photo_count ? runtime().sprites.load(photo_path(cur_photo + 1))
                                             : OwnedSprite();
        return;
    }
    for (bg& scene : world().all<bg>()) {
        // Photo 2 shows `idle_1` and photo 3 `idle_2` of the sprite that was set for photo 1.
        if (cur_photo > 1) return scene.set_animation("idle_" + to_text(cur_photo - 1));
        scene.set_sprite(load("stage_11/info_photo_people.json", "spr_photo_bg1"));
        attach_backdrop(scene, "bg", "bg_mks",
                        loadSprite("background/food_puzzle_bg.png", "spr_bgg"));
    }
}

void photo_controller::create_viewfinder() {
    instance_create<photo_interface>(room_centre, *this)
        .set_sprite(load("interface.png", "spr_cam_interface"));
}

void photo_controller::on_timer(int) {
    instance_create<photo_helper>(camera().position(), *this);
    busy = false;
}

void photo_controller::step() {
    const photo_interface* oldest = world().first<photo_interface>();
    if (oldest && equal(oldest->alpha, moment_alpha)) make_photo = true;
    // `left_` is tested last, so it is set only once the final photo has gone, and the stage is
    // left a single time.
    if (cur_photo > photo_count && !world().exists<photo>() && !std::exchange(left_, true)) {
        place().send("exit");
        advance_stage();
    }
    // While a hand is there, `busy` is left alone; once it has gone, one delay is started and
    // `busy` keeps later steps from restarting it.
    if (!world().exists<photo_helper>() && !std::exchange(busy, true) && tutorial_done()) {
        timer[hint].start(hint_delay());
    }
}

void photo_controller::key_held(Key key) {
    if (key != Key::space) return;
    game().setting.set("tutor_photo", 0);
    timer[hint].start(1);
}

// `make_photo` is cleared at once because the viewfinder and the flash both send `shoot` in a
// step, and one picture is due. The count goes up inside the event: the first photo sends
// `picture+1` and leaves 2, the view shown next.
void photo_controller::take_picture() {
    if (!make_photo || world().exists<photo>() || cur_photo > photo_count) return;
    make_photo = false;
    instance_create<photo>(room_centre, cur_photo);
    place().send("picture+" + to_text(cur_photo++));
    camera().visible = true;
    camera().md = false;
    create_viewfinder();
    if (cur_photo <= photo_count) return show_scene();
    camera().mt_enable = false;
    camera().block_camera = true;
    snd_lfplay(short_praise());
}

photo_camera& photo_controller::camera() const {
    return *camera_.get();
}

void photo_camera::on_create() {
    set_sprite(load("photik.png", "spr_cam"));
}

void photo_camera::press() {
    if (block_camera || world().exists<photo>()) return;
    world().destroy_all<photo_helper>();
    game().setting.set("tutor_photo", 1);
    if (std::exchange(md, true)) return;
    controller_.timer[photo_controller::hint].stop();
    controller_.busy = true;
    visible = false;
    // The photo that the flash leads to comes a few frames later.
    if (!controller_.frame_) {
        controller_.frame_ = runtime().sprites.load(photo_folder + std::string("white_bg.png"));
        controller_.glare_ = runtime().sprites.load(photo_folder + std::string("blik.png"));
    }
    instance_create<photo_interface>(room_centre, controller_)
        .set_sprite(load("vsp.png", "spr_vsp"));
    // The flash is created before this loop so that it fades together with the viewfinder.
    for (photo_interface& layer : world().all<photo_interface>()) layer.vspishka = true;
    if (std::exchange(anl_photo, false)) place().send("after_tutorial_success");
    snd(Sfx::shutter);
}

void photo_interface::step() {
    if (!vspishka) return;
    alpha -= flash_fade_speed;
    controller_.user_event(photo_controller::shoot);
    if (at_most(alpha, 0)) destroy();
}

void photo_helper::on_create() {
    HintHand::on_create();
    depth = -100;
    // Read before the store below, which changes the setting it depends on.
    first_help = !tutorial_done();
    if (first_help) {
        game().setting.store("tutor_photo", 1);
    } else {
        place().send_once("first_entrance_hint", "first_entrance_hint_photo");
    }
    controller_.snd_foto =
        snd_lfplay(first_help ? "ph_auto_light_tutor_foto" : one_of("ph_help_foto_", 2));
}

void photo_helper::step() {
    if (!press_for_a_second(pressing_scale, leave) || !first_help) return;
    snd(Sfx::shutter);
    // No flash fades here, so the moment is declared by hand; without it `take_picture` would
    // return at once.
    controller_.make_photo = true;
    controller_.user_event(photo_controller::shoot);
    place().send("tutorial_action");
    controller_.camera().anl_photo = true;
}

}  // namespace orbit
