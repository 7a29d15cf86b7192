/*
 * Shows a star slightly off its given place that grows while it appears, then shrinks while it
 * fades and destroys itself.
 */
#include "washing/star_wash.h"

#include "frame/game.h"
#include "frame/sprites.h"

namespace orbit {
namespace {

constexpr int begin = 1;
constexpr double smallest_scale = 0.5;

}  // namespace

void star_wash::on_create() {
    set_sprite(loadSprite("minigames/game_wash/spr_wash-star.png", "spr_star"));
    set_scale(smallest_scale);
    alpha = 0;
    depth = -11;
    x += chance().whole(0, 10);
    y += chance().whole(0, 10);
    timer[begin].start(chance().whole(0, 30));
}

void star_wash::step() {
    if (phase_ == Phase::waiting) return;
    const double direction = phase_ == Phase::growing ? 1 : -1;
    alpha = std::min(alpha + 0.1 * direction, 1.0);
    set_scale(std::max(scale.x + 0.05 * direction, smallest_scale));
    // From 0.5 in steps of 0.05 the full size takes ten steps, in which alpha also climbs from 0
    // to 1.
    if (at_least(scale.x, 1)) phase_ = Phase::fading;
    if (at_most(alpha, 0)) destroy();
}

}  // namespace orbit
