#pragma once

#include "frame/dragging.h"

namespace orbit {

/// Where a tool's whole picture lies when it is not turned; this is what stays inside the view.
inline Box picture_box(const Instance& tool) {
    return Box::sized(tool.position() - tool.sprite().origin(), tool.sprite().size());
}

/// Lets a tool fly back to where it hung. Even from there it takes a path, whose end then comes.
inline void fly_home(Instance& tool) {
    constexpr double speed = 30;
    if (equal(tool.position(), tool.start_position)) tool.x += 1;
    tool.move_straight(tool.start_position, speed);
}

}  // namespace orbit
