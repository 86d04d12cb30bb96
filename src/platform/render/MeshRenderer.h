#pragma once
// Draws a mesh with a material at its object's transform. The renderer draws every enabled
// MeshRenderer on an object active in the hierarchy: opaque materials first, then blended
// ones (see Renderer). Copies made from a template share the mesh and the material.

#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace platform {

class MeshRenderer : public Behaviour<MeshRenderer> {
public:
    static constexpr const char* kClassName = "MeshRenderer";

    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat)
        : mesh(std::move(m)), material(std::move(mat)) {}

    std::shared_ptr<Mesh> mesh;          ///< shared mesh; nullptr draws nothing
    std::shared_ptr<Material> material;  ///< shared material; nullptr draws nothing
    bool castShadows = true;             ///< kept for the game's settings; characters cast blob shadows instead
    bool receiveShadows = true;          ///< kept for the game's settings
    int sortingOrder = 0;                ///< blended pass only: lower orders draw first, underneath

    void onEnable() override;
    void onDisable() override;
};

}  // namespace platform
