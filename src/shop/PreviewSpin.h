#pragma once
// Turns a shop preview model slowly about its vertical axis, so every side of a skin shows.

#include "platform/core/Game.h"

class PreviewSpin : public platform::Behaviour<PreviewSpin> {
public:
    static constexpr const char* kClassName = "PreviewSpin";

    float yaw = 180;   ///< current turn [degrees]; 180 faces a camera that looks along +z
    float speed = 40;  ///< [degrees per second, game time]

    void update();
};
