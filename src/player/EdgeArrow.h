#pragma once
// One arrow of the off-screen indicator: a UI element that OffScreenIndicator places on the
// frame near the screen edge and turns towards its target. All arrows share one size, read
// from the match manager's distancePlayerWithGrubble.

#include "platform/core/Game.h"

class EdgeArrow : public platform::Behaviour<EdgeArrow> {
public:
    static constexpr const char* kClassName = "EdgeArrow";

    float maxDistance = 10;  ///< the distance that gives scale 1 [world units] [Limit: > 0]
    float minScale = 0.6f;   ///< smallest size
    float maxScale = 1.2f;   ///< largest size
    float scale = 0;         ///< the size last given

    void onCreate() override;

    /// Whether the arrow is shown (it and every parent active).
    bool shown() const { return object().activeInHierarchy(); }
    void show(bool value);
    /// Sizes the arrow from distancePlayerWithGrubble / maxDistance, within [minScale, maxScale].
    void autoScale();
};
