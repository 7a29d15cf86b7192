#pragma once

#include <memory>
#include <string>

#include "frame/basics.h"

namespace orbit {

/// The box of the pixels that an animation's first frame covers, measured from its origin; the
/// right and bottom edges are those of the last column and row. A reference above 0 leaves out the
/// pixels whose alpha (0 to 255) is not above it.
Box get_anim_dim(Sprite skeleton, const std::string& animation, int alpha_reference = 0);

/// Draws frame 1 of the skeleton's "action" and the cached contour at (512, 288), saves that as
/// "garage.png", and gives the top left corner of what is solid in it with the picture's size.
Box get_anim_tran_pos(Sprite skeleton);

/// Draws a named animation of a skeleton at a frame, or a picture as it is.
void draw_animation(Canvas& canvas, Sprite sprite, const std::string& animation, double frame,
                    const Look& look);

/// Hides all that a slot of the instance's skeleton holds.
void skeleton_attachment_set_empty(Instance& instance, const std::string& slot);

/// The size of the debug font `font0`.
inline constexpr double font0 = 30;

/// Draws text in `font0` with its top left corner at the position; "#" breaks a line.
void draw_text_outline_t(Canvas& canvas, Vec2 position, const std::string& text, Colour colour,
                         Colour outline, double scale, double angle);

/// Show what is drawn only inside the uniform "v_rect", in room units. The smooth one fades out
/// over a band of "f_border" units inside the rectangle's edges.
extern const Shader shd_rectCutOut;
extern const Shader shd_rectCutOutSmooth;

}  // namespace orbit
