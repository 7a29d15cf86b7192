/*
 * Moves an instance along its path, runs its animation, tests its shape and ends it. Costume and
 * frame together make the pose that drawing and a skeleton's bounds read, so a change of sprite or
 * animation sets both. The two private per-frame steps raise their event last, so that a handler
 * can start a new path or animation without having it overwritten.
 */
#include "engine/instance.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/world.h"

namespace engine {

Path::Path(std::vector<Vec2> points, double speed, AtEnd at_end)
    : points_(std::move(points)), speed_(speed), at_end_(at_end) {
    for (std::size_t i = 1; i < points_.size(); ++i) {
        length_ += glm::distance(points_[i - 1], points_[i]);
    }
}

bool Path::advance() {
    covered_ += speed_;
    return at_least(covered_, length_);
}

// Takes each finished leg off the distance covered. With points (0,0), (10,0), (10,5) and speed 4,
// three frames cover 12: the first leg takes 10, and the remaining 2 give (10,2). A fourth frame
// covers 16 of 15, so the loop runs out and the last point is returned.
Vec2 Path::position() const {
    double left = covered_;
    for (std::size_t i = 1; i < points_.size(); ++i) {
        const double leg = glm::distance(points_[i - 1], points_[i]);
        if (!at_least(left, leg))
            return points_[i - 1] + (points_[i] - points_[i - 1]) * (left / leg);
        left -= leg;
    }
    return points_.back();
}

void Path::turn_round() {
    std::reverse(points_.begin(), points_.end());
    // The length is the same backwards and stays; any overshoot is dropped.
    covered_ = 0;
}

void Instance::set_sprite(Sprite sprite) {
    if (sprite == sprite_) return;
    sprite_ = sprite;
    costume = {};
    frame = 0;
}

void Instance::set_animation(const std::string& name) {
    costume.animation = name;
    costume.interrupted.reset();
    frame = 0;
    if (sprite_ && !(sprite_.skeleton() && sprite_.skeleton()->find(name))) {
        world_->report("unknown animation: " + name + " in " + sprite_.name());
    }
}

void Instance::glide_to_animation(const std::string& name) {
    // Taken first, since set_animation clears both the frame and any earlier interruption.
    Interruption interrupted{costume.animation, frame};
    set_animation(name);
    costume.interrupted = std::move(interrupted);
}

std::string_view Instance::animation() const {
    const Skeleton* skeleton = sprite_.skeleton();
    const auto* playing = skeleton ? skeleton->find(costume.animation) : nullptr;
    return playing ? playing->name : costume.animation;
}

double Instance::animation_length() const {
    const Skeleton* skeleton = sprite_.skeleton();
    if (const auto* playing = skeleton ? skeleton->find(costume.animation) : nullptr) {
        return playing->length;
    }
    // A name that is not found counts as one frame, so animation_end still comes; 0 stops
    // advance_animation.
    return sprite_ && !costume.animation.empty() ? 1 : 0;
}

std::optional<Box> Instance::box() const {
    const Sprite shape = mask ? mask : sprite_;
    if (!shape) return std::nullopt;
    if (shape.skeleton()) return shape.skeleton()->bounds(costume, frame, look().transform());
    return look().transform()(shape.bounds());
}

// A skeleton is tested by its box alone, a picture by taking the point back into the sprite's own
// space. A scale of 0 has no inverse and covers nothing.
bool Instance::covers(Vec2 point) const {
    const Sprite shape = mask ? mask : sprite_;
    if (shape.skeleton()) return box()->contains(point);
    const Transform place = look().transform();
    return place.determinant() != 0 && shape.covers(place.inverse()(point));
}

void Instance::follow(std::vector<Vec2> points, double speed, Path::AtEnd at_end) {
    // Throws on an empty list before the old path is touched, and must read the point before the
    // list is moved away.
    set_position(points.at(0));
    path_.emplace(std::move(points), speed, at_end);
}

void Instance::draw_self(Canvas& canvas) const {
    if (const Skeleton* skeleton = sprite_.skeleton()) {
        skeleton->draw(canvas, costume, frame, look());
    } else {
        sprite_.draw(canvas, look(), frame);
    }
}

void Instance::destroy() {
    if (!alive_) return;
    // Cleared before the event, so a second destroy from inside on_destroy returns at once.
    alive_ = false;
    on_destroy();
}

std::string Instance::object_name() const {
    const std::unique_ptr<char, void (*)(void*)> full(
        abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, nullptr), std::free);
    const std::string name = full.get();
    // "engine::Layer" gives "Layer"; without a colon, npos + 1 wraps to 0 and the whole name
    // stays.
    return name.substr(name.rfind(':') + 1);
}

void Instance::move_along_path() {
    if (!path_) return;
    const bool arrived = path_->advance();
    set_position(path_->position());
    if (!arrived) return;
    if (path_->at_end() == Path::AtEnd::reverse) {
        path_->turn_round();
    } else {
        path_.reset();
    }
    path_end();
}

void Instance::advance_animation() {
    const double length = animation_length();
    if (length == 0 || animation_speed == 0) return;
    frame += animation_speed;
    if (!at_least(frame, length)) return;
    // Keeps the overshoot: at length 10 and speed 3 the frame goes 9, 12, and so 2.
    frame = std::max(0.0, frame - length);
    costume.interrupted.reset();
    animation_end();
}

}  // namespace engine
