/*
 * Advances a 64-bit state by a multiply and add, and scrambles the old state into 32 output bits.
 * Both range functions draw through next(), so each call moves the one shared sequence on.
 */
#include "platform/core/Random.h"

namespace platform {

void Random::reseed(std::uint64_t seed) {
    state_ = 0;
    inc_ = (seed << 1u) | 1u;
    next();
    state_ += 0x853c49e6748fea9bULL ^ seed;
    next();
}

std::uint32_t Random::next() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask keeps the left shift at 0 when rot is 0; a shift by 32 would be undefined.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::range(int a, int b) {
    if (b <= a) return a;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    // Rejection keeps every value equally likely.
    const std::uint32_t limit = static_cast<std::uint32_t>(-span) % span;
    // For a span of 10 the limit is 6, so raw values 0 to 5 are drawn again.
    std::uint32_t r;
    do
        r = next();
    while (r < limit);
    return static_cast<int>(static_cast<std::int64_t>(a) + r % span);
}

float Random::range(float a, float b) {
    // 24 random bits over 2^24 - 1 steps reach both ends exactly.
    const float t = static_cast<float>(next() >> 8) / 16777215.0f;
    return a + (b - a) * t;
}

}  // namespace platform
