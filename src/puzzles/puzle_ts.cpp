/*
 * Shows the vehicle first as a contour and at the end as a running skeleton. On creation it works
 * out where the puzzle is to be assembled. The completion event only sets `bol`; draw() then
 * lowers the lift frame by frame, starts the engine at the bottom, and the end of the "action"
 * animation leaves the stage. A rocket has no lift, so its engine starts at the next draw.
 */
#include "puzzles/puzle_ts.h"

#include "frame/drawing.h"
#include "frame/helpers.h"
#include "frame/sound.h"
#include "frame/sprites.h"
#include "frame/stages.h"
#include "puzzles/puzzle_part.h"
#include "puzzles/tables.h"

namespace orbit {
namespace {

constexpr Vec2 preferred_place{630, 500};
/// The contour reaches no further right or down.
constexpr Vec2 contour_limit{950, 495};
constexpr double lift_speed = 2.5;
constexpr double lift_bottom = 552;
constexpr Box above_floor{0, 0, room_width, 542};

}  // namespace

void puzle_ts::on_create() {
    depth = 1;
    transport = get_name_ts();
    spr_lift = loadSprite("minigames/game_puzzle/puzzle_lift.png", "spr_lift");
    draw_lift = !is_rocket_name(transport);

    const Sprite contour = cached_sprite("spr_contour");
    // A contour of 400 by 300 with its origin in the middle may stand no further than (750, 345),
    // so it is placed at (630, 345).
    set_position(glm::min(preferred_place, contour_limit - (contour.size() - contour.origin())));
    set_sprite(get_garage_anim(transport));
    // Zero also keeps the skeleton hidden, as draw() shows it only at a speed above 0.
    animation_speed = 0;
    // The skeleton's corner is measured at `measuring_point`, then moved to the real position; the
    // contour's origin is added because sprites are drawn by their origin.
    const Vec2 origin =
        get_anim_tran_pos(sprite()).corner() + contour.origin() + position() - measuring_point;
    xx = origin.x;
    yy = origin.y;
}

void puzle_ts::user_event(int number) {
    if (number == come_to_life) return start_engine();
    bol = true;
    snd(Sfx::gc_platform_down);
}

void puzle_ts::draw(Canvas& canvas) {
    if (bol) {
        // From 510 at 2.5 a draw, the lift passes 552 after 17 draws, at 552.5, and the 18th
        // starts the engine.
        bol = draw_lift && !at_least(lift_y, lift_bottom);
        if (!bol) user_event(come_to_life);
        if (draw_lift) lower_lift();
    }
    if (draw_lift) {
        const auto cut_out = canvas.use(shd_rectCutOut, {{"v_rect", above_floor}});
        spr_lift.draw_at(canvas, {lift_x, lift_y});
    }
    if (draw_contour) cached_sprite("spr_contour").draw_at(canvas, {xx, yy});
    if (animation_speed > 0) draw_self(canvas);
}

void puzle_ts::animation_end() {
    destroy();
    assembly().send("exit");
    advance_stage();
}

void puzle_ts::lower_lift() {
    // Parts and skeleton sink with the lift, so that the skeleton appears exactly where the parts
    // were.
    for (PuzzlePart& part : world().all<PuzzlePart>()) part.y += lift_speed;
    y += lift_speed;
    lift_y += lift_speed;
}

void puzle_ts::start_engine() {
    stop_sound(Sfx::gc_platform_down);
    world().destroy_all<PuzzlePart>();
    world().destroy_all<puzle_r_ts>();
    animation_speed = 1;
    snd(transport + "_engine_start");
    set_animation("action");
}

void create_rocket_stand(const std::string& rocket) {
    const std::string hidden_slot = get_rocket_stand(rocket);
    auto& stand = instance_create<puzle_r_ts>(game().rocket_stand_pos.value_or(room_centre));
    stand.set_sprite(get_garage_anim(rocket));
    // The stand is the rocket's own skeleton with one slot covered by a placeholder picture.
    stand.costume.attachments[hidden_slot] = {"mask", placeholder_sprite(), 0};
    stand.set_animation("__setup");
}

}  // namespace orbit
