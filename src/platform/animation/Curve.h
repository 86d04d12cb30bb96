#pragma once
// A curve of one value over a clip's normalised time: keys joined by straight or smooth
// (ease in and out) segments. Before the first key and after the last the curve holds.

#include <initializer_list>
#include <vector>

namespace platform {

struct CurveKey {
    float time;   ///< normalised clip time [Limit: 0 to 1, ascending]
    float value;  ///< units of the channel: local units for offsets, degrees for angles
};

class Curve {
public:
    enum class Shape {
        Linear,  ///< constant speed between keys
        Smooth,  ///< slows into and out of every key, like a swing: no jolts on loops
    };

    Curve() = default;
    Curve(std::initializer_list<CurveKey> keys, Shape shape = Shape::Smooth);
    static Curve constant(float value) { return Curve({{0.0f, value}}); }

    float evaluate(float t) const;
    const std::vector<CurveKey>& keys() const { return keys_; }
    Shape shape() const { return shape_; }
    /// The same curve with every value multiplied by `factor`.
    Curve scaled(float factor) const;

    struct Crossing {
        float time;   ///< normalised time at which the curve passes the value
        bool rising;  ///< passes it going up
    };
    /// Where the curve passes `value`, in time order. A key lying exactly on the value counts
    /// once, on the segment that arrives at it.
    std::vector<Crossing> crossings(float value) const;

private:
    std::vector<CurveKey> keys_;
    Shape shape_ = Shape::Smooth;
};

}  // namespace platform
