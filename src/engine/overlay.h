#pragma once

#include "engine/canvas.h"

namespace engine {

/// Something that lies over the whole game, whatever the room, and gets touches before it does.
/// Its coordinates are the port's pixels.
class Overlay {
public:
    virtual ~Overlay() = default;

    /// Once a frame, before the room's events.
    virtual void advance() = 0;
    virtual void draw(Canvas& canvas) = 0;
    /// True keeps the new finger, or the back key, from the game.
    virtual bool take_touch(Vec2) { return false; }
    virtual bool take_back_key() { return false; }
};

}  // namespace engine
