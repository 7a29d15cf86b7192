#pragma once

#include "frame/hint_hand.h"
#include "washing/wash_tool.h"

namespace orbit {

/// The car wash's hint hand. It takes a tool a short way and sends it back: as a plain hint it only
/// carries the tool, as a demonstration it works it as a child would.
class wash_help : public HintHand {
public:
    enum class Kind { plain = 0, demonstration = 1 };

    static constexpr double carry_speed = 15;

    wash_help(WashTool& tool, Vec2 target, Kind kind) : mode(kind), idd(tool), tar(target) {}

    Kind mode;
    Ref<WashTool> idd;
    /// Where it travels to.
    Vec2 tar;
    /// It has taken hold of the tool.
    bool drag_item = false;
    /// The spray of a foam demonstration.
    Sound sound;

    void on_create() override;
    void on_destroy() override;
    void on_timer(int number) override;
    void begin_step() override;
    void step() override;
    void path_end() override;
    void draw(Canvas&) override {}
    void draw_end(Canvas& canvas) override { draw_self(canvas); }

private:
    void take_hold(WashTool& tool);
};

}  // namespace orbit
