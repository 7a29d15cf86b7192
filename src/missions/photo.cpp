#include "missions/photo.h"

#include "frame/game.h"
#include "frame/sprites.h"

namespace orbit {
namespace {

constexpr double shrink_speed = 0.05;
constexpr double small_scale = 0.2;
constexpr Vec2 wobble{0, 2.5};
/// Of the frame picture's size: how far from the room's corner the photo comes to rest.
constexpr double corner_share = 0.13;
constexpr double wobble_speed = 0.3;
constexpr double slide_speed = 22;
constexpr double hide_speed = 0.2;
/// How long it stays in the middle, and then in the corner.
constexpr double showing_time = seconds(2);

}  // namespace

std::string photo_path(int number) {
    const int stage = game().cur_stage;
    return photo_folder + ("stage_" + to_text(stage)) + "/info_stage_" + to_text(stage + 1) + "_" +
           to_text(number) + ".png";
}

void photo::on_create() {
    depth = -99;
    const std::string folder = photo_folder;
    const auto layer = [&](double offset, Sprite picture) -> engine::Layer& {
        return world().create<engine::Layer>(position(), depth + offset, picture);
    };
    layers_ = {layer(1, loadSprite(folder + "white_bg.png", "spr_photo_bg")),
               layer(0, loadSprite(photo_path(number_), "spr_photo" + to_text(number_))),
               layer(-1, loadSprite(folder + "blik.png", "spr_blik"))};
    layers_[0].get()->set_scale(def_bg_scale);
    timer[slide_away].start(showing_time);
}

void photo::draw(Canvas&) {
    if (small_photo) return;
    def_scale -= shrink_speed;
    def_bg_scale -= shrink_speed;
    for (const auto& layer : layers_)
        layer.get()->set_scale(layer == layers_[0] ? def_bg_scale : def_scale);
    small_photo = endflag = at_most(def_scale, small_scale);
}

void photo::step() {
    if (std::exchange(endflag, false))
        follow({position(), position() - wobble, position() + wobble}, wobble_speed);
    if (hideflag) alpha -= hide_speed;
    for (const auto& layer : layers_) {
        layer.get()->set_position(position());
        layer.get()->alpha = alpha;
    }
    if (at_most(alpha, 0)) destroy();
}

void photo::on_timer(int number) {
    if (number == fade_away) {
        hideflag = true;
        return;
    }
    // A wobble that has only just ended must not start again in the place of this move.
    endflag = false;
    const Vec2 to_corner = room_centre_whole - corner_share * layers_[0].get()->sprite().size();
    move_straight(position() + to_corner * Vec2(-1, 1), slide_speed);
    timer[fade_away].start(showing_time);
}

void photo::on_destroy() {
    for (const auto& layer : layers_) layer.destroy();
}

}  // namespace orbit
