#pragma once

#include <vector>

#include "engine/instance.h"
#include "engine/random.h"

namespace engine {

/// How one kind of short-lived particle looks and flies; changes are per frame. A wiggle swings
/// its value that far to either side.
struct ParticleType {
    Sprite sprite;
    double size = 1;
    double size_wiggle = 0;
    double min_speed = 0, max_speed = 0, speed_change = 0, speed_wiggle = 0;
    /// In degrees, counterclockwise from the right.
    double min_direction = 0, max_direction = 0, direction_change = 0;
    int min_life = 1, max_life = 1;
};

/// Moves and draws the particles that were burst into it, at its depth.
class ParticleSystem : public Instance {
public:
    explicit ParticleSystem(Random& random) : random_(random) {}

    /// Emits particles spread evenly along a line.
    void burst(const ParticleType& type, Vec2 from, Vec2 to, int count);
    [[nodiscard]] std::size_t count() const { return particles_.size(); }

    void step() override;
    void draw(Canvas& canvas) override;

private:
    struct Particle {
        ParticleType type;
        Vec2 position;
        double speed;
        double direction;
        int life;
        int phase;
    };

    Random& random_;
    std::vector<Particle> particles_;
};

/// Drops of a liquid so thin that they neither push nor slow each other. They last until they are
/// erased.
class Liquid {
public:
    struct Drop {
        Vec2 position;
        /// In units a frame.
        Vec2 velocity = {};
        double alpha = 1;
    };

    explicit Liquid(std::size_t capacity, Vec2 gravity = {})
        : capacity_(capacity), gravity_(gravity) {}

    /// A drop beyond the capacity is not made.
    void add(const Drop& drop);
    void erase(const Box& region);
    void step();
    /// Draws the sprite on every drop; the look's position is ignored.
    void draw(Canvas& canvas, Sprite sprite, Look look) const;

    [[nodiscard]] const std::vector<Drop>& drops() const { return drops_; }

private:
    std::size_t capacity_;
    Vec2 gravity_;
    std::vector<Drop> drops_;
};

}  // namespace engine
