#pragma once

#include <array>
#include <memory>

#include "frame/basics.h"

namespace orbit {

/// A hose: a textured strip, built once, that a shader bends along a cubic Bézier curve. By default
/// it is not set up and draws nothing; it frees itself.
class TexturedCurve {
public:
    using Points = std::array<Vec2, 4>;
    /// What every hose of the game uses.
    static constexpr int hose_segments = 40;
    static constexpr double hose_width = 20;

    /// The sprite's width runs once along the strip. A sprite without a picture sets up nothing.
    void textured_curve_init4p(int segments, Sprite sprite);
    /// The same for a hose that swells where the flow runs through it.
    void textured_curve_init4pw(int segments, Sprite sprite);
    void textured_curve_delete4p() { *this = {}; }

    /// `width` is the full width. A growing `shift` moves the texture toward the first point.
    void draw_textured_curve4p(Canvas& canvas, const Points& points, double width, double shift,
                               double alpha = 1) const;
    void draw_textured_curve4pw(Canvas& canvas, const Points& points, double width, double shift,
                                double alpha = 1) const;

    /// Null unless it is set up.
    [[nodiscard]] const engine::Mesh* strip() const { return tc4p_v_buf.get(); }

private:
    void draw(Canvas& canvas, const Shader& shader, const Points& points, double width,
              double shift, double alpha) const;

    std::shared_ptr<engine::Texture> tc4p_texture_index;
    std::shared_ptr<engine::Mesh> tc4p_v_buf;
};

}  // namespace orbit
