#pragma once

#include <vector>

#include "frame/dragging.h"

// Aids for laying out the fuel station in a desktop run. They take no part in the game.
namespace orbit {

/// A numbered point of the strip editor, which can be dragged.
class g3_point : public Draggable {
public:
    int ind = 0;
    /// Its label is hidden.
    bool cp = false;

    void on_create() override;
    void global_release() override;
    void draw(Canvas& canvas) override;
};

/// Shapes a textured strip through points: even ones are its top edge, odd ones its bottom edge.
/// On the keypad, + adds a point at the mouse, - removes the last, * hides the labels and . hides
/// the points and their guide lines.
class g3_transform_strip : public Instance {
public:
    enum UserEvent { rebuild = 0 };

    std::vector<Ref<g3_point>> points;
    /// The points and guide lines are shown; the labels are hidden.
    bool vis = true;
    bool cp = false;

    void on_create() override;
    void user_event(int) override;
    void key_pressed(Key key) override;
    void draw(Canvas& canvas) override;

    [[nodiscard]] int pind() const { return static_cast<int>(points.size()); }
    [[nodiscard]] const std::vector<engine::Vertex>& strip() const { return strip_; }

private:
    void add_point();
    void remove_point();
    [[nodiscard]] std::vector<Vec2> places() const;

    std::vector<engine::Vertex> strip_;
};

/// A marker to drag onto a vehicle's filler. Space logs its place; Delete removes it.
class g3_pointer_dev : public Draggable {
public:
    void on_create() override;
    void press() override;
    void key_pressed(Key key) override;
};

}  // namespace orbit
