/*
 * Hangs a textured curve between a tool's grip and a fixed anchor. At the end of each step the
 * hose takes the tool's place and works out its four curve points again, so it follows moves made
 * earlier in that step. Without a tool it keeps its last shape.
 */
#include "washing/hanging_hose.h"

#include "frame/helpers.h"
#include "frame/sprites.h"
#include "frame/view.h"

namespace orbit {
namespace {

constexpr Vec2 anchor{980, -120};

/// The lower the grip is held, the lower the hose sags.
double sag_level(double grip_y) {
    const Box shown = view();
    // In a view from 0 to 600 the sag runs from 360 down to 640, which is 40 below the edge.
    return std::lerp(shown.top + 0.6 * shown.height(), shown.bottom + 40,
                     lecf(shown.top, shown.bottom, grip_y));
}

}  // namespace

void HangingHose::hang(Sprite texture) {
    depth = -101;
    curve_.textured_curve_init4p(TexturedCurve::hose_segments, texture);
    const Vec2 bend = position() + Vec2(-60, 100);
    points_ = {position(), bend, {(bend.x + anchor.x) / 2, bend.y}, anchor};
}

void HangingHose::end_step() {
    const Instance* tool = target.get();
    if (!tool) return;
    set_position(tool->position() + grip_);
    const Vec2 bend(x + 160, sag_level(y));
    points_ = {position(), bend, {(bend.x + anchor.x) / 2 + 100, bend.y}, anchor};
}

void HangingHose::draw_curve(Canvas& canvas) const {
    curve_.draw_textured_curve4p(canvas, points_, TexturedCurve::hose_width, 0, alpha);
}

void fly_home(Instance& tool) {
    constexpr double speed = 30;
    // The nudge gives a tool let go exactly at home a way to fly; the foam gun's path_end()
    // depends on it to restart the hint.
    if (equal(tool.position(), tool.start_position)) tool.x += 1;
    tool.move_straight(tool.start_position, speed);
}

void hose_wash::on_create() {
    // The gun calls draw_curve() itself, so the hose must not be drawn on its own as well.
    visible = false;
    hang(builtin_sprite("hose_wash"));
}

void hose_cleaner::on_create() {
    const Sprite texture =
        loadSprite("minigames/game_cleaner/vacuum_cleaner/hose.png", "spr_hosee");
    // If loadSprite() gave something other than the cached picture, the hose is hung with an empty
    // sprite instead.
    const bool loaded = texture == cached_sprite("spr_hosee");
    if (!loaded) sd("the vacuum hose has no texture");
    hang(loaded ? texture : Sprite());
}

void hose_cleaner::draw(Canvas& canvas) {
    // The two draw methods test opposite conditions, so the hose is drawn in one pass or the
    // other.
    if (game().wiring.stage_complete_showing()) draw_curve(canvas);
}

void hose_cleaner::draw_end(Canvas& canvas) {
    if (!game().wiring.stage_complete_showing()) draw_curve(canvas);
}

}  // namespace orbit
