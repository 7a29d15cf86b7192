#pragma once

#include "frame/touch.h"

namespace orbit {

/// The older game's pump button, which takes four presses once the pistol is in.
class tapper : public mtObj {
public:
    /// The presses so far, and that all of them have played.
    int cnn = 0;
    bool busy = false;

    void on_create() override;
    void press() override;
    void animation_end() override;
};

/// The older game's dispenser with its arrow gauge. At full it sends the pistol away.
class gas_icon : public Instance {
public:
    void on_create() override;
    void animation_end() override;

    void climb_to(int quarters);

private:
    int quarters_ = 0;
};

}  // namespace orbit
