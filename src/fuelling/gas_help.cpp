/*
 * Moves the two hint hands, one that drags the pistol to the filler and one that taps the pump
 * button. The dragging hand runs on timers: grip starts its walk, path_end waits another fifteen
 * frames, and let_go frees the pistol and ends the hand. Only an acting hand sets md, without
 * which the pistol's own step returns at once; a demonstrated pistol therefore does not snap in
 * and is sent back.
 */
#include "fuelling/gas_help.h"

#include "frame/game.h"
#include "fuelling/fuel_controll.h"

namespace orbit {
namespace {

constexpr double beat = 15;
constexpr double carry_speed = 150;
/// In front of the dispenser's pump button while it is carried.
constexpr double carried_depth = -110;

}  // namespace

void gas_help::on_create() {
    HintHand::on_create();
    timer[grip].start(beat);
    give_way_if_held<gas_help>(idd && idd.get()->md, stop_pistol_hints);
    go_if_hints_off();
}

void gas_help::on_timer(int number) {
    gfuel_pistol* pistol = idd.get();
    if (!pistol) return destroy();
    if (number == grip) take(*pistol);
    if (number == let_go) put_down(*pistol);
}

void gas_help::take(gfuel_pistol& pistol) {
    ++pistol.help_cnt;
    pistol.depth = carried_depth;
    if (mode == HandMode::acts) pistol.md = true;
    drag_item = true;
    toggle();
    move_straight(pistol.filler(), carry_speed);
}

void gas_help::put_down(gfuel_pistol& pistol) {
    // A busy pistol has snapped in on the way, so it must not be called back.
    if (!pistol.busy) pistol.move_straight(start_position, carry_speed);
    pistol.md = false;
    destroy();
}

void gas_help::step() {
    gfuel_pistol* pistol = idd.get();
    if (!pistol) return;
    if (mode == HandMode::acts) {
        pistol->carry_to(position());
    } else if (drag_item) {
        pistol->set_position(position());
    }
}

void gas_help::path_end() {
    toggle();
    timer[let_go].start(beat);
}

void gas_help::on_destroy() {
    if (gfuel_pistol* pistol = idd.get()) pistol->mt_enable = true;
}

void gas_tap_help::on_create() {
    TappingHand::on_create();
    go_if_hints_off();
}

void gas_tap_help::tap() {
    if (mode == HandMode::acts && idd) idd.get()->press();
}

void gas_tap_help::on_destroy() {
    if (tapper* button = idd.get()) button->mt_enable = true;
}

}  // namespace orbit
