/*
 * Places objects by setting local values after createObject has parented them, so positions and
 * angles are read in the parent's space; shape builds on child and returns the renderer it adds to
 * the placed object.
 */
#include "app/prefabs/PrefabShapes.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace app::prefabs {

platform::SceneObject& child(platform::Game& game, platform::SceneObject& parent, const char* name, platform::Vec3 at) {
    platform::SceneObject& o = game.createObject(name, &parent);
    o.transform().setLocalPosition(at);
    return o;
}

platform::MeshRenderer& shape(platform::Game& game, platform::SceneObject& parent, const char* name,
                              std::shared_ptr<platform::Mesh> mesh, std::shared_ptr<platform::Material> material,
                              platform::Vec3 at, platform::Vec3 eulerDegrees) {
    platform::SceneObject& o = child(game, parent, name, at);
    o.transform().setLocalEulerAngles(eulerDegrees);
    // Both pointers came in by value, so they can be moved on to the renderer.
    return o.addComponent<platform::MeshRenderer>(std::move(mesh), std::move(material));
}

}  // namespace app::prefabs
