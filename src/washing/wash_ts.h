#pragma once

#include <string>
#include <vector>

#include "engine/particles.h"
#include "frame/basics.h"

namespace orbit {

/// A sample of the vehicle's silhouette, in room units, by which the tools measure their progress.
struct wash_point {
    Vec2 position;
    bool done = false;
};
using WashPoints = std::vector<wash_point>;

/// The vehicle that the current stage washes.
std::string washed_vehicle();
/// How far below its place on the floor that vehicle is shown.
double get_wash_offset(std::string_view vehicle);

/// The white dot that foam and spray are made of.
Sprite particle_dot();

/// The vehicle in the wash hall, with its layers of dirt and soap and the foam that sticks to it.
/// The tools paint nothing: they move the bounds between which each layer shows.
class wash_ts : public Instance {
public:
    enum UserEvent { foam_burst = 0, hand_over = 1 };
    /// `foaming` bursts foam at each point. `plain` makes none, and takes all that are left once
    /// the list's last point is done.
    enum class Ticking { plain = 0, foaming = 1 };

    static constexpr double standing_depth = -10;
    static constexpr std::size_t most_foam_drops = 50000;

    std::string transport;
    /// The fine grid, which the spray foams, and the coarse one, which carries dirt and stars.
    WashPoints llist;
    WashPoints llist_big;
    /// The dirt shows left of this.
    double dirt_x = room_width;
    /// The brush's soap shows right of `soap_xa`. The rinse gun's shows thick right of `soap_x` and
    /// thin left of `soap_xa`.
    double soap_xa = room_width;
    double soap_x = room_width;
    /// The furthest x that the current pass of a tool has reached.
    double pos = room_width;
    /// The last point that was ticked off.
    double xxx = 0, yyy = 0;
    /// Without gravity, so that foam stays where it lands and only its drips run down.
    engine::Liquid foam{most_foam_drops};

    void on_create() override;
    void step() override;
    void animation_end() override;
    void user_event(int number) override;
    void draw(Canvas& canvas) override;

    /// Ticks off the points of one of its lists that lie on the tool's exact shape, and gives the
    /// number that were done before.
    int prog_set(const Instance& tool, WashPoints& points, Ticking mode);
    /// Ticks off the coarse points left of a tool; true when all were done before.
    bool pass_coarse_points(double tool_x);
    void drive_off();

private:
    void tick_off(wash_point& point);
    void burst_foam();
    void draw_layers(Canvas& canvas) const;
    void draw_layer(Canvas& canvas, Sprite layer, double opacity, double left, double right) const;

    OwnedSprite dirt;
    OwnedSprite soap;
};

}  // namespace orbit
