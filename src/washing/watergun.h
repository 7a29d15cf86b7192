#pragma once

#include "washing/wash_tool.h"

namespace orbit {

/// The rinse gun of the third phase: one pass to the right thins the soap, and one back clears it.
class watergun : public RailTool {
public:
    static constexpr double home_x = 125;

    /// The next path end is its arrival.
    bool goto_start = true;
    /// The loops of the spray, and of the water on the vehicle.
    Sound wsnd;
    Sound wosnd;

    void on_create() override;
    void press() override;
    void global_release() override { let_go(); }
    void path_end() override;

    Sound begin_demonstration() override;

private:
    void work(wash_ts& vehicle) override;
    void arrive();
    void finish(wash_ts& vehicle);
};

}  // namespace orbit
