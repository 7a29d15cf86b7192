#pragma once

#include <array>
#include <deque>
#include <functional>
#include <set>
#include <vector>

#include "engine/geometry.h"
#include "host/window.h"

namespace engine {

using host::Key;
using host::max_fingers;

struct Finger {
    /// In room units.
    Vec2 position = {};
    bool down = false;
    bool went_down = false;
    bool went_up = false;
};

/// The fingers and keys as one frame sees them. A finger changes at most once a frame, so even the
/// quickest tap goes down in one frame and up in the next.
class Input {
public:
    /// Says whether something above the game takes a new finger at that window pixel; the game
    /// then sees nothing of that touch.
    using Shield = std::function<bool(Vec2)>;

    void queue(const host::TouchEvent& event);
    void queue(const host::KeyEvent& event);
    /// Lifts every finger and lets go of every key.
    void cancel();
    /// Takes in what was queued. `to_room` maps window pixels to room units.
    void begin_frame(const Transform& to_room, const Shield& shield);

    [[nodiscard]] const Finger& finger(int number) const { return fingers_[number]; }
    /// No finger is down and no touch is waiting for its frame.
    [[nodiscard]] bool idle() const;
    /// Where the mouse is, or the finger that moved last.
    [[nodiscard]] Vec2 pointer() const { return fingers_[pointer_].position; }

    [[nodiscard]] const std::set<Key>& pressed_keys() const { return pressed_; }
    /// Those that were pressed this frame count as held.
    [[nodiscard]] std::set<Key> held_keys() const;
    /// Whether the key was pressed this frame; nobody else gets that press afterwards.
    bool take_press(Key key) { return pressed_.erase(key) > 0; }

private:
    std::array<Finger, max_fingers> fingers_;
    std::array<std::deque<host::TouchEvent>, max_fingers> touches_;
    std::array<Vec2, max_fingers> pixels_{};
    int pointer_ = 0;
    std::vector<host::KeyEvent> keys_;
    std::set<Key> pressed_;
    std::set<Key> held_;
};

}  // namespace engine
