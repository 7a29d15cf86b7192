#pragma once

#include "frame/basics.h"

namespace orbit {

/// The frame that every view contains, and the largest view.
inline constexpr double ref_width = room_width;
inline constexpr double ref_height = room_height;
inline constexpr double max_width = 1440;
inline constexpr double max_height = 800;

/// Fits the view around the frame to the window's shape, and publishes the view metrics. It changes
/// nothing while the window has no size.
void setup_view();
/// The start room is fitted like any other.
inline void setup_view_start() {
    setup_view();
}
/// Another fitting, which keeps the room's width and crops or extends its height. No room uses it.
void fitToScreen();

/// The view in room units.
Box view();

/// In a desktop run, marks the place where the banner would stand.
void draw_banner_place(Canvas& canvas);

}  // namespace orbit
