#pragma once

#include "frame/touch.h"

namespace orbit {

/// A piece that follows the finger that pressed it, without jumping to it.
class Draggable : public mtObj {
public:
    /// Held, by a finger or by a hint hand.
    bool md = false;
    /// From the finger to the piece.
    Vec2 grab_offset = {};

    void press() override { grab(); }
    void step() override { follow_finger(); }
    void global_release() override { md = false; }

    void grab();
    /// Does nothing unless it is held.
    void follow_finger();
    /// A hint hand holds it as a finger would, by its origin; call it every frame of the carry.
    void carry_to(Vec2 hand);
};

/// The banner's size in room units, as the advertising service reports it.
Vec2 get_banner_size();
/// The standard banner of 320 by 50 density-independent units.
Vec2 fixed_banner_size();

/// Moves a piece whose extent is `box` back inside the view and, while there are advertisements,
/// down below a banner of that size in the view's top left corner.
void keep_in_reach(Instance& piece, const Box& box, Vec2 banner_size);

/// The gentle rise and fall of a tool that waits to be taken: 5 units to either side, upward first.
class Bobbing {
public:
    /// How far to move down this frame.
    double next_step();

    double cnn = 0;
    /// Going down.
    bool bol = false;
};

}  // namespace orbit
