#pragma once
// One hider skin: the body model and material every hider wears, the material of the
// player's first-person hands, the shop tile's icon and the price in gold.

#include <memory>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/ui/Sprite.h"

struct HiderSkin {
    std::shared_ptr<platform::Mesh> bodyMesh;
    std::shared_ptr<platform::Material> bodyMaterial;
    std::shared_ptr<platform::Material> handMaterial;
    platform::Sprite iconSprite;
    int price = 0;  ///< gold
};
