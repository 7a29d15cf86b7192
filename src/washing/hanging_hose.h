#pragma once

#include "frame/textured_curve.h"

namespace orbit {

/// A hose that sags from a tool's grip and rises to an anchor above the room's top right corner.
class HangingHose : public Instance {
public:
    /// `grip` is where it joins the tool, from the tool's origin.
    HangingHose(Instance& tool, Vec2 grip) : target(tool), grip_(grip) {}

    Ref<Instance> target;

    void end_step() override;
    void draw_curve(Canvas& canvas) const;

protected:
    void hang(Sprite texture);

private:
    Vec2 grip_;
    TexturedCurve::Points points_{};
    TexturedCurve curve_;
};

/// Lets a tool on a hose fly back to where it hung. Even from there it takes a path, so that the
/// path's end always comes.
void fly_home(Instance& tool);

/// The foam gun's hose. The gun draws it, so that it lies under the grip.
class hose_wash : public HangingHose {
public:
    explicit hose_wash(Instance& gun) : HangingHose(gun, {95, 60}) {}

    void on_create() override;
};

/// The vacuum cleaner's hose. It lies over everything but the stage-complete screen.
class hose_cleaner : public HangingHose {
public:
    explicit hose_cleaner(Instance& nozzle) : HangingHose(nozzle, {43, -14}) {}

    void on_create() override;
    void draw(Canvas& canvas) override;
    void draw_end(Canvas& canvas) override;
};

}  // namespace orbit
