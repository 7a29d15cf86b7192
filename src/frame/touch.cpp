/*
 * Turns the fingers' state into presses, releases and global events once a step. The back key goes
 * first; then one pass over the enabled pieces updates or lifts the finger that a piece holds and
 * picks the frontmost piece under a new finger. That piece is pressed only after the pass, when
 * its rivals have been compared. Handlers run during the pass and may destroy pieces, so alive()
 * is asked again after them.
 */
#include "frame/touch.h"

#include "frame/game.h"

namespace orbit {
namespace {

using engine::max_fingers;

// An instance at this depth or beyond it is never offered the back key.
constexpr double back_key_depth_limit = 99999;

const engine::Finger& finger(int number) {
    return runtime().input.finger(number);
}

void route_back_key() {
    Instance* front = nullptr;
    for (Instance& instance : world().all()) {
        if (instance.track_back_key &&
            instance.depth < (front ? front->depth : back_key_depth_limit)) {
            front = &instance;
        }
    }
    if (front) front->back_key();
}

void send_global_events(mtObj& piece) {
    for (int number = 0; number < max_fingers && piece.alive(); ++number) {
        const engine::Finger& touch = finger(number);
        if (touch.went_down) piece.mt_globalDevId = number;
        if (touch.went_up || piece.mt_globalDevId == number) piece.mt_mouse = touch.position;
        if (touch.went_down) piece.global_press();
        if (touch.went_up) piece.global_release();
    }
}

// Also serves the press itself, when mt_mouse_prev receives whatever mt_mouse held before the
// call.
void track_finger(mtObj& piece, int number) {
    piece.mt_devId_p = number;
    piece.mt_mouse_prev = std::exchange(piece.mt_mouse, finger(number).position);
    piece.mt_over = piece.is_under(piece.mt_mouse);
}

void lift_finger(mtObj& piece) {
    // mt_over comes from the last track_finger call. The finger is forgotten only after both
    // handlers, so they can still read mt_devId_p.
    if (piece.mt_over) piece.release();
    if (piece.alive()) piece.global_release();
    piece.mt_over = false;
    piece.mt_devId_p.reset();
}

}  // namespace

bool mtObj::is_under(Vec2 point) const {
    if (mt_prec) return covers(point);
    const std::optional<Box> area = box();
    return area && area->contains(point);
}

void mtObj::resume_after_pause() {
    // A finger of that number that is down now is another touch: the one that ended the pause.
    if (!mt_devId_p) return;
    // With mt_over off, lift_finger skips release and sends only global_release, so a pause does
    // not count as a tap on the piece.
    mt_over = false;
    lift_finger(*this);
}

void mtPool::begin_step() {
    if (runtime().input.take_press(Key::back)) route_back_key();
    // The back key has ended this room; a press now could open a second way out of it.
    if (world().changing_room()) return;

    mtObj* pressed = nullptr;
    int pressing_finger = 0;
    for (mtObj& piece : world().all<mtObj>()) {
        if (!piece.mt_enable) continue;
        if (piece.mt_global) send_global_events(piece);
        for (int number = 0; number < max_fingers && piece.alive(); ++number) {
            const engine::Finger& touch = finger(number);
            // Tracking comes before lifting, so mt_over is judged at the place where the finger
            // left.
            if (piece.mt_devId_p == number) track_finger(piece, number);
            // Lower depth is nearer the front: of pieces at -10 and 0 the one at -10 wins, and at
            // equal depth the first one found stays.
            if (touch.went_down && (!pressed || piece.depth < pressed->depth) &&
                piece.is_under(touch.position)) {
                pressed = &piece;
                pressing_finger = number;
            }
            if (touch.went_up && piece.mt_devId_p == number) lift_finger(piece);
        }
    }
    if (!pressed || !pressed->alive()) return;
    track_finger(*pressed, pressing_finger);
    pressed->press();
}

}  // namespace orbit
