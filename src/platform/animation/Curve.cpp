/*
 * Evaluates keyed curves and finds where they pass a value; the search inverts the easing that
 * evaluation applies, so both must keep the same segment shape.
 */
#include "platform/animation/Curve.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

float shaped(Curve::Shape shape, float u) { return shape == Curve::Shape::Smooth ? u * u * (3.0f - 2.0f * u) : u; }

// The u in [0, 1] at which the shaped segment reaches fraction s of its rise.
float unshaped(Curve::Shape shape, float s) {
    if (shape == Curve::Shape::Linear) return s;
    // Closed-form inverse of u * u * (3 - 2u): s = 0.25 gives asin(0.5) = 30 degrees, a third of
    // that is 10, and 0.5 - sin(10 degrees) = 0.326.
    return 0.5f - std::sin(std::asin(std::clamp(1.0f - 2.0f * s, -1.0f, 1.0f)) / 3.0f);
}

}  // namespace

Curve::Curve(std::initializer_list<CurveKey> keys, Shape shape) : keys_(keys), shape_(shape) {
    // Stable, so two keys at one time keep their given order and form a step: evaluate() gives the
    // first one's value at that time and the second's just after.
    std::stable_sort(keys_.begin(), keys_.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

float Curve::evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    if (t <= keys_.front().time) return keys_.front().value;
    for (std::size_t i = 1; i < keys_.size(); ++i) {
        const CurveKey& b = keys_[i];
        if (t > b.time) continue;
        const CurveKey& a = keys_[i - 1];
        const float span = b.time - a.time;
        const float u = span > 0 ? (t - a.time) / span : 1.0f;
        return a.value + (b.value - a.value) * shaped(shape_, u);
    }
    return keys_.back().value;
}

Curve Curve::scaled(float factor) const {
    Curve c = *this;
    for (auto& k : c.keys_)
        k.value *= factor;
    return c;
}

std::vector<Curve::Crossing> Curve::crossings(float value) const {
    std::vector<Crossing> out;
    for (std::size_t i = 1; i < keys_.size(); ++i) {
        const CurveKey& a = keys_[i - 1];
        const CurveKey& b = keys_[i];
        // Strict on the starting side, so a flat segment never matches and the division below
        // never meets zero.
        const bool rising = a.value < value && value <= b.value;
        const bool falling = a.value > value && value >= b.value;
        if (!rising && !falling) continue;
        const float s = (value - a.value) / (b.value - a.value);
        out.push_back({a.time + (b.time - a.time) * unshaped(shape_, s), rising});
    }
    return out;
}

}  // namespace platform
