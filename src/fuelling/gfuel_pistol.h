#pragma once

#include "frame/dragging.h"
#include "frame/textured_curve.h"

namespace orbit {

/// The older game's pistol. It snaps in as soon as it is dragged near the filler.
class gfuel_pistol : public Draggable {
public:
    enum UserEvent { leave = 1 };

    explicit gfuel_pistol(Vec2 filler) : pos_x(filler.x), pos_y(filler.y) {}

    /// The filler.
    double pos_x, pos_y;
    /// It has snapped in and cannot be taken any more.
    bool busy = false;
    /// Its nozzle is hidden in the filler.
    bool gun_inside = false;
    /// The hints that have carried it.
    int help_cnt = 0;

    void on_create() override;
    void step() override;
    void end_step() override;
    void press() override;
    void global_release() override;
    void user_event(int) override;
    void path_end() override;
    void draw(Canvas& canvas) override;
    void draw_end(Canvas& canvas) override;

    [[nodiscard]] Vec2 filler() const { return {pos_x, pos_y}; }

private:
    void snap_in();
    void draw_handle(Canvas& canvas) const;
    void draw_pointing_hand(Canvas& canvas) const;

    /// The pointing hand's bob, from -1 to 1, its step and its opacity.
    double anim_val = -1;
    double anim_step = 0.1;
    double hand_p_alpha = 0;
    Vec2 banner_size_ = {};
    Sprite nozzle_, handle_, pointing_hand_;
};

/// Hangs between the pistol and its dispenser.
class hose : public Instance {
public:
    explicit hose(gfuel_pistol& pistol) : target(pistol) {}

    Ref<gfuel_pistol> target;

    void on_create() override;
    void draw(Canvas& canvas) override;

private:
    TexturedCurve curve_;
};

}  // namespace orbit
