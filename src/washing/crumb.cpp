/*
 * Lets a crumb jiggle in place until an airflow is near, then flies it there and destroys it. The
 * jiggle and the flight are both paths of the same instance, so clear tells them apart.
 */
#include "washing/crumb.h"

#include "frame/game.h"
#include "frame/sound.h"
#include "washing/cleaner.h"

namespace orbit {
namespace {

constexpr int start_jiggle = 0;
constexpr double suction_reach = 150;

}  // namespace

void crumb::on_create() {
    depth = cleaner::nozzle_depth + 100;
    // The random wait keeps the crumbs from jiggling in unison.
    timer[start_jiggle].start(chance().whole(0, 30));
}

void crumb::on_timer(int) {
    follow({position(), position() + Vec2(0, 5)}, 0.15, engine::Path::AtEnd::reverse);
}

void crumb::step() {
    const auto* airflow = world().first<airflow_ts>();
    // A crumb 149 away is caught, one at 150 is not. Once clear is set, later steps leave the
    // flight alone.
    if (clear || !airflow || glm::distance(position(), airflow->position()) >= suction_reach)
        return;
    clear = true;
    // A jiggle that began now would take the place of the flight.
    timer[start_jiggle].stop();
    // The target is the airflow's place at this moment; the flight does not follow a nozzle that
    // moves on.
    move_straight(airflow->position(), 40);
}

void crumb::path_end() {
    // A path end that belongs to the jiggle must not remove the crumb.
    if (clear) destroy();
}

void crumb::on_destroy() {
    snd(Sfx::crumb_sucked);
}

}  // namespace orbit
