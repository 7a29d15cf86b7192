#include "scenes/win_end.h"

#include "frame/game.h"
#include "frame/mediation.h"
#include "frame/sound.h"
#include "frame/stages.h"
#include "screens/pause.h"

namespace orbit {
namespace {

constexpr double freeze_frame = 29;
constexpr double longest_wait = seconds(10);
/// Over the pause button and the rest of the room.
constexpr double over_everything = -2000;

}  // namespace

void win_end::on_create() {
    world().destroy_all<pause>();
    depth = over_everything;
    picture_ = runtime().sprites.load("UI/win_end/wash_screen.json");
    set_sprite(picture_);
    e_snd = snd(Sfx::win_fanfare);
}

void win_end::step() {
    if (ps) return;
    if (frame >= freeze_frame) return freeze();
    // Without an animation nothing else would count the frames.
    if (animation_length() == 0) ++frame;
}

void win_end::animation_end() {
    // One that is too short to reach the usual frame freezes on its last.
    frame = animation_length() - 1;
    if (!ps) freeze();
}

void win_end::freeze() {
    e_snd.pause();
    ps = true;
    animation_speed = 0;

    mediation* ads = game().ad ? world().first<mediation>() : nullptr;
    if (ads && !ads->int_load) ads->load_interstitial_soon();
    if (!ads || !ads->time_inter || !ads->int_load) return user_event(go_on);
    timer[mediation::requester_fallback].start(longest_wait);
    ads->user_event(mediation::request_interstitial);
    ads->cb_obj = *this;
    ads->cb_ev = go_on;
}

void win_end::on_timer(int) {
    if (mediation* ads = world().first<mediation>()) ads->give_up_waiting();
    user_event(go_on);
}

void win_end::user_event(int) {
    if (std::exchange(gone_on_, true)) return;
    animation_speed = 1;
    e_snd.resume();
    set_next_lvl(game().cur_stage + 1);
}

}  // namespace orbit
