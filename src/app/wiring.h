#pragma once

#include "frame/wiring.h"

namespace orbit {

Wiring make_wiring();

}  // namespace orbit
