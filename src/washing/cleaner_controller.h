#pragma once

#include <vector>

#include "frame/analytics.h"

namespace orbit {

/// Runs the vacuum game: scatters the crumbs, times the hints and goes on when none is left.
class cleaner_controller : public Instance {
public:
    enum TimerNumber { go_on = 0, hint = 1 };

    static constexpr int crumbs_cnt = 70;

    std::vector<Sprite> crumbs_img;
    std::vector<Vec2> crumbs_pos;
    /// The nozzle accepts presses; on a first visit not before the hand comes.
    bool active = false;
    /// The end has not run yet.
    bool check = false;
    /// The idle hint is armed or running.
    bool busy = false;

    void on_create() override;
    void step() override;
    void on_timer(int number) override;
    void key_pressed(Key key) override;

private:
    void scatter_crumbs();
    void finish();
};

/// The vacuum game, as analytics know it.
Place vacuum_cleaning();
bool cleaner_tutorial_done();

}  // namespace orbit
