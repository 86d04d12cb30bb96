/*
 * Builds the hider and seeker bodies from simple meshes under a given model object. Moving parts
 * are empty joints named from the CharacterParts set, with the visible shapes hung below them, so
 * turning a joint swings what it carries. Legs hang from the model, while head and arms hang from
 * the body and follow it. Each builder returns the part names along with its body renderer and
 * head object.
 */
#include "app/prefabs/CharacterFigures.h"

#include <cmath>

#include "app/prefabs/PrefabShapes.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshLibrary.h"

namespace app::prefabs {

using platform::CharacterParts;
using platform::Color;
using platform::Game;
using platform::Material;
using platform::MeshRenderer;
using platform::SceneObject;
using platform::Vec3;
namespace meshes = platform::meshes;

namespace {

/// A limb hanging from its pivot (hip or shoulder) at `pivot`.
SceneObject& limb(Game& game, SceneObject& parent, const std::string& name, Vec3 pivot, float radius, float length,
                  std::shared_ptr<Material> material) {
    // The mesh is lowered by half its length less one radius, which puts the joint at the middle
    // of the limb's rounded upper end. A hider's leg of length 0.82 and radius 0.1 is centred at
    // -0.41 + 0.1 = -0.31.
    SceneObject& joint = child(game, parent, name.c_str(), pivot);
    shape(game, joint, "Mesh", meshes::capsule(radius, length, 16, 4), std::move(material),
          {0, -length * 0.5f + radius, 0});
    return joint;
}

void eye(Game& game, SceneObject& parent, Vec3 at, float radius) {
    // Static, so every eye shares these two materials; altering one in place would alter all eyes.
    static const auto white = Material::make({1, 1, 1, 1});
    static const auto black = Material::makeUnlit({0.05f, 0.05f, 0.08f, 1});
    MeshRenderer& ball = shape(game, parent, "Eye", meshes::sphere(radius, 16, 10), white, at);
    // Centred at 0.7 of the radius with half its size, the pupil reaches 1.2 radii and shows in
    // front of the white.
    shape(game, ball.object(), "Pupil", meshes::sphere(radius * 0.5f, 12, 8), black, {0, 0, radius * 0.7f});
}

}  // namespace

std::shared_ptr<platform::Mesh> hiderTorsoMesh() { return meshes::roundedBox({0.46f, 0.6f, 0.3f}, 0.1f); }

CharacterFigure buildHiderFigure(Game& game, SceneObject& model) {
    static const auto overalls = Material::make({1.0f, 0.55f, 0.1f, 1});
    static const auto trousers = Material::make({0.2f, 0.4f, 0.9f, 1});
    static const auto skin = Material::make({1.0f, 0.8f, 0.62f, 1});
    static const auto helmet = Material::make({1.0f, 0.9f, 0.1f, 1});
    static const auto boots = Material::make({0.35f, 0.22f, 0.12f, 1});

    CharacterFigure f;
    f.parts = CharacterParts::worker();
    const CharacterParts& parts = f.parts;
    SceneObject& legL = limb(game, model, parts.leftLeg, {-0.13f, 0.82f, 0}, 0.1f, 0.82f, trousers);
    SceneObject& legR = limb(game, model, parts.rightLeg, {0.13f, 0.82f, 0}, 0.1f, 0.82f, trousers);
    // A boot's centre is at 0.82 - 0.76 = 0.06, half its height, so the sole rests at 0.
    for (SceneObject* leg : {&legL, &legR})
        shape(game, *leg, "Boot", meshes::roundedBox({0.2f, 0.12f, 0.3f}, 0.05f), boots, {0, -0.76f, 0.05f});
    SceneObject& body = child(game, model, parts.body.c_str(), {0, 0.82f, 0});
    // The torso is 0.6 high, so lifting it by 0.3 puts its lower edge at the hips.
    f.body = &shape(game, body, "BodyMesh", hiderTorsoMesh(), overalls, {0, 0.3f, 0});
    SceneObject& head = child(game, body, parts.head.c_str(), {0, 0.62f, 0});
    f.head = &head;
    shape(game, head, "HeadMesh", meshes::sphere(0.2f, 20, 14), skin, {0, 0.18f, 0});
    // Slightly larger than the head and 0.07 higher, so it encloses the crown and leaves the lower
    // face open.
    shape(game, head, "Helmet", meshes::sphere(0.215f, 20, 10), helmet, {0, 0.25f, -0.01f}, {-8, 0, 0});
    shape(game, head, "Brim", meshes::cylinder(0.25f, 0.03f, 20), helmet, {0, 0.24f, 0.03f});
    eye(game, head, {-0.075f, 0.2f, 0.17f}, 0.045f);
    eye(game, head, {0.075f, 0.2f, 0.17f}, 0.045f);
    limb(game, body, parts.leftArm, {-0.3f, 0.55f, 0}, 0.075f, 0.6f, overalls);
    limb(game, body, parts.rightArm, {0.3f, 0.55f, 0}, 0.075f, 0.6f, overalls);
    return f;
}

CharacterFigure buildSeekerFigure(Game& game, SceneObject& model, bool blue) {
    // Not static, unlike the materials below: the colour depends on the argument, and a static
    // would keep the first call's colour for every later seeker.
    const auto fur = Material::make(blue ? Color{0.2f, 0.55f, 1.0f, 1} : Color{1.0f, 0.42f, 0.75f, 1});
    const auto tuft = Material::make(blue ? Color{0.12f, 0.4f, 0.85f, 1} : Color{0.9f, 0.3f, 0.62f, 1});
    static const auto mouth = Material::makeUnlit({0.35f, 0.04f, 0.1f, 1});
    static const auto tooth = Material::make({1, 1, 0.95f, 1});
    static const auto horn = Material::make({1.0f, 0.92f, 0.5f, 1});

    CharacterFigure f;
    f.parts = CharacterParts::monster();
    const CharacterParts& parts = f.parts;
    limb(game, model, parts.leftLeg, {-0.45f, 0.75f, 0}, 0.24f, 0.85f, tuft);
    limb(game, model, parts.rightLeg, {0.45f, 0.75f, 0}, 0.24f, 0.85f, tuft);
    SceneObject& body = child(game, model, parts.body.c_str(), {0, 0.75f, 0});
    MeshRenderer& belly = shape(game, body, "BodyMesh", meshes::sphere(0.95f, 28, 18), fur, {0, 0.8f, 0});
    f.body = &belly;
    // The fur: tufts all round the body.
    for (int i = 0; i < 10; ++i) {
        // Steps of 36 degrees close a full ring of ten, in turn 0.35 above and 0.25 below the
        // belly's centre.
        const float a = static_cast<float>(i) * 36.0f * platform::kDegToRad;
        const float y = (i % 2 == 0) ? 0.35f : -0.25f;
        shape(game, belly.object(), "Tuft", meshes::sphere(0.28f, 12, 8), tuft,
              {std::sin(a) * 0.82f, y, std::cos(a) * 0.82f});
    }
    // A bare joint with no ball of its own; it carries the face, the horns and the jaw.
    SceneObject& head = child(game, body, parts.head.c_str(), {0, 1.45f, 0.1f});
    f.head = &head;
    eye(game, head, {-0.3f, 0.25f, 0.62f}, 0.17f);
    eye(game, head, {0.3f, 0.25f, 0.62f}, 0.17f);
    shape(game, head, "HornL", meshes::capsule(0.08f, 0.45f, 10, 3), horn, {-0.45f, 0.55f, 0.1f}, {0, 0, 25});
    shape(game, head, "HornR", meshes::capsule(0.08f, 0.45f, 10, 3), horn, {0.45f, 0.55f, 0.1f}, {0, 0, -25});
    // The wide mouth: a dark opening above the jaw, teeth along its upper edge.
    shape(game, head, "Mouth", meshes::roundedBox({1.1f, 0.28f, 0.2f}, 0.1f), mouth, {0, -0.15f, 0.78f});
    for (int i = 0; i < 5; ++i)
        shape(game, head, "Tooth", meshes::box({0.1f, 0.12f, 0.06f}), tooth, {-0.36f + 0.18f * i, -0.06f, 0.86f});
    SceneObject& jaw = child(game, head, parts.jaw.c_str(), {0, -0.28f, 0.5f});
    shape(game, jaw, "JawMesh", meshes::roundedBox({1.15f, 0.2f, 0.5f}, 0.08f), fur, {0, -0.05f, 0.2f});
    // Four teeth at -0.27, -0.09, 0.09 and 0.27, which fall in the gaps between the five upper
    // ones from -0.36 to 0.36. They hang from the jaw and move with it.
    for (int i = 0; i < 4; ++i)
        shape(game, jaw, "Tooth", meshes::box({0.09f, 0.1f, 0.06f}), tooth, {-0.27f + 0.18f * i, 0.08f, 0.4f});
    limb(game, body, parts.leftArm, {-0.92f, 1.0f, 0}, 0.2f, 1.0f, fur);
    limb(game, body, parts.rightArm, {0.92f, 1.0f, 0}, 0.2f, 1.0f, fur);
    return f;
}

}  // namespace app::prefabs
