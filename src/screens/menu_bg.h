#pragma once

#include "frame/basics.h"

namespace orbit {

/// The menus' animated decoration, just in front of the background.
class menu_bg : public Instance {
public:
    void on_create() override;
};

}  // namespace orbit
