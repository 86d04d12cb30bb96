#pragma once
// Easing curves: how a tween's progress follows its normalised time.

namespace platform {

enum class Ease {
    Linear,
    OutQuad,    ///< fast start, gentle stop; the default of every tween
    InQuart,    ///< t^4: slow start, sharp finish (the caught camera swing)
    OutBack,    ///< overshoots the end by about 10 % and settles back (pop-in banners)
    InOutSine,  ///< gentle at both ends
};

/// Progress at normalised time t in [0, 1]; 0 at t = 0 and 1 at t = 1 for every ease.
/// OutBack goes above 1 on the way.
float easeProgress(Ease ease, float t);

}  // namespace platform
