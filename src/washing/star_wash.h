#pragma once

#include "frame/basics.h"

namespace orbit {

/// A sparkle on the clean vehicle: it waits a moment, swells into sight and fades again.
class star_wash : public Instance {
public:
    void on_create() override;
    void on_timer(int) override { phase_ = Phase::growing; }
    void step() override;

private:
    enum class Phase { waiting, growing, fading };

    Phase phase_ = Phase::waiting;
};

}  // namespace orbit
