#include "fuelling/fuel_controller.h"

#include <algorithm>

#include "frame/bg.h"
#include "frame/fsnd.h"
#include "frame/helpers.h"
#include "frame/sprites.h"
#include "frame/view.h"
#include "fuelling/fuel_canister.h"

namespace orbit {
namespace {

constexpr double bar_end = 240;
constexpr double bar_shrink_speed = 5;
// How far the picture of the bar's end reaches back over its straight part.
constexpr double end_overlap = 60;
constexpr double tank_fade_speed = 0.05;
constexpr Vec2 canister_place{120, 300};
// The blue tank stands on the right, so that each canister's spout faces its funnel.
constexpr Vec2 blue_tank_place{780, 385};
constexpr Vec2 yellow_tank_place{500, 385};

fuel_tank& set_up_tank(Vec2 place, Colour colour) {
    auto& tank = instance_create<fuel_tank>(place);
    tank.fuel = colour;
    return tank;
}

bool has_room(const fuel_tank& tank) {
    return tank.frame < fuel_tank::capacity;
}

}  // namespace

void fuel_controller::on_create() {
    set_background("background/gaz_station.png", "spr_bg_gas");
    instance_create<fuel_bar>({0, canister_place.y});
    list_tank = {set_up_tank(blue_tank_place, fuel_tank::blue),
                 set_up_tank(yellow_tank_place, fuel_tank::yellow)};
    user_event(next_canister);
}

void fuel_controller::user_event(int) {
    busy = false;
    if (cnt_blue + cnt_yellow == 0) {
        snd_lfplay(short_praise());
        return;
    }
    const auto& canister = world().create<fuel_canister>(canister_place, -10);
    --(canister.is_blue ? cnt_blue : cnt_yellow);
}

void fuel_controller::hint_in(double frames) {
    busy = true;
    timer[hint].start(frames);
}

void fuel_controller::on_timer(int) {
    busy = false;
    fuel_canister* canister = world().first<fuel_canister>();
    if (canister && !canister->is_used) instance_create<fuel_help>(canister->position(), *canister);
}

void fuel_tank::on_create() {
    set_sprite(builtin_sprite("fuel_tank", capacity + 1));
}

void fuel_tank::step() {
    const fuel_bar* bar = world().first<fuel_bar>();
    if (!bar || !bar->is_hide) return;
    alpha -= tank_fade_speed;
    if (!at_most(alpha, 0)) return;
    destroy();
    world().restart_room();
}

void fuel_tank::draw(Canvas& canvas) {
    builtin_sprite("fuel_tank_shell")
        .draw(canvas, {.position = position(), .colour = fuel, .alpha = alpha});
    draw_self(canvas);
}

void fuel_bar::on_create() {
    set_sprite(builtin_sprite("fuel_bar"));
    scale.x = bar_end;
}

void fuel_bar::step() {
    if (is_hide || world().first<fuel_tank>(has_room)) return;
    scale.x -= bar_shrink_speed;
    is_hide = at_most(scale.x, 0);
}

void fuel_bar::draw(Canvas& canvas) {
    // It grows out of the view's edge, which in a wide window lies left of the room's.
    const double width = (bar_end - view().left) * scale.x / bar_end;
    // The straight plank stops under its rounded end, which with its post lies left of the right
    // end, so that all of it leaves the view together.
    const double straight = std::max(width - end_overlap, 0.0);
    sprite().draw_stretched(canvas,
                            Box::sized({view().left, y - size().y / 2}, {straight, size().y}));
    builtin_sprite("fuel_bar_end").draw(canvas, {.position = {view().left + width, y}});
}

}  // namespace orbit
