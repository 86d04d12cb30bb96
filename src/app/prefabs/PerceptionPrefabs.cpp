#include "app/prefabs/PerceptionPrefabs.h"

#include "characters/Character.h"
#include "perception/HiderLookout.h"
#include "perception/PursuitCone.h"
#include "perception/VisionCone.h"
#include "platform/physics/CollisionLayers.h"

namespace app::prefabs {

using platform::layerBit;
namespace layers = platform::layers;

namespace {
// Walls and crates block sight.
constexpr platform::LayerMask kSightObstacles = layerBit(layers::SightObstacle);
// A capture cone looks at every hider, caged ones included, so a caged hider in sight is
// marked and cannot be freed under the seeker's eyes.
constexpr platform::LayerMask kHiders =
    layerBit(layers::Player) | layerBit(layers::FreeHider) | layerBit(layers::CaughtHider);
}  // namespace

void equipSeeker(platform::SceneObject& seekerTemplate, bool blue, const SeekerCones& cones) {
    auto* seeker = seekerTemplate.getComponent<Character>();
    platform::SceneObject& holder = *seeker->fieldOfViewGrubble;
    auto& cone = holder.addComponent<VisionCone>();
    cone.vision_range = cones.visionRange;
    cone.vision_angle = cones.visionAngle;
    cone.obstacle_mask = kSightObstacles;
    cone.visionMask = kHiders;
    cone.cone_material = VisionCone::MakeConeMaterial(blue ? kBlueCone : kPinkCone);
    cone.charater = seeker;
    auto& forward = holder.addComponent<PursuitCone>();
    forward.vision_angle = cones.forwardAngle;
    forward.obstacle_mask = kSightObstacles;
    forward.visionMask = layerBit(layers::Player);
    forward.charater = seeker;
}

HiderLookout& equipHider(platform::SceneObject& hiderTemplate, const LookOut& look) {
    platform::SceneObject& eyes = hiderTemplate.game().createObject("FieldOfView", &hiderTemplate);
    eyes.transform().setLocalPosition({0, look.eyeHeight, 0});
    auto& view = eyes.addComponent<HiderLookout>();
    view.viewRadius = look.viewRadius;
    view.viewAngle = look.viewAngle;
    view.targetMask = layerBit(layers::Seeker);
    view.obstacleMask = kSightObstacles;
    view.offset = look.offset;
    view.charater = hiderTemplate.getComponent<Character>();
    return view;
}

}  // namespace app::prefabs
