/*
 * Takes a canister from the bar to its tank, by finger or by the hint hand. Both ways meet in
 * pour_if_near, which locks the canister and sends it to the pouring place; its arrival starts a
 * timer, the timer fills the tank by one frame and starts the fade, and the end of the fade asks
 * the controller for the next canister. The controller's busy flag holds back the idle hint while
 * another hint is due or a finger has the canister.
 */
#include "fuelling/fuel_canister.h"

#include "frame/helpers.h"
#include "frame/sprites.h"
#include "fuelling/fuel_controller.h"

namespace orbit {
namespace {

constexpr double scale_on_bar = 0.3;
constexpr double shrinking_distance = 100;
constexpr double drop_distance = 100;
constexpr double pouring_distance = 50;
constexpr double carried_tilt = 10;
constexpr double pouring_tilt = 20;

constexpr double dropped_speed = 5;
constexpr double guided_speed = 7.5;
constexpr double hand_speed = 15;
constexpr double hand_scale = 0.5;
// In frames: the wait before the very first hint, before the hand grips and before it lets go.
constexpr double beat = 15;
/// The hint that comes when no canister has been touched for a while.
constexpr double idle_hint_delay = seconds(8);
/// How far past the blue tank's middle it must be to turn round.
constexpr double flip_margin = 5;
constexpr double fade_speed = 0.05;

bool is_first_time() {
    return !game().setting.flag("tutor_fuel");
}

void stop_canister_hints() {
    for (fuel_controller& control : world().all<fuel_controller>()) {
        // busy stays on although no timer runs; otherwise step() would start the idle hint during
        // the drag. Releasing the canister clears it.
        control.timer[fuel_controller::hint].stop();
        control.busy = true;
    }
}

void cancel_hint() {
    world().destroy_all<fuel_help>();
    stop_canister_hints();
}

}  // namespace

void fuel_canister::on_create() {
    set_sprite(builtin_sprite("fuel_canister"));
    set_scale(scale_on_bar);
    default_angle = angle;
    fuel_controller* control = world().first<fuel_controller>();
    if (control && is_first_time() && !world().exists<fuel_help>()) control->hint_in(beat);
    user_event(choose_colour);
}

void fuel_canister::user_event(int) {
    const fuel_controller* control = world().first<fuel_controller>();
    if (!control || control->cnt_blue + control->cnt_yellow == 0) return;
    // The coin decides only while both colours are left. With no blue and 2 yellow ones to come,
    // either toss ends as yellow. The controller lowers the count of the chosen colour after
    // creation.
    is_blue = chance().coin();
    if (control->cnt_blue == 0) is_blue = false;
    if (control->cnt_yellow == 0) is_blue = true;
    tint = is_blue ? fuel_tank::blue : fuel_tank::yellow;
    if (const fuel_tank* tank = control->tank_for(is_blue)) {
        tank_x = tank->x;
        tank_y = tank->y;
    }
}

void fuel_canister::step() {
    fuel_controller* control = world().first<fuel_controller>();
    if (!control) return;
    // hint_in sets busy, so the wait is started once and not anew each step.
    if (!is_used && !control->busy && !world().exists<fuel_help>())
        control->hint_in(idle_hint_delay);
    // Set before take_pose, which mirrors the canister by it. With the blue tank at 780 it turns
    // at 785, so it faces back at its pouring place, 830.
    if (const fuel_tank* blue_tank = control->tank_for(true))
        is_flip = x >= blue_tank->x + flip_margin;
    take_pose();
    if (is_destroy) fade();
    follow_finger();
}

void fuel_canister::take_pose() {
    const fuel_bar* bar = world().first<fuel_bar>();
    // The bar's scale.x is also the x of its right end. Over the bar the canister is not mirrored,
    // and its angle stays as it was last set.
    if (bar && x < bar->scale.x) {
        const double gone = lecf(0, shrinking_distance, x - start_position.x);
        return set_scale(std::lerp(scale_on_bar, default_scale, gone));
    }
    scale = {is_flip ? -default_scale : default_scale, default_scale};
    // Once used, the angle belongs to path_end; setting it here would undo the pouring tilt on the
    // next step.
    if (!is_used) angle = default_angle + (is_flip ? carried_tilt : -carried_tilt);
}

void fuel_canister::fade() {
    alpha -= fade_speed;
    if (!at_most(alpha, 0)) return;
    destroy();
    for (fuel_controller& control : world().all<fuel_controller>()) {
        control.user_event(fuel_controller::next_canister);
    }
}

void fuel_canister::press() {
    if (is_used || md) return;
    grab();
    cancel_hint();
    angle = default_angle - carried_tilt;
}

// Releases that are not the end of its own drag are ignored, because they too may arrive here.
void fuel_canister::global_release() {
    // While a hand carries it, it is not held.
    if (!std::exchange(md, false)) return;
    for (fuel_controller& control : world().all<fuel_controller>()) control.busy = false;
    if (!pour_if_near(dropped_speed)) put_back();
}

Vec2 fuel_canister::pour_point() const {
    return {tank_x + (is_blue ? pouring_distance : -pouring_distance), tank_y};
}

bool fuel_canister::pour_if_near(double speed) {
    if (!at_most(glm::distance(position(), {tank_x, tank_y}), drop_distance)) return false;
    is_used = true;
    mt_enable = false;
    // The distance must be measured before this, because tank_x now becomes the pouring place: 830
    // for the blue tank at 780, 450 for the yellow one at 500. A later pour_point() would add the
    // offset twice.
    tank_x = pour_point().x;
    move_straight({tank_x, tank_y}, speed);
    return true;
}

void fuel_canister::put_back() {
    angle = 0;
    set_position(start_position);
    set_scale(scale_on_bar);
}

void fuel_canister::path_end() {
    angle = default_angle + (is_blue ? pouring_tilt : -pouring_tilt);
    timer[poured].start(seconds(1));
}

void fuel_canister::on_timer(int) {
    is_destroy = true;
    const fuel_controller* control = world().first<fuel_controller>();
    // The frame is the tank's fill level; the bar starts to leave when no tank is below its
    // capacity.
    if (fuel_tank* tank = control ? control->tank_for(is_blue) : nullptr) ++tank->frame;
}

void fuel_help::on_create() {
    HintHand::on_create();
    set_scale(hand_scale);
    timer[grip].start(beat);
    give_way_if_held<fuel_help>(canister_ && canister_.get()->md, stop_canister_hints);
}

void fuel_help::on_timer(int number) {
    fuel_canister* canister = canister_.get();
    if (!canister) return;
    if (number == let_go) {
        help_end = true;
        return canister->put_back();
    }
    drag_item = true;
    toggle();
    canister->angle = -carried_tilt;
    move_straight(canister->pour_point(), hand_speed);
}

void fuel_help::step() {
    fuel_canister* canister = canister_.get();
    // help_end is checked before the position is copied, so a canister that was put back or is
    // pouring is not pulled to the hand again. A finger that takes the canister also ends the
    // hand.
    if (help_end || !canister || canister->md) return destroy();
    canister->set_position(position());
}

void fuel_help::path_end() {
    if (!is_first_time()) return timer[let_go].start(beat);
    help_end = true;
    game().setting.store("tutor_fuel", 1);
    // The hand stops 50 from the tank's middle, within drop_distance, so the pour is accepted.
    // pouring_distance must stay below drop_distance for this.
    if (fuel_canister* canister = canister_.get()) canister->pour_if_near(guided_speed);
}

}  // namespace orbit
