#pragma once

#include <string>

#include "frame/basics.h"

namespace orbit {

/// What one stage's rocket course flies, and where.
struct ModuleInfo {
    int stage;
    const char* name;
    /// The end of the opening phrase's name.
    const char* topic;
    Vec2 pos;
    Vec2 arrow_circle_centr;
    double scale;
    /// Degrees between the ring's arrows.
    double arrow_dir_step;
    /// Where the course's target lies.
    Vec2 pointer;
    /// The same direction, or nearly, as a negative and as a positive angle.
    struct {
        double negative;
        double positive;
    } finish_angle;
    /// Degrees a frame.
    double flying_angle_speed;
    /// The scene scrolls to the Earth before the flight.
    bool camera_move = false;
    /// It unfolds its solar batteries instead of flying off.
    bool not_fly = false;
};

/// The current stage's module; it also sets up that stage's background.
ModuleInfo get_module();
/// The current stage's opening phrase.
std::string get_rocket_snd();

/// A turning speed in proportion to the tilt.
inline double get_angle_speed(double angle, double speed) {
    return std::abs(angle) / 90 * speed;
}

}  // namespace orbit
