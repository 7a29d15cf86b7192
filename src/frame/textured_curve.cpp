/*
 * Draws a sprite's texture along a cubic Bézier curve through a flat strip of vertices that the
 * vertex shader bends. `textured_curve_init4p` builds the strip once, in curve coordinates and not
 * in positions, so the four points, the width and the shift can change with each draw without a
 * new mesh. Both draw methods pass their shader to `draw`, which draws nothing until there is a
 * mesh.
 */
#include "frame/textured_curve.h"

namespace orbit {
namespace {

/// The curve has no direction at 0 when its first two points coincide.
constexpr double first_place = 0x1p-11;

// `bend` interpolates repeatedly between the four points. The last two results, `from` and `to`,
// give the point on the curve and, by their difference, its direction; the vertex is then moved at
// right angles by up to half the width, as `strip.y` runs from 0 to 1.
constexpr std::string_view curve_uniforms = R"(
    uniform vec2 v_p1, v_p2, v_p3, v_p4;
    uniform float f_width, f_alpha, f_shift;

    // `strip` is the place along the curve and the side, both from 0 to 1.
    vec2 bend(vec2 strip, float width) {
        float t = strip.x;
        vec2 middle = mix(v_p2, v_p3, t);
        vec2 from = mix(mix(v_p1, v_p2, t), middle, t);
        vec2 to = mix(middle, mix(v_p3, v_p4, t), t);
        vec2 along = normalize(to - from);
        return mix(from, to, t) + vec2(along.y, -along.x) * (strip.y - 0.5) * width;
    })";

constexpr std::string_view curve_fragment = "return texel(v_uv) * f_alpha;";

constexpr Shader shd_textured_curve4p{
    .name = "shd_textured_curve4p",
    .uniforms = curve_uniforms,
    .vertex = R"(
        place = bend(place, f_width);
        uv.x += f_shift / 4.0;)",
    .fragment = curve_fragment,
};

// Like the plain shader, but with bulges that travel with the texture. A shift of 1 moves `uv.x`
// by 0.25, and 0.25 * 25.13 = 6.28 is one full sine wave, so the bulges advance by one. They widen
// the curve by up to 35 percent, grow in over its first tenth and are absent unless the shift is
// above 0. `swelling` is worked out before `bend` because it needs `place.x` as the place along
// the curve.
constexpr Shader shd_textured_curve4pw{
    .name = "shd_textured_curve4pw",
    .uniforms = curve_uniforms,
    .vertex = R"(
        uv.x += f_shift / 4.0;
        float swelling = f_shift > 0.0 ? max(0.0, sin(uv.x * 25.13)) * min(1.0, place.x * 10.0) : 0.0;
        place = bend(place, f_width * (1.0 + 0.35 * swelling));)",
    .fragment = curve_fragment,
};

}  // namespace

void TexturedCurve::textured_curve_init4p(int segments, Sprite sprite) {
    textured_curve_delete4p();
    tc4p_texture_index = sprite.texture();
    if (!tc4p_texture_index) return;
    std::vector<engine::Vertex> strip;
    for (int i = 0; i < segments; ++i) {
        // `segments` counts the vertex pairs and must be at least 2, as the divisor is one less.
        // With 5, `u` takes the values 0, 0.25, 0.5, 0.75 and 1.
        const double u = i / (segments - 1.0);
        // Only the place on the curve is nudged off 0; the texture still starts exactly at its
        // edge.
        const double t = i == 0 ? first_place : u;
        strip.emplace_back(Vec2(t, 0), Vec2(u, 1));
        strip.emplace_back(Vec2(t, 1), Vec2(u, 0));
    }
    tc4p_v_buf = std::make_shared<engine::Mesh>(std::move(strip));
}

void TexturedCurve::textured_curve_init4pw(int segments, Sprite sprite) {
    textured_curve_init4p(segments, sprite);
}

void TexturedCurve::draw_textured_curve4p(Canvas& canvas, const Points& points, double width,
                                          double shift, double alpha) const {
    draw(canvas, shd_textured_curve4p, points, width, shift, alpha);
}

void TexturedCurve::draw_textured_curve4pw(Canvas& canvas, const Points& points, double width,
                                           double shift, double alpha) const {
    draw(canvas, shd_textured_curve4pw, points, width, shift, alpha);
}

void TexturedCurve::draw(Canvas& canvas, const Shader& shader, const Points& points, double width,
                         double shift, double alpha) const {
    if (!tc4p_v_buf) return;
    // The points go in order from start to end: the curve touches the first and the last, while
    // the middle two only pull it towards them.
    const auto bent = canvas.use(shader, {{"f_alpha", alpha},
                                          {"v_p1", points[0]},
                                          {"v_p2", points[1]},
                                          {"v_p3", points[2]},
                                          {"v_p4", points[3]},
                                          {"f_width", width},
                                          {"f_shift", shift}});
    canvas.mesh(tc4p_v_buf, tc4p_texture_index);
}

}  // namespace orbit
