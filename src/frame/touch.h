#pragma once

#include <optional>

#include "frame/basics.h"

namespace orbit {

/// The parent of everything that can be touched. It gets `press` when it is the frontmost enabled
/// piece under a new finger, and keeps that finger until `release` (lifted over it) and
/// `global_release` (lifted anywhere).
class mtObj : public Instance {
public:
    /// While off, it gets no touch events and shields nothing behind it.
    bool mt_enable = true;
    /// Its exact shape counts rather than its box. Small fingers miss, so the box is the rule.
    bool mt_prec = false;
    /// It also gets `global_press` and `global_release` for every finger anywhere.
    bool mt_global = false;

    /// The finger that it holds, and the finger of its last global press.
    std::optional<int> mt_devId_p;
    std::optional<int> mt_globalDevId;
    /// That finger's position, now and a frame ago. While it holds none, a hint hand may write it.
    Vec2 mt_mouse = {};
    Vec2 mt_mouse_prev = {};
    /// The held finger lies on it.
    bool mt_over = false;

    [[nodiscard]] bool is_under(Vec2 point) const;

    /// Play goes on after the pause menu: lets go of the finger that it held.
    virtual void resume_after_pause();
};

/// The touch dispatcher; every room has one. It hands out at most one press a frame, and gives the
/// back key to the frontmost instance that tracks it.
class mtPool : public Instance {
public:
    void begin_step() override;
};

}  // namespace orbit
