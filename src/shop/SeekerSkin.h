#pragma once
// One seeker skin: the blue seeker's body material, also worn by the player's seeker hands.

#include <memory>

#include "platform/render/Material.h"
#include "platform/ui/Sprite.h"

struct SeekerSkin {
    std::shared_ptr<platform::Material> bodyMaterial;
    platform::Sprite iconSprite;
    int price = 0;  ///< gold
};
