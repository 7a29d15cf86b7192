#pragma once

#include "engine/world.h"

namespace orbit {

/// Gives the world every room's layout and creation code.
void add_rooms(engine::World& world);

}  // namespace orbit
