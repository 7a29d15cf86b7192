/*
 * Simulates two kinds of moving sprites: particles, which vary at random and die of age, and
 * liquid drops, which only fall and stay until erased. Both move once per step and are drawn from
 * the state that it left.
 */
#include "engine/particles.h"

namespace engine {
namespace {

constexpr int wiggle_period = 16;

/// A triangle wave between -1 and 1.
double wiggle(int phase) {
    // Phase 0 gives 1, 4 gives 0, 8 gives -1 and 12 gives 0 again.
    return std::abs(phase % wiggle_period * 4.0 / wiggle_period - 2) - 1;
}

}  // namespace

void ParticleSystem::burst(const ParticleType& type, Vec2 from, Vec2 to, int count) {
    for (int i = 0; i < count; ++i) {
        // The braces fix the order of the random draws, so reordering the fields changes what a
        // seed produces. The random phase keeps particles from swinging in unison.
        particles_.push_back({type, glm::mix(from, to, random_.real(0, 1)),
                              random_.real(type.min_speed, type.max_speed),
                              random_.real(type.min_direction, type.max_direction),
                              random_.whole(type.min_life, type.max_life),
                              random_.whole(0, wiggle_period - 1)});
    }
}

void ParticleSystem::step() {
    for (Particle& particle : particles_) {
        --particle.life;
        ++particle.phase;
        particle.speed = std::max(0.0, particle.speed + particle.type.speed_change);
        particle.direction += particle.type.direction_change;
        // The wiggle is added for this move only and never stored in the speed, so a slow particle
        // may briefly go backwards.
        particle.position +=
            polar(particle.speed + wiggle(particle.phase) * particle.type.speed_wiggle,
                  particle.direction);
    }
    std::erase_if(particles_, [](const Particle& particle) { return particle.life <= 0; });
}

void ParticleSystem::draw(Canvas& canvas) {
    for (const Particle& particle : particles_) {
        const double size = particle.type.size + wiggle(particle.phase) * particle.type.size_wiggle;
        // A size_wiggle above the size can bring this to 0 or less, and the particle is skipped
        // for that frame.
        if (size > 0) particle.type.sprite.draw(canvas, Look{particle.position, Vec2(size)});
    }
}

void Liquid::add(const Drop& drop) {
    if (drops_.size() < capacity_) drops_.push_back(drop);
}

void Liquid::erase(const Box& region) {
    std::erase_if(drops_, [&](const Drop& drop) { return region.contains(drop.position); });
}

void Liquid::step() {
    // Gravity goes into the velocity first, then the new velocity into the position: from rest
    // with gravity 1, three steps move 1 + 2 + 3 = 6.
    for (Drop& drop : drops_) drop.position += drop.velocity += gravity_;
}

void Liquid::draw(Canvas& canvas, Sprite sprite, Look look) const {
    // Kept apart because look.alpha is overwritten for each drop; otherwise the fading would pile
    // up.
    const double alpha = look.alpha;
    for (const Drop& drop : drops_) {
        look.position = drop.position;
        look.alpha = alpha * drop.alpha;
        sprite.draw(canvas, look);
    }
}

}  // namespace engine
