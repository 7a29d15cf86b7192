/*
 * Changes rooms and covers the change with a fade or a slide. `room_goto_ext` notes both rooms,
 * asks for the new one and creates a persistent `swap_room`, which takes a picture of the old room
 * at once. Its `post_draw` then draws that picture together with the running room, moves `pos` on
 * and ends the object when `pos` reaches 1.
 */
#include "frame/swap_room.h"

#include "frame/helpers.h"
#include "frame/sprites.h"

namespace orbit {
namespace {

constexpr double fade_speed = 0.1;
constexpr double slide_speed = 0.04;
constexpr double strongest_blur = 20;

constexpr Shader shd_hrz_blur{
    .name = "shd_hrz_blur",
    .uniforms = "uniform float blur_lvl; uniform float pixel_size;",
    .fragment = R"(
        vec2 gap = vec2(blur_lvl * pixel_size / 8.0, 0.0);
        return (texel(v_uv - 3.0 * gap) + texel(v_uv - gap) +
                texel(v_uv + gap) + texel(v_uv + 3.0 * gap)) / 4.0;)",
};

}  // namespace

void room_goto_ext(Room to, Transition transition, CachedSprites sprites) {
    game().room_pre = room();
    game().room_next_ = to;
    // A pause that was asked for in this same event has lost the race.
    world().set_room_persistent(false);
    // The caller's event is still running, so after this call it must not use sprites that it took
    // from the cache.
    if (sprites == CachedSprites::free) FreeRes();
    room_goto(to);
    auto& swap = instance_create<swap_room>({0, 0});
    // The type has to be set before `begin`, which destroys the object at once for
    // `Transition::none`.
    swap.type = transition;
    swap.user_event(swap_room::begin);
}

void room_goto(Room to) {
    world().go_to(static_cast<int>(to));
}

OwnedSprite screen_to_sprite() {
    return runtime().screen.screenshot();
}

double get_pos_easing_anim(Easing curve, double t) {
    return curve == Easing::in_and_out ? t * t * (3 - 2 * t) : t;
}

void swap_room::user_event(int number) {
    if (number == finish || type == Transition::none) return destroy();
    old_picture_ = screen_to_sprite();
    pos = 0;
}

void swap_room::post_draw(Canvas& canvas) {
    if (type == Transition::slide) {
        anim_sped = slide_speed;
        draw_slide(canvas);
    } else {
        anim_sped = fade_speed;
        old_picture_.draw_stretched(canvas, canvas.view());
        runtime().screen.draw_game_picture(canvas, canvas.view(), pos);
    }
    // `pos` moves after the drawing, so the first frame shows the old room unmoved. At 0.04 a
    // frame a slide takes about 25 frames; a fade at 0.1 takes about 10.
    pos = std::min(pos + anim_sped, 1.0);
    if (at_least(pos, 1)) user_event(finish);
}

void swap_room::draw_slide(Canvas& canvas) const {
    const double eased = get_pos_easing_anim(Easing::in_and_out, pos);
    const double width = canvas.view().width();
    // The blur is 0 at both ends and 20 halfway, where the shader's gap is 20 / 8 = 2.5 pixels and
    // its samples lie 2.5 and 7.5 pixels to either side.
    const auto blurred = canvas.use(
        shd_hrz_blur, {{"blur_lvl", std::sin(eased * std::numbers::pi) * strongest_blur},
                       {"pixel_size", 1 / (old_picture_ ? old_picture_.width() : width)}});
    const auto unblended = canvas.use({.destination = engine::Blend::Factor::zero});
    // Both pictures move by the same amount and stay edge to edge: at `pos` 0.25 the eased value
    // is 0.156, so in a view 1000 wide the old one lies at -156 and the new one at 844.
    old_picture_.draw_stretched(canvas, canvas.view().moved({-eased * width, 0}));
    runtime().screen.draw_game_picture(canvas, canvas.view().moved({width - eased * width, 0}));
}

}  // namespace orbit
