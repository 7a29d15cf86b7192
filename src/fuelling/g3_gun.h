#pragma once

#include <string>

#include "frame/dragging.h"
#include "frame/textured_curve.h"

namespace orbit {

/// One of the station's three coloured fuel guns. The one of the vehicle's colour snaps in when its
/// nozzle is dropped near the filler; any other drop sends a gun home.
class g3_gun : public Draggable {
public:
    enum TimerNumber { hint = 0 };

    Colour gun_colour = white;
    std::string gun_colour_name;
    /// It cannot be taken.
    bool busy = false;
    /// Off from the moment it heads for the filler until it is hung up again.
    bool sta = true;
    /// Its depth at rest, and while it is held or carried.
    double init_depth = 0;
    double pick_depth = 0;

    void on_create() override;
    void on_timer(int) override;
    void step() override;
    void press() override;
    void global_release() override;
    void path_end() override;
    void draw(Canvas& canvas) override;

    /// It has the vehicle's colour.
    [[nodiscard]] bool is_right() const;
    /// What is seen of it. Its colour layer is larger than its picture, by whose size the points
    /// below are measured.
    [[nodiscard]] Box extent() const;
    /// The point that must be dropped near the filler. The pictures put it in the gun's middle, so
    /// that a child may aim with the spout or with the finger.
    [[nodiscard]] Vec2 nozzle() const;
    [[nodiscard]] Vec2 hose_joint() const;
    /// Where it stands when it is in that filler.
    [[nodiscard]] Vec2 snap_point(Vec2 filler) const;

    /// Flies into the filler, out of the child's hand if need be.
    void snap_into(Vec2 filler, double speed);
    /// Goes home for good.
    void hang_up();

private:
    void let_go();
    void report_miss(bool at_filler) const;

    Sprite spr_gun_full, spr_gun_cut, spr_colour_full, spr_colour_cut;
};

/// Null when the room has none.
g3_gun* right_gun();
void start_gun_hints(double frames);
void stop_gun_hints();

/// Runs from its gun to a point above the room; its pattern flows once the pump has been pressed.
class g3_hose : public Instance {
public:
    explicit g3_hose(g3_gun& gun) : target(gun) {}

    Ref<g3_gun> target;
    /// Fuel flows, and how far it has moved the pattern.
    bool act = false;
    double sh = 0;

    void on_create() override;
    void end_step() override;
    void draw(Canvas& canvas) override;

private:
    TexturedCurve curve_;
};

/// The holders in front of the guns.
class g3_shelf : public Instance {
public:
    void on_create() override;
};

}  // namespace orbit
