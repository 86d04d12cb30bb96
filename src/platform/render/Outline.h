#pragma once
// An outline around a character model: every opaque MeshRenderer of this object and its
// children gets a rim of `color`, `width` pixels wide (scaled with the display's DPI). The
// game switches outlines on and off by enabling and disabling this component.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class Outline : public Behaviour<Outline> {
public:
    static constexpr const char* kClassName = "Outline";

    Color color{0.08f, 0.08f, 0.12f, 1.0f};
    float width = 3.0f;  ///< pixels at a DPI scale of 1 [Limit: >= 0]

    void onEnable() override;
    void onDisable() override;
};

}  // namespace platform
