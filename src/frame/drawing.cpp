/*
 * Draws skeleton animations and outlined text, and measures pictures by rendering them. Both
 * measuring functions draw on a canvas of their own around a known middle, render it to an image
 * and let `solid_part` find the box of its solid pixels. The two shaders limit drawing to a
 * rectangle, one with hard edges and one with soft.
 */
#include "frame/drawing.h"

#include "frame/helpers.h"
#include "frame/sprites.h"

namespace orbit {
namespace {

Box solid_part(engine::Image image, int alpha_tolerance) {
    const OwnedSprite picture = runtime().sprites.from_image("measured", std::move(image), 1);
    // With the origin at the corner, the bounds count from the image's top left.
    picture.set_origin({0, 0});
    return picture.bounds(alpha_tolerance);
}

}  // namespace

const Shader shd_rectCutOut{
    .name = "shd_rectCutOut",
    .uniforms = "uniform vec4 v_rect;",
    .fragment = R"(
        vec2 inside = step(v_rect.xy, v_place) * step(v_place, v_rect.zw);
        return texel(v_uv) * v_colour * inside.x * inside.y;)",
};

// The distance to the nearer edge is divided by `f_border`, which must be above 0. With a border
// of 10, a point 5 units inside one edge is drawn at half strength, and near a corner both factors
// multiply to a quarter.
const Shader shd_rectCutOutSmooth{
    .name = "shd_rectCutOutSmooth",
    .uniforms = "uniform vec4 v_rect; uniform float f_border;",
    .fragment = R"(
        vec2 inside = clamp(min(v_place - v_rect.xy, v_rect.zw - v_place) / f_border, 0.0, 1.0);
        return texel(v_uv) * v_colour * inside.x * inside.y;)",
};

Box get_anim_dim(Sprite skeleton, const std::string& animation, int alpha_reference) {
    constexpr Vec2 middle{512, 512};
    Canvas canvas(Box::around(middle, 2.0 * middle));
    const auto tested = canvas.use(engine::alpha_test, {{"f_reference", alpha_reference / 255.0}});
    draw_animation(canvas, skeleton, animation, 0, {middle});
    // Moving by `-middle` makes the box relative to the animation's origin. Columns 500 to 519
    // give bounds of 500 and 520, so the result runs from -12 to 7 after the 1 is taken off.
    const Box box = solid_part(runtime().graphics.render(canvas), 0).moved(-middle);
    return {box.left, box.top, box.right - 1, box.bottom - 1};
}

Box get_anim_tran_pos(Sprite skeleton) {
    constexpr Vec2 middle{512, 288};
    constexpr Vec2 size{room_width, room_height};
    constexpr int alpha_tolerance = 60;
    Canvas canvas(Box::sized({0, 0}, size));
    draw_animation(canvas, skeleton, "action", 1, {middle});
    cached_sprite("spr_contour").draw_at(canvas, middle);
    engine::Image image = runtime().graphics.render(canvas);
    // Measured on a copy, since the image is still needed for the file.
    const Vec2 corner = solid_part(image, alpha_tolerance).corner();

    // PNG holds colours that are not multiplied by alpha, so the rendered ones are converted
    // first.
    engine::unpremultiply(image);
    if (!host::replace_file(runtime().host.saves / "garage.png", host::encode_png(image))) {
        dlog("save failed: garage.png");
    }
    return Box::sized(corner, size);
}

void draw_animation(Canvas& canvas, Sprite sprite, const std::string& animation, double frame,
                    const Look& look) {
    if (!sprite.skeleton()) return sprite.draw(canvas, look);
    sprite.skeleton()->draw(canvas, {.animation = animation}, frame, look);
}

void skeleton_attachment_set_empty(Instance& instance, const std::string& slot) {
    instance.costume.attachments[slot] = {"emptySlot", builtin_mask("emptySlot", {1, 1})};
}

void draw_text_outline_t(Canvas& canvas, Vec2 position, const std::string& text, Colour colour,
                         Colour outline, double scale, double angle) {
    constexpr double line_height = font0 * 1.3;
    // Maps places within the text to the room, so that all lines turn and scale together about the
    // top left corner.
    const auto turned = engine::Transform::of(position, Vec2(scale), angle);
    double top = 0;
    for (const std::string& line : services::str_split(text, '#')) {
        const Sprite letters = runtime().lettering.get(line, font0);
        const Vec2 centre = turned(Vec2(letters.width() / 2, top + line_height / 2));
        // Four copies shifted diagonally by one room unit, whatever the scale, form the outline;
        // the coloured letters must come last to lie on top.
        for (const Vec2 offset : {Vec2(-1, -1), Vec2(-1, 1), Vec2(1, 1), Vec2(1, -1)}) {
            letters.draw(canvas, {centre + offset, Vec2(scale), angle, outline});
        }
        letters.draw(canvas, {centre, Vec2(scale), angle, colour});
        top += line_height;
    }
}

}  // namespace orbit
