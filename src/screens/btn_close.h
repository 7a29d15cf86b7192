#pragma once

#include "screens/btn.h"

namespace orbit {

/// The cross in a window's corner. It runs the user event `ev` of the window `obj`, if it has one.
class btn_close : public btn {
public:
    Ref<Instance> obj;
    int ev = 0;

    void on_create() override;

private:
    void act() override;
};

btn_close& add_close_button(Instance& window, int close_event);

}  // namespace orbit
