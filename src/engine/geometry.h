#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <numbers>

namespace engine {

inline constexpr int frames_a_second = 30;

/// A duration in frames.
constexpr double seconds(double duration) {
    return duration * frames_a_second;
}

/// A point or offset in room units; y points down.
using Vec2 = glm::dvec2;

/// Values that are reached by repeated steps compare with this tolerance.
inline constexpr double tolerance = 1e-5;
constexpr bool at_least(double value, double bound) {
    return value > bound - tolerance;
}
constexpr bool at_most(double value, double bound) {
    return value < bound + tolerance;
}
constexpr bool equal(double a, double b) {
    return at_least(a, b) && at_most(a, b);
}
constexpr bool equal(Vec2 a, Vec2 b) {
    return equal(a.x, b.x) && equal(a.y, b.y);
}

constexpr double sign(double value) {
    return (value > 0) - (value < 0);
}

constexpr double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

/// The offset of that length in a direction given in degrees, counterclockwise from the right.
inline Vec2 polar(double length, double direction) {
    return length * Vec2(std::cos(radians(direction)), -std::sin(radians(direction)));
}

struct Box {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    static constexpr Box sized(Vec2 corner, Vec2 size) {
        return {corner.x, corner.y, corner.x + size.x, corner.y + size.y};
    }
    static constexpr Box around(Vec2 centre, Vec2 size) { return sized(centre - size / 2.0, size); }

    [[nodiscard]] constexpr double width() const { return right - left; }
    [[nodiscard]] constexpr double height() const { return bottom - top; }
    [[nodiscard]] constexpr Vec2 corner() const { return {left, top}; }
    [[nodiscard]] constexpr Vec2 size() const { return {width(), height()}; }
    [[nodiscard]] constexpr Vec2 centre() const { return corner() + size() / 2.0; }
    [[nodiscard]] constexpr bool empty() const { return right <= left || bottom <= top; }
    [[nodiscard]] constexpr bool contains(Vec2 point) const {
        return point.x >= left && point.x <= right && point.y >= top && point.y <= bottom;
    }
    [[nodiscard]] constexpr Box moved(Vec2 by) const { return sized(corner() + by, size()); }
    [[nodiscard]] constexpr Box overlap(const Box& other) const {
        return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                std::min(bottom, other.bottom)};
    }
    /// The smallest box around both; an empty box adds nothing.
    [[nodiscard]] constexpr Box joined(const Box& other) const {
        if (empty() || other.empty()) return empty() ? other : *this;
        return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom)};
    }
};

/// An affine map in SVG's order: (x, y) becomes (a x + c y + e, b x + d y + f).
struct Transform {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    /// Scales, then turns counterclockwise, then moves.
    static Transform of(Vec2 position, Vec2 scale = {1, 1}, double angle = 0) {
        const Vec2 turn = angle == 0 ? Vec2(1, 0) : polar(1, angle);
        return {turn.x * scale.x, turn.y * scale.x, -turn.y * scale.y,
                turn.x * scale.y, position.x,       position.y};
    }
    /// Maps the unit square onto a box.
    static Transform onto(const Box& box) { return of(box.corner(), box.size()); }

    Vec2 operator()(Vec2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    /// The box around the mapped box.
    Box operator()(const Box& box) const {
        const Vec2 size(std::abs(a) * box.width() + std::abs(c) * box.height(),
                        std::abs(b) * box.width() + std::abs(d) * box.height());
        return Box::around((*this)(box.centre()), size);
    }
    /// The map that applies `inner` first.
    Transform operator*(const Transform& inner) const {
        const Vec2 offset = (*this)(Vec2(inner.e, inner.f));
        return {a * inner.a + c * inner.b,
                b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,
                b * inner.c + d * inner.d,
                offset.x,
                offset.y};
    }
    [[nodiscard]] double determinant() const { return a * d - b * c; }
    /// The determinant must not be 0.
    [[nodiscard]] Transform inverse() const {
        const double k = 1 / determinant();
        return {d * k, -b * k, -c * k, a * k, (c * f - d * e) * k, (b * e - a * f) * k};
    }
};

/// Red, green and blue from 0 to 1.
struct Colour {
    double r = 1, g = 1, b = 1;

    static constexpr Colour hex(std::uint32_t rgb) {
        return {(rgb >> 16 & 255) / 255.0, (rgb >> 8 & 255) / 255.0, (rgb & 255) / 255.0};
    }
    constexpr Colour operator*(const Colour& other) const {
        return {r * other.r, g * other.g, b * other.b};
    }
    bool operator==(const Colour&) const = default;
};

inline constexpr Colour white = Colour::hex(0xFFFFFF);
inline constexpr Colour black = Colour::hex(0x000000);

}  // namespace engine
