#include "frame/dragging.h"

#include "frame/game.h"
#include "frame/view.h"

namespace orbit {
namespace {

/// How far an extent must move to lie between two bounds; the low one wins when it cannot.
double push_between(double low, double high, double low_bound, double high_bound) {
    if (low < low_bound) return low_bound - low;
    return std::min(0.0, high_bound - high);
}

}  // namespace

void Draggable::grab() {
    md = true;
    grab_offset = position() - mt_mouse;
}

void Draggable::follow_finger() {
    if (md) set_position(mt_mouse + grab_offset);
}

void Draggable::carry_to(Vec2 hand) {
    grab_offset = {};
    mt_mouse = hand;
}

Vec2 get_banner_size() {
    return game().services.advertising.banner_size() / runtime().screen.port() * view().size();
}

Vec2 fixed_banner_size() {
    constexpr Vec2 standard{320, 50};
    const Vec2 pixels = standard * (runtime().host.window->dpi() / 160);
    // On a dense display that many room units would fence off most of the room.
    return glm::min(pixels * runtime().screen.camera().size() / view().size(),
                    glm::max(standard, get_banner_size()));
}

void keep_in_reach(Instance& piece, const Box& box, Vec2 banner_size) {
    const Box bounds = view();
    Vec2 push(push_between(box.left, box.right, bounds.left, bounds.right),
              push_between(box.top, box.bottom, bounds.top, bounds.bottom));
    const Box inside = box.moved(push);
    const Box banner = Box::sized(bounds.corner(), banner_size);
    if (game().ad && inside.top < banner.bottom && inside.left < banner.right) {
        push.y += banner.bottom - inside.top;
    }
    piece.set_position(piece.position() + push);
}

double Bobbing::next_step() {
    constexpr double reach = 5;
    if (cnn >= reach) bol = false;
    if (cnn <= -reach) bol = true;
    const double step = bol ? 0.5 : -0.5;
    cnn += step;
    return step;
}

}  // namespace orbit
