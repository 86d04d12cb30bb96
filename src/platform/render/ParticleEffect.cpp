/*
 * Simulates one effect's particles on the CPU and registers the effect with the Renderer while it
 * is enabled. play() rewinds the emission cycle; update() then moves the living particles before
 * it emits new ones, so a new particle first moves in the next update. Emission goes through
 * emit() to spawn(), which draws its randomness from the effect's own generator.
 */
#include "platform/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Game.h"
#include "platform/render/Renderer.h"

namespace platform {

void ParticleEffect::play() {
    playing_ = true;
    finishing_ = false;
    cycleTime_ = 0;
    rateCarry_ = 0;
    nextBurst_ = 0;
    // update() walks the bursts with a single index, so they must be in time order. Particles
    // still alive from an earlier play are kept.
    std::sort(bursts.begin(), bursts.end(), [](const Burst& a, const Burst& b) { return a.time < b.time; });
}

void ParticleEffect::play(Color color) {
    startColor = color;
    play();
}

void ParticleEffect::stop(bool clear) {
    playing_ = false;
    // Without clear, the living particles stay and update() goes on ageing them until they expire.
    finishing_ = !clear;
    if (clear) particles_.clear();
}

void ParticleEffect::emit(int count) {
    // Particles over maxParticles are dropped, not held back for later.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i)
        spawn();
}

void ParticleEffect::onEnable() {
    // The low bit is forced on because xorshift never leaves a state of zero. A seed already there
    // is kept, so enabling again continues the sequence.
    if (rng_ == 0) rng_ = static_cast<std::uint32_t>(sequenceNumber() * 2654435761u) | 1u;
    game().slot<Renderer>().add(*this);
    if (playOnEnable) play();
}

void ParticleEffect::onDisable() {
    game().slot<Renderer>().remove(*this);
    particles_.clear();
    playing_ = finishing_ = false;
}

void ParticleEffect::update() {
    const float dt = game().time().deltaTime;
    if (dt <= 0) return;

    // Age and move what is alive.
    const float damping = drag > 0 ? std::exp(-drag * dt) : 1.0f;
    for (Particle& p : particles_) {
        p.age += dt;
        // The exponential makes damping independent of the frame rate: two steps of dt / 2
        // multiply to the same factor as one of dt.
        p.velocity = (p.velocity + gravity * dt) * damping;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!playing_) return;
    // Emit for this slice of the cycle: the steady rate, then every burst whose time came.
    const float from = cycleTime_;
    cycleTime_ += dt;
    // Only time inside the duration counts: at 100 per second, a step of 0.1 from 0.95 in a cycle
    // of 1 adds 5, not 10. The fraction left over is carried, so low rates still emit.
    rateCarry_ += rateOverTime * std::min(dt, std::max(0.0f, duration - from));
    const int steady = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(steady);
    emit(steady);
    while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= cycleTime_ && bursts[nextBurst_].time <= duration)
        emit(bursts[nextBurst_++].count);

    if (cycleTime_ >= duration) {
        if (looping) {
            // The overshoot is kept as the new cycle's start, and bursts it has already passed
            // fire at once.
            cycleTime_ -= duration;
            nextBurst_ = 0;
            while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= cycleTime_)
                emit(bursts[nextBurst_++].count);
        } else {
            playing_ = false;
            finishing_ = true;
        }
    }
}

float ParticleEffect::random01() {
    // xorshift32: the effect's own sequence, independent of the game's generator.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleEffect::spawn() {
    const Transform& t = transform();
    // A direction inside the spread cone around +y, and a start point inside the shape sphere.
    const float cosMax = std::cos(math::radians(std::clamp(spreadAngle, 0.0f, 180.0f)));
    // An even spread in the cosine, not the angle, keeps directions from crowding round the axis.
    const float cz = 1.0f - random01() * (1.0f - cosMax);
    const float sz = std::sqrt(std::max(0.0f, 1.0f - cz * cz));
    const float phi = random01() * 6.2831853f;
    const Vec3 dir = t.rotation() * Vec3{sz * std::cos(phi), cz, sz * std::sin(phi)};
    Vec3 offset{random01() * 2 - 1, random01() * 2 - 1, random01() * 2 - 1};
    // The cube root evens out the radius by volume: 0.125 gives half the radius, which holds an
    // eighth of the sphere.
    offset = math::normalize(offset) * (shapeRadius * std::cbrt(random01()));
    Particle p;
    p.position = t.position() + offset;
    p.velocity = dir * range(startSpeed);
    p.age = 0;
    // The floor keeps the division by lifetime in ParticleBatch::add away from zero.
    p.lifetime = std::max(0.01f, range(startLifetime));
    p.size = range(startSize);
    p.color = startColor;
    particles_.push_back(p);
}

}  // namespace platform
