/*
 * Builds two pairs of first-person hands out of primitive shapes. Both builders work the same way:
 * make a switched-off root with its animation and skin components, add a left and a right hand
 * under it, then fill each hand with parts. A side of -1 or 1 mirrors positions and turns, so one
 * loop body serves both hands. The hand objects must bear the names that were given to the
 * animation.
 */
#include "app/player/HandModels.h"

#include <cmath>

#include "platform/animation/AnimationLibrary.h"
#include "platform/render/MeshLibrary.h"
#include "player/HandSkin.h"

namespace app::player {

using platform::Material;
using platform::MeshRenderer;
using platform::SceneObject;
using platform::Vec3;
namespace meshes = platform::meshes;

namespace {

/// Where each hand rests in front of the camera [camera space, world units].
constexpr Vec3 kLeftRest{-0.27f, -0.3f, 0.55f};
constexpr Vec3 kRightRest{0.27f, -0.3f, 0.55f};

MeshRenderer& part(platform::Game& game, SceneObject& parent, const char* name, std::shared_ptr<platform::Mesh> mesh,
                   std::shared_ptr<Material> material, Vec3 at, Vec3 euler = Vec3{0}) {
    SceneObject& o = game.createObject(name, &parent);
    o.transform().setLocalPosition(at);
    o.transform().setLocalEulerAngles(euler);
    return o.addComponent<MeshRenderer>(std::move(mesh), std::move(material));
}

/// The pair's object with its controller and revival receiver; the hands go under it.
HandSkin& pair(platform::Game& game, SceneObject& parent, const char* name, const platform::HandParts& parts) {
    SceneObject& root = game.createObject(name, &parent);
    // Built switched off: the level set-up shows the player's pair when the match starts.
    root.setActive(false);
    HandSkin& hands = root.addComponent<HandSkin>();
    hands.animation = &root.addComponent<platform::AnimationController>(platform::AnimationLibrary::hands(parts));
    return hands;
}

// The sign of side flips yaw and roll but not pitch: the left hand gets 10 and -8 degrees, the
// right -10 and 8.
SceneObject& hand(platform::Game& game, SceneObject& root, const std::string& name, Vec3 at, float side) {
    SceneObject& h = game.createObject(name, &root);
    h.transform().setLocalPosition(at);
    // Turned a little inwards and tilted, as hands held in front of the chest.
    h.transform().setLocalEulerAngles({-12, -side * 10, side * 8});
    return h;
}

// The first renderer given becomes the main one and later ones join the list, so the order of
// calls matters: the left palm or paw, built first, is the main renderer.
void wears(HandSkin& hands, MeshRenderer& renderer) {
    if (!hands.mainRenderer)
        hands.mainRenderer = &renderer;
    else
        hands.skinParts.emplace_back(&renderer);
}

}  // namespace

HandSkin& buildHiderHands(platform::Game& game, SceneObject& parent) {
    const platform::HandParts parts;
    HandSkin& hands = pair(game, parent, "HandMan", parts);
    // Until the skin is put on at switch-on; every part of a glove wears the skin.
    const auto glove = Material::make({0.95f, 0.72f, 0.3f, 1});
    for (float side : {-1.0f, 1.0f}) {
        SceneObject& h =
            hand(game, hands.object(), side < 0 ? parts.left : parts.right, side < 0 ? kLeftRest : kRightRest, side);
        wears(hands, part(game, h, "Palm", meshes::roundedBox({0.12f, 0.05f, 0.13f}, 0.02f), glove, {0, 0, 0}));
        wears(hands, part(game, h, "Cuff", meshes::cylinder(0.07f, 0.09f, 16), glove, {0, -0.005f, -0.1f}, {90, 0, 0}));
        for (int f = 0; f < 4; ++f) {
            // Four fingers at 0.045, 0.015, -0.015 and -0.045 on the left hand, the reverse on the
            // right.
            const float x = (-0.045f + 0.03f * f) * side;
            wears(hands, part(game, h, "Finger", meshes::capsule(0.014f, 0.075f, 8, 3), glove, {x, 0.003f, 0.095f},
                              {90, 0, 0}));
        }
        // The offset has the opposite sign to side, which puts both thumbs on the inner edges,
        // facing each other.
        wears(hands, part(game, h, "Thumb", meshes::capsule(0.016f, 0.065f, 8, 3), glove,
                          {-0.07f * side, 0.005f, 0.02f}, {90, -side * 45, 0}));
    }
    return hands;
}

HandSkin& buildSeekerHands(platform::Game& game, SceneObject& parent) {
    platform::HandParts parts;
    // Set before the pair is made, because the animation is built from parts there.
    parts.reach = 0.25f;
    HandSkin& hands = pair(game, parent, "HandGrubble", parts);
    const auto fur = Material::make({0.2f, 0.55f, 1.0f, 1});
    const auto claw = Material::make({1, 1, 0.92f, 1});
    for (float side : {-1.0f, 1.0f}) {
        // Wider apart, lower and further out than the gloves: the left paw rests at -0.32, -0.33,
        // 0.6.
        const Vec3 rest = (side < 0 ? kLeftRest : kRightRest) + Vec3{0.05f * side, -0.03f, 0.05f};
        SceneObject& h = hand(game, hands.object(), side < 0 ? parts.left : parts.right, rest, side);
        wears(hands, part(game, h, "Paw", meshes::sphere(0.11f, 18, 12), fur, {0, 0, 0}));
        wears(hands, part(game, h, "Arm", meshes::capsule(0.09f, 0.4f, 14, 4), fur, {0, -0.02f, -0.2f}, {90, 0, 0}));
        // Tufts of fur round the paw.
        for (int i = 0; i < 6; ++i) {
            // Six tufts, 60 degrees apart, on a flattened ring 0.2 wide and 0.12 high; the first
            // sits at x 0.1, y 0.02.
            const float a = static_cast<float>(i) * 60.0f * platform::kDegToRad;
            wears(hands, part(game, h, "Tuft", meshes::sphere(0.04f, 10, 6), fur,
                              {std::cos(a) * 0.1f, std::sin(a) * 0.06f + 0.02f, -0.03f}));
        }
        // Claws are left out of the skin list, so a skin change through it leaves them ivory.
        for (int c = 0; c < 3; ++c) {
            const float x = (-0.05f + 0.05f * c) * side;
            part(game, h, "Claw", meshes::capsule(0.012f, 0.07f, 8, 3), claw, {x, 0.02f, 0.12f}, {70, 0, 0});
        }
    }
    return hands;
}

}  // namespace app::player
