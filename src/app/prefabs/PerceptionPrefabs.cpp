/*
 * Fits the senses to character templates: a seeker gets a capture cone and a pursuit cone, a hider
 * a lookout for seekers. Both functions need a template whose Character is already on its root,
 * and they run before the template is copied, so that the copies carry the senses. Layer masks
 * decide who sees whom, and the same obstacle mask serves all three.
 */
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
    // The holder must already exist: seeker() creates it and sets seekerCones, which is
    // dereferenced here.
    platform::SceneObject& holder = *seeker->seekerCones;
    auto& cone = holder.addComponent<VisionCone>();
    cone.visionRange = cones.visionRange;
    cone.visionAngle = cones.visionAngle;
    cone.obstacleMask = kSightObstacles;
    cone.visionMask = kHiders;
    cone.coneMaterial = VisionCone::makeConeMaterial(blue ? kBlueCone : kPinkCone);
    cone.seeker = seeker;
    // Looks for the Player layer alone, unlike the capture cone. Its range is not set here;
    // levelTemplate hands a pursuitConeRange to LevelSetup.
    auto& forward = holder.addComponent<PursuitCone>();
    forward.visionAngle = cones.pursuitConeAngle;
    forward.obstacleMask = kSightObstacles;
    forward.visionMask = layerBit(layers::Player);
    forward.seeker = seeker;
}

HiderLookout& equipHider(platform::SceneObject& hiderTemplate, const LookoutSettings& look) {
    platform::SceneObject& eyes = hiderTemplate.game().createObject("FieldOfView", &hiderTemplate);
    eyes.transform().setLocalPosition({0, look.eyeHeight, 0});
    auto& view = eyes.addComponent<HiderLookout>();
    view.viewRadius = look.viewRadius;
    view.viewAngle = look.viewAngle;
    view.fleeFromMask = layerBit(layers::Seeker);
    view.obstacleMask = kSightObstacles;
    view.aimHeight = look.aimHeight;
    view.hider = hiderTemplate.getComponent<Character>();
    return view;
}

}  // namespace app::prefabs
