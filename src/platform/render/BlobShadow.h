#pragma once
// A soft dark disc on the ground under a character, in place of real shadows: cheap, always
// readable, and it shows where a jumping or falling character will land.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class BlobShadow : public Behaviour<BlobShadow> {
public:
    static constexpr const char* kClassName = "BlobShadow";

    float radius = 0.55f;       ///< world units [Limit: > 0]
    float opacity = 0.35f;      ///< darkness at the centre, in [0, 1]
    float groundY = 0.0f;       ///< world height of the ground the disc lies on
    bool followGround = false;  ///< false: the disc lies at groundY; true: at the object's own height + lift
    float lift = 0.01f;         ///< world units above the ground, against z-fighting
    int sortingOrder = -100;    ///< blended pass order; below the cones (1) by default

    /// Where the disc's centre is drawn this frame.
    Vec3 discCenter() const;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace platform
