#pragma once

#include "frame/hint_hand.h"

namespace orbit {

/// The vacuum game's hint hand, which takes the nozzle toward the crumbs and back. On a first visit
/// the nozzle really sucks meanwhile.
class cleaner_help : public HintHand {
public:
    void on_create() override;
    void on_timer(int) override;
    void step() override;
    void path_end() override;
    void draw(Canvas&) override {}
    /// Over the hose, which lies over the nozzle.
    void draw_end(Canvas& canvas) override { draw_self(canvas); }
};

}  // namespace orbit
