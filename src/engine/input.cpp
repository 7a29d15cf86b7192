/*
 * Collects touch and key events as they arrive and releases them frame by frame. The queue methods
 * only store; begin_frame turns the stored events into the state that the other methods report,
 * and leaves surplus touches for later frames. Keys are not held back: all of them are taken in at
 * once.
 */
#include "engine/input.h"

namespace engine {

using Phase = host::TouchEvent::Phase;

void Input::queue(const host::TouchEvent& event) {
    if (event.finger >= 0 && event.finger < max_fingers) touches_[event.finger].push_back(event);
}

void Input::queue(const host::KeyEvent& event) {
    keys_.push_back(event);
}

void Input::cancel() {
    for (int number = 0; number < max_fingers; ++number) {
        // The single up replaces anything still queued; for a finger that is not down it has no
        // effect.
        touches_[number] = {{Phase::up, number, pixels_[number].x, pixels_[number].y}};
    }
    keys_.clear();
    held_.clear();
}

void Input::begin_frame(const Transform& to_room, const Shield& shield) {
    for (int number = 0; number < max_fingers; ++number) {
        Finger& finger = fingers_[number];
        finger.went_down = finger.went_up = false;
        auto& events = touches_[number];
        // Stops at the first change, so down, move, up takes the down in one frame and the rest in
        // the next.
        while (!events.empty() && !finger.went_down && !finger.went_up) {
            const host::TouchEvent event = events.front();
            events.pop_front();
            pixels_[number] = {event.x, event.y};
            if (event.phase != Phase::up) pointer_ = number;
            // A shielded finger never counts as down, so its later up is ignored too.
            finger.went_down =
                event.phase == Phase::down && !finger.down && !shield(pixels_[number]);
            finger.went_up = event.phase == Phase::up && finger.down;
        }
        finger.down = finger.went_down || (finger.down && !finger.went_up);
        // The round trip through pixels must not push a touch on a boundary to its other side.
        constexpr double grain = 65536;
        // Rounds to steps of 1/65536 unit, so 99.9999999 becomes 100.
        finger.position = glm::round(to_room(pixels_[number]) * grain) / grain;
    }

    pressed_.clear();
    for (const auto& [key, down] : keys_) {
        if (down) {
            pressed_.insert(key);
            held_.insert(key);
        } else {
            held_.erase(key);
        }
    }
    keys_.clear();
}

bool Input::idle() const {
    for (int number = 0; number < max_fingers; ++number) {
        if (fingers_[number].down || !touches_[number].empty()) return false;
    }
    return true;
}

std::set<Key> Input::held_keys() const {
    std::set<Key> keys = held_;
    keys.insert(pressed_.begin(), pressed_.end());
    return keys;
}

}  // namespace engine
