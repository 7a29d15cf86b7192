/*
 * Moves the vacuum nozzle and its airflow through the crumb game. A press creates the airflow and
 * grabs the nozzle. While it is held, the nozzle follows the finger and the airflow moves to its
 * mouth at the end of each step; the release destroys the airflow and starts the flight home. The
 * nozzle and the controller share the idle hint timer, which a press stops and a release starts
 * again.
 */
#include "washing/cleaner.h"

#include "frame/helpers.h"
#include "frame/sound.h"
#include "frame/sprites.h"
#include "washing/cleaner_controller.h"
#include "washing/cleaner_help.h"
#include "washing/crumb.h"
#include "washing/hanging_hose.h"

namespace orbit {
namespace {

Sprite airflow_sprite() {
    return loadSprite("minigames/game_cleaner/vacuum_cleaner/vacuum_cleaner.json", "spr_airflow");
}

/// Null while the controller does not let the child play.
cleaner_controller* active_controller() {
    return world().first<cleaner_controller>([](const auto& found) { return found.active; });
}

}  // namespace

void cleaner::on_create() {
    banner_size_ = fixed_banner_size();
    depth = nozzle_depth;
    set_sprite(loadSprite("minigames/game_cleaner/vacuum_cleaner/nozzle.png", "spr_nozzle"));
    // By its cache name, so that the placeholder's origin is never moved.
    cached_sprite("spr_nozzle").set_origin({82, 98});
    // The result is not used; the call asks for the airflow picture before the first airflow needs
    // it.
    airflow_sprite();
    angle = 42;
    instance_create<hose_cleaner>(position(), *this);
}

void cleaner::step() {
    if (!world().exists<crumb>()) return;
    if (!show_cleaner) rise();
    if (md) return follow_finger();
    y += bobbing_.next_step();
}

void cleaner::rise() {
    y -= 7;
    show_cleaner = y < room_centre_whole.y + 200;
    // The home height is taken where the rise ends, so that fly_home() later returns here and not
    // to the height of creation.
    if (show_cleaner) start_position.y = y;
}

void cleaner::end_step() {
    if (md && world().exists<crumb>()) keep_in_reach(*this, box().value_or(Box()), banner_size_);
}

void cleaner::press() {
    cleaner_controller* controller = active_controller();
    // A nozzle still flying home cannot be caught, and a press during the hint hand's
    // demonstration is ignored.
    if (!controller || on_path() || !world().exists<crumb>() || world().exists<cleaner_help>()) {
        return;
    }
    if (std::exchange(start_clean, false)) vacuum_cleaning().send("start_cleaning");
    start_sucking();
    controller->timer[cleaner_controller::hint].stop();
    if (!md) grab();
    if (std::exchange(anl_cleaner, false)) vacuum_cleaning().send("after_tutorial_success");
}

void cleaner::global_release() {
    cleaner_controller* controller = active_controller();
    if (!controller || !std::exchange(md, false)) return;
    fly_home(*this);
    // The airflow carries the hum, so destroying it silences the vacuum as well.
    world().destroy_all<airflow_ts>();
    controller->timer[cleaner_controller::hint].start(hint_delay());
}

void cleaner::start_sucking() {
    // Every further finger would add another hum.
    if (world().exists<airflow_ts>()) return;
    // This place is provisional: the airflow's end_step() puts it at mouth().
    instance_create<airflow_ts>(position() + Vec2(-95, -size().y - 7)).angle = angle;
}

void cleaner::leave() {
    // With md cleared, lifting the finger later does nothing in global_release(), so fly_home()
    // cannot replace the path out.
    md = false;
    move_straight(position() + Vec2(2000, 0), 20);
}

void airflow_ts::on_create() {
    set_sprite(airflow_sprite());
    set_scale(1.5);
    snd_cleaner = snd(Sfx::vacuum_hum, Repeat::loop);
}

void airflow_ts::step() {
    if (!snd_cleaner.playing()) snd_cleaner = snd(Sfx::vacuum_hum, Repeat::loop);
}

void airflow_ts::end_step() {
    if (const auto* nozzle = world().first<cleaner>()) set_position(nozzle->mouth());
}

void airflow_ts::room_end() {
    // This room has no sound session that would end the hum.
    if (!kept_for_pause()) snd_cleaner.stop();
}

}  // namespace orbit
