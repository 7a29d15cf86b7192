/*
 * Lets a strip be shaped and a filler's place be found by dragging. The strip editor turns its
 * points into textured vertices when a point is added, removed or let go, and draws from that
 * stored result. Its guide lines read the points' live positions, so during a drag the lines
 * follow at once and the texture catches up on release. The separate marker logs its position as a
 * switch case for the vehicle in the room.
 */
#include "fuelling/editing_aids.h"

#include "frame/drawing.h"
#include "frame/helpers.h"
#include "frame/sprites.h"
#include "frame/view.h"
#include "fuelling/g3_machine.h"

namespace orbit {
namespace {

/// In front of the whole station.
constexpr double aid_depth = -350;

}  // namespace

void g3_point::on_create() {
    // The point has no sprite and draws its own circle, so the mask is what gives it a shape. The
    // scale enlarges that shape, not the circle, whose radius stays 4.
    mask = builtin_mask("g3_point", {8, 8});
    set_scale(3);
}

void g3_point::global_release() {
    Draggable::global_release();
    for (g3_transform_strip& editor : world().all<g3_transform_strip>()) {
        editor.user_event(g3_transform_strip::rebuild);
    }
}

void g3_point::draw(Canvas& canvas) {
    // This leaves out the circle as well as the number. The point can still be dragged, since
    // mt_enable is untouched.
    if (cp) return;
    canvas.circle(position(), 4, {Colour::hex(0xFF0000)});
    const Sprite label = runtime().lettering.get(to_text(ind), font0);
    label.draw(canvas, {.position = position(), .scale = Vec2(0.7), .colour = black});
}

void g3_transform_strip::on_create() {
    set_sprite(builtin_sprite("g3_transform_strip"));
    set_position({512, 288});
    scale = view().size() / 2.0;
    depth = aid_depth;
}

std::vector<Vec2> g3_transform_strip::places() const {
    std::vector<Vec2> found;
    for (const Ref<g3_point>& point : points) {
        // A point that no longer exists is skipped, so those after it move up one place and change
        // edges.
        if (point) found.push_back(point.get()->position());
    }
    return found;
}

void g3_transform_strip::user_event(int) {
    // Each two points share one u. Five points make 3 pairs, and the vertices get (0, 0), (0, 1),
    // (1/3, 0), (1/3, 1) and (2/3, 0). Without points the loop does not run, so nothing is divided
    // by zero.
    const double pairs = std::ceil(pind() / 2.0);
    strip_.clear();
    for (const Vec2 place : places()) {
        const std::size_t pair = strip_.size() / 2;
        const std::size_t edge = strip_.size() % 2;
        strip_.emplace_back(place, Vec2(double(pair) / pairs, edge));
    }
}

void g3_transform_strip::add_point() {
    auto& point = world().create<g3_point>(runtime().input.pointer(), depth - 1);
    // Taken before the point joins the list, so numbering starts at 0 and an even number means the
    // top edge.
    point.ind = pind();
    points.emplace_back(point);
    user_event(rebuild);
}

void g3_transform_strip::remove_point() {
    if (points.empty()) return;
    points.back().destroy();
    points.pop_back();
    user_event(rebuild);
}

void g3_transform_strip::key_pressed(Key key) {
    if (!on_windows()) return;
    switch (key) {
    case Key::keypad_plus: return add_point();
    case Key::keypad_minus: return remove_point();
    case Key::keypad_times:
        cp = !cp;
        for (g3_point& point : world().all<g3_point>()) point.cp = cp;
        break;
    case Key::keypad_dot:
        vis = !vis;
        for (g3_point& point : world().all<g3_point>()) point.visible = vis;
        break;
    default: break;
    }
}

void g3_transform_strip::draw(Canvas& canvas) {
    // Drawn even when vis is off, so the result can be seen without its points and lines.
    if (!strip_.empty()) canvas.strip(strip_, sprite().texture());
    if (!vis) return;
    const std::vector<Vec2> corners = places();
    for (std::size_t i = 1; i < corners.size(); ++i)
        canvas.line(corners[i - 1], corners[i], {black});
}

void g3_pointer_dev::on_create() {
    set_sprite(builtin_sprite("g3_pointer_dev"));
    depth = aid_depth;
}

void g3_pointer_dev::press() {
    if (!md) grab();
}

void g3_pointer_dev::key_pressed(Key key) {
    if (!on_windows()) return;
    if (key == Key::del) return destroy();
    const g3_machine* vehicle = world().first<g3_machine>();
    if (key != Key::space || !vehicle) return;
    dlog("    case " + vehicle->sprite().name() + ":", "        tx=" + to_text(x) + ";",
         "        ty=" + to_text(y) + ";", "    break;");
}

}  // namespace orbit
