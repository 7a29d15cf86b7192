/*
 * Counts the presses on the pump button and shows them on the gauge. Each accepted press passes
 * the new count to every gas_icon, which plays the climb to that quarter and then rests there.
 * When the fourth climb has ended, the gauge stops the hints and sends the pistol away.
 */
#include "fuelling/tapper.h"

#include "frame/helpers.h"
#include "frame/sprites.h"
#include "fuelling/fuel_controll.h"
#include "fuelling/gas_help.h"
#include "fuelling/gfuel_pistol.h"

namespace orbit {
namespace {

constexpr int presses_to_fill = 4;

}  // namespace

void tapper::on_create() {
    depth = -101;
    set_sprite(loadSprite("game_gas/gaz_pump.json", "spr_tapper"));
    set_animation("idle");
}

void tapper::press() {
    const gfuel_pistol* pistol = world().first<gfuel_pistol>();
    // The animation test drops taps during a press, the fourth included, and busy takes over once
    // that one has played; so the count stays within four.
    if (!pistol || !pistol->busy || busy || animation() != "idle") return;
    set_animation("action");
    ++cnn;
    for (gas_icon& gauge : world().all<gas_icon>()) gauge.climb_to(cnn);
    restart_pistol_hints();
    snd(Sfx::gc_fuel_pump_action);
    world().destroy_all<gas_tap_help>();
}

void tapper::animation_end() {
    if (animation() == "action") set_animation("idle");
    busy = cnn == presses_to_fill;
}

void gas_icon::on_create() {
    depth = -9;
    set_sprite(loadSprite("game_gas/gaz_station_arrow.json", "spr_gaz_station_arrow"));
    set_animation("idle_0");
}

void gas_icon::climb_to(int quarters) {
    quarters_ = quarters;
    set_animation("action_" + to_text(quarters));
}

void gas_icon::animation_end() {
    // Without this, the end of a resting animation at full would send the pistol away again.
    if (!animation().starts_with("action_")) return;
    set_animation("idle_" + to_text(quarters_));
    if (quarters_ < presses_to_fill) return;
    stop_pistol_hints();
    for (gfuel_pistol& pistol : world().all<gfuel_pistol>()) {
        pistol.user_event(gfuel_pistol::leave);
        pistol.gun_inside = false;
    }
}

}  // namespace orbit
