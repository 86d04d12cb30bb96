#pragma once
// The game's one seeded random generator (PCG32). Its sequence depends only on the seed,
// never on the standard library's distributions, so replays and simulations agree everywhere.

#include <cstdint>

namespace platform {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);

    /// A uniform integer in [a, b); returns a when b <= a.
    int range(int a, int b);
    /// A uniform float in [a, b], both ends included.
    float range(float a, float b);
    /// A uniform float in [0, 1].
    float value() { return range(0.0f, 1.0f); }
    /// The raw 32-bit output.
    std::uint32_t next();

private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 0;
};

}  // namespace platform
