#include "platform/tween/Ease.h"

#include <cmath>

namespace platform {

float easeProgress(Ease ease, float t) {
    // Exact ends, so every tween lands on its end value.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutBack: {
            // The classic back curve: its overshoot constant gives a peak of about 1.1.
            constexpr float c1 = 1.70158f;
            constexpr float c3 = c1 + 1.0f;
            const float u = t - 1.0f;
            return 1.0f + c3 * u * u * u + c1 * u * u;
        }
        case Ease::InOutSine: return 0.5f - 0.5f * std::cos(t * 3.14159265f);
    }
    return t;
}

}  // namespace platform
