/*
 * Demonstrates the vacuum by pulling the nozzle to the left and back. After a short wait the hand
 * presses and follows its path, and step() puts the nozzle where the hand is. On a first visit it
 * also unlocks the controller and creates the airflow, and the end of the path stores that the
 * tutorial is done.
 */
#include "washing/cleaner_help.h"

#include "frame/fsnd.h"
#include "washing/cleaner.h"
#include "washing/cleaner_controller.h"

namespace orbit {
namespace {

constexpr int set_off = 0;

}  // namespace

void cleaner_help::on_create() {
    HintHand::on_create();
    depth = -1000;
    timer[set_off].start(5);
    snd_lfplay("ph_help_crumbs");
    if (cleaner_tutorial_done()) {
        return vacuum_cleaning().send_once("first_entrance_hint", "first_entrance_hint_cleaner");
    }
    // Presses stay blocked while this hand exists, so the child can take over only once path_end()
    // has destroyed it.
    for (auto& controller : world().all<cleaner_controller>()) controller.active = true;
    for (cleaner& nozzle : world().all<cleaner>()) nozzle.start_sucking();
}

void cleaner_help::on_timer(int) {
    set_pressing(true);
    // From x 900 the hand goes to 750 and returns to 900.
    follow({position(), position() - Vec2(150, 0), position()}, 7);
}

void cleaner_help::step() {
    auto* nozzle = world().first<cleaner>();
    if (nozzle && pressing()) nozzle->set_position(position());
}

void cleaner_help::path_end() {
    // The nozzle trails the hand by a step; left there, hint after hint would walk it out of view.
    for (cleaner& nozzle : world().all<cleaner>()) nozzle.set_position(position());
    if (!cleaner_tutorial_done()) {
        game().setting.store("tutor_cleaner", 1);
        vacuum_cleaning().send("tutorial_action");
        for (cleaner& nozzle : world().all<cleaner>()) nozzle.anl_cleaner = true;
    }
    world().destroy_all<airflow_ts>();
    destroy();
    // The controller may now arm the next idle hint.
    for (auto& controller : world().all<cleaner_controller>()) controller.busy = false;
}

}  // namespace orbit
