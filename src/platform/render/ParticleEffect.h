#pragma once
// A small particle system simulated on the CPU in world space and drawn as soft round
// billboards: the run dust, the gold and rescue sparkles, the footprints. Particles use a
// generator of their own, so effects never move the game's random sequence.

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class ParticleEffect : public Behaviour<ParticleEffect> {
public:
    static constexpr const char* kClassName = "ParticleEffect";

    struct Burst {
        float time = 0;  ///< seconds after play()
        int count = 10;
    };
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age;       ///< seconds
        float lifetime;  ///< seconds
        float size;      ///< world units (diameter)
        Color color;
    };

    // ---- emission ----
    float duration = 1.0f;  ///< seconds of one cycle
    bool looping = false;
    bool playOnEnable = false;
    float rateOverTime = 0;     ///< particles per second while playing
    std::vector<Burst> bursts;  ///< counts emitted at times of each cycle
    int maxParticles = 256;
    float shapeRadius = 0.1f;   ///< particles start within this sphere [world units]
    float spreadAngle = 30.0f;  ///< degrees around the object's +y that particles leave along
    // ---- each particle ----
    Vec2 startLifetime{0.5f, 1.0f};  ///< seconds, uniform in [x, y]
    Vec2 startSpeed{1.0f, 2.0f};     ///< world units per second
    Vec2 startSize{0.1f, 0.2f};      ///< world units
    Color startColor{1, 1, 1, 1};
    float endSizeScale = 1.0f;  ///< size at the end of life, relative to the start
    float endAlpha = 0.0f;      ///< alpha at the end of life, relative to the start
    Vec3 gravity{0, -3.0f, 0};  ///< world units per second squared
    float drag = 0.0f;          ///< 1 / seconds
    bool additive = false;      ///< glowing sparkles add light instead of blending
    int sortingOrder = 0;

    /// Starts a cycle from the beginning (live particles stay).
    void play();
    /// Starts a cycle with this start colour (the footprints take their puddle's colour).
    void play(Color color);
    /// Stops emitting; live particles finish their lives unless `clear`.
    void stop(bool clear = false);
    /// True from play() until stop(), or until a non-looping cycle has ended and its last
    /// particle died.
    bool isPlaying() const { return playing_ || (finishing_ && !particles_.empty()); }
    bool isEmitting() const { return playing_; }
    /// Emits `count` particles now, playing or not.
    void emit(int count);
    const std::vector<Particle>& particles() const { return particles_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    void onEnable() override;
    void onDisable() override;
    void update();

private:
    float random01();
    float range(Vec2 r) { return r.x + (r.y - r.x) * random01(); }
    void spawn();

    std::vector<Particle> particles_;
    float cycleTime_ = 0;
    float rateCarry_ = 0;
    std::size_t nextBurst_ = 0;
    bool playing_ = false;
    bool finishing_ = false;
    std::uint32_t rng_ = 0;
};

}  // namespace platform
