/*
 * Builds the characters, cages, coins, puddles and footprints as templates that are copied into a
 * level later. Both kinds of character start in characterRoot, which makes the object with its
 * colliders, agent and common effects and points the Character component at them; hider() and
 * seeker() then add the figure, give it its animation and fill in the fields of their own kind.
 * Those fields point into the same object tree, so they are good only while its root lives. A
 * seeker's cones and a hider's lookout are added to the finished template by equipSeeker and
 * equipHider.
 */
#include "app/prefabs/CharacterPrefabs.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/prefabs/CharacterFigures.h"
#include "app/prefabs/PrefabShapes.h"
#include "characters/BiteSound.h"
#include "characters/Character.h"
#include "characters/Footprints.h"
#include "characters/GoldPickup.h"
#include "characters/Puddle.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/navigation/NavBuildInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/MeshLibrary.h"

namespace app::prefabs {

using platform::Color;
using platform::Game;
using platform::Material;
using platform::MeshRenderer;
using platform::ParticleEffect;
using platform::SceneObject;
using platform::Vec3;
namespace meshes = platform::meshes;
namespace layers = platform::layers;

namespace {

// ---- effects ----

ParticleEffect& runDust(Game& game, SceneObject& parent, float scale) {
    // The dust starts a little behind the feet, since the figures face +z. Offset, speed and size
    // grow with `scale`; lifetime and gravity do not. A hider gets a scale of 1 and a seeker 3.0 /
    // 1.8, about 1.67, which puts its dust 0.33 back.
    ParticleEffect& fx = child(game, parent, "FxRun", {0, 0.05f, -0.2f * scale}).addComponent<ParticleEffect>();
    fx.duration = 0.3f;
    fx.bursts = {{0, 10}};
    fx.shapeRadius = 0.2f * scale;
    fx.spreadAngle = 70;
    fx.startLifetime = {0.4f, 0.7f};
    fx.startSpeed = {0.6f * scale, 1.4f * scale};
    fx.startSize = {0.18f * scale, 0.32f * scale};
    fx.startColor = {0.86f, 0.78f, 0.64f, 0.8f};
    fx.endSizeScale = 1.8f;
    fx.gravity = {0, -0.5f, 0};
    fx.drag = 2.0f;
    return fx;
}

ParticleEffect& sparkles(Game& game, SceneObject& parent, float height) {
    ParticleEffect& fx = child(game, parent, "FxRevival", {0, height * 0.5f, 0}).addComponent<ParticleEffect>();
    fx.duration = 0.6f;
    fx.bursts = {{0, 26}, {0.2f, 12}};
    fx.shapeRadius = height * 0.3f;
    fx.spreadAngle = 80;
    fx.startLifetime = {0.6f, 1.1f};
    fx.startSpeed = {1.5f, 3.0f};
    fx.startSize = {0.08f, 0.18f};
    fx.startColor = {0.7f, 1.0f, 1.0f, 1.0f};
    fx.gravity = {0, -1.0f, 0};
    fx.additive = true;
    return fx;
}

// Serves both a hider's rescue and a coin's pickup, which differ only in the object's name and the
// starting height.
ParticleEffect& goldBurst(Game& game, SceneObject& parent, const char* name, float at) {
    ParticleEffect& fx = child(game, parent, name, {0, at, 0}).addComponent<ParticleEffect>();
    fx.duration = 0.4f;
    fx.bursts = {{0, 22}};
    fx.shapeRadius = 0.15f;
    fx.spreadAngle = 45;
    fx.startLifetime = {0.5f, 0.9f};
    fx.startSpeed = {3.0f, 4.5f};
    fx.startSize = {0.12f, 0.22f};
    fx.startColor = {1.0f, 0.82f, 0.1f, 1.0f};
    fx.gravity = {0, -9.0f, 0};
    fx.additive = true;
    return fx;
}

/// The bars, rings and glass of a cage, built under `root`.
void buildCage(Game& game, SceneObject& root, float radius, float height) {
    // Both materials are made on the first call and handed to each cage built after it, so a cage
    // that needs its own colour needs its own material.
    static const auto bars = Material::make({0.15f, 0.95f, 0.9f, 1});
    static const auto glass = [] {
        auto m = Material::make({0.6f, 0.95f, 1.0f, 0.18f});
        m->transparent = true;
        return m;
    }();
    shape(game, root, "Base", meshes::cylinder(radius + 0.08f, 0.1f, 28), bars, {0, 0.05f, 0});
    shape(game, root, "Lid", meshes::cylinder(radius + 0.08f, 0.1f, 28), bars, {0, height, 0});
    constexpr int kBars = 10;
    for (int i = 0; i < kBars; ++i) {
        // Ten bars stand 36 degrees apart, the first straight ahead on +z. With a radius of 0.6,
        // bar 1 stands at x 0.35, z 0.49. hider() turns the player's cage by half this step, so a
        // change of kBars needs a new angle there.
        const float a = static_cast<float>(i) * (360.0f / kBars) * platform::kDegToRad;
        shape(game, root, "Bar", meshes::cylinder(0.035f, height, 8), bars,
              {std::sin(a) * radius, height * 0.5f, std::cos(a) * radius});
    }
    shape(game, root, "Bubble", meshes::cylinder(radius, height, 28), glass, {0, height * 0.5f, 0});
}

// ---- what both characters carry ----

/// The root of a character: the component, its navigation agent, body and touch colliders,
/// sound, shadow and the model holder.
struct CharacterRoot {
    // Owns the whole tree. The two pointers below stay valid when this is moved out, because the
    // object itself stays where it is.
    std::unique_ptr<SceneObject> root;
    Character* character = nullptr;
    SceneObject* model = nullptr;
};

// `height` and `radius` drive the body, touch capsule, shadow, effects and camera point together.
// The figure is built separately by the caller and has to match them.
CharacterRoot characterRoot(Game& game, const char* name, int layer, float height, float radius, float speed) {
    CharacterRoot f;
    f.root = game.createTemplate(name);
    SceneObject& root = *f.root;
    root.setTag("Character");
    root.setLayer(layer);
    f.character = &root.addComponent<Character>();
    auto& agent = root.addComponent<platform::NavAgent>();
    // The crowd steers round walls as near as the navmesh lets an agent's centre come; an
    // agent wider than that rubs every wall it passes and, with a cage or a hider beside it,
    // is pinned for good. The body stays its own width.
    agent.setRadius(std::min(radius, platform::NavBuildSettings{}.agentRadius));
    agent.setHeight(height);
    agent.setSpeed(speed);
    agent.setAngularSpeed(360);
    auto& mover = root.addComponent<platform::CharacterMover>();
    mover.radius = radius;
    mover.height = height;
    mover.centre = {0, height * 0.5f, 0};
    // A little wider than the body, so walking into a cage (the bodies stop at each other)
    // is a touch.
    auto& touch = root.addComponent<platform::CapsuleCollider>();
    // As a trigger it reports contact without blocking. It reaches 0.5 for a hider, whose body has
    // 0.3, and 1.0 for a seeker, whose body has 0.8.
    touch.isTrigger = true;
    touch.radius = radius + 0.2f;
    touch.height = height;
    touch.centre = {0, height * 0.5f, 0};
    root.addComponent<platform::AudioSource>();
    root.addComponent<platform::BlobShadow>().radius = radius * 1.5f;
    f.model = &child(game, root, "Model");

    Character& c = *f.character;
    c.navAgent = &agent;
    c.visibleModel = f.model;
    // Found by type, so the AudioSource has to be on the root before this line. A seeker's bite
    // has a separate source on a child of the model.
    c.captureRescueAudio = root.getComponent<platform::AudioSource>();
    c.runDust = &runDust(game, root, height / kHiderHeight);
    c.freedEffect = &sparkles(game, root, height);
    // For a hider this is 1.58 up and 0.15 forward. The point hangs on the root, not the model, so
    // animated joints do not shake it.
    c.firstPersonCameraPose =
        &child(game, root, "posCameraFirstPersion", {0, height * 0.88f, radius * 0.5f}).transform();
    c.transformCameraPlayer = c.firstPersonCameraPose;

    auto& step = f.model->addComponent<Footprints>();
    step.character = f.character;
    step.characterRoot = &root.transform();
    step.printPoint = &child(game, root, "posFootStep", {0, 0.02f, 0}).transform();
    return f;
}

/// Gives the model its controller (the character graph with the parts named as `parts`) and
/// its outline.
platform::AnimationController& animate(SceneObject& model, const platform::CharacterParts& parts) {
    // The outline is not returned: the callers fetch it from the model with getComponent, so they
    // have to call this first.
    model.addComponent<platform::Outline>();
    return model.addComponent<platform::AnimationController>(platform::AnimationLibrary::character(parts));
}

}  // namespace

// ---- the hider -------------------------------------------------------------------------------

std::unique_ptr<SceneObject> hider(Game& game) {
    const float h = kHiderHeight;
    CharacterRoot f = characterRoot(game, "Hider", layers::Player, h, 0.3f, 3.5f);
    SceneObject& model = *f.model;
    Character& c = *f.character;
    c.isHider = true;

    // The figure comes first because it yields both the renderer that wears the skin and the joint
    // names the animation graph needs.
    const CharacterFigure look = buildHiderFigure(game, model);
    c.hiderBody = look.body;
    c.hiderAnimation = &animate(model, look.parts);
    c.hiderOutline = model.getComponent<platform::Outline>();
    c.hiderModel = &model;

    // Two cages: the AI hider's, and the player's, seen from inside in first person.
    SceneObject& cageAi = child(game, *f.root, "CageCharacter");
    // A radius of 0.6 leaves room round the body's 0.3 and the touch capsule's 0.5; the lid sits
    // at 2.1, above the head.
    buildCage(game, cageAi, 0.6f, h + 0.3f);
    cageAi.setActive(false);
    SceneObject& cagePl = child(game, *f.root, "CagePlayer");
    buildCage(game, cagePl, 0.6f, h + 0.3f);
    // Half a bar's turn: a gap, not a bar, straight ahead, where the caught player looks.
    cagePl.transform().setLocalEulerAngles({0, 18, 0});
    cagePl.setActive(false);
    c.cage = &cageAi;
    c.playerCage = &cagePl;
    c.rescueGoldEffect = &goldBurst(game, *f.root, "FxGold", h);
    // The move has to be written out: root is a member of a local, so it is not moved implicitly,
    // and a unique_ptr cannot be copied.
    return std::move(f.root);
}

// ---- the seekers -----------------------------------------------------------------------------

std::unique_ptr<SceneObject> seeker(Game& game, bool blue) {
    const float h = kSeekerHeight;
    CharacterRoot f = characterRoot(game, blue ? "GrubbleBlue" : "GrubblePink", layers::Seeker, h, 0.8f, 3.2f);
    SceneObject& model = *f.model;
    Character& c = *f.character;
    c.isSeeker = true;
    c.isBlueSeeker = blue;

    const CharacterFigure look = buildSeekerFigure(game, model, blue);
    c.seekerBody = look.body;
    c.seekerAnimation = &animate(model, look.parts);
    c.seekerOutline = model.getComponent<platform::Outline>();
    c.seekerModel = &model;
    // Hangs on the head, so it follows the head's movement. The figure's builder has to set
    // look.head, which is dereferenced here.
    c.seekerFace = &child(game, *look.head, "posFaceGrubble", {0, 0, 1.0f}).transform();

    auto& bite = model.addComponent<BiteSound>();
    auto& biteSound = child(game, model, "AudioBite", {0, h * 0.7f, 0.6f}).addComponent<platform::AudioSource>();
    biteSound.clip = game.slot<platform::AudioLibrary>().bite;
    bite.biteAudio = &biteSound;

    // Only an empty holder just above the floor. equipSeeker finds it through seekerCones and puts
    // the cones on it, and they stay inactive with it until it is switched on.
    SceneObject& cones = child(game, *f.root, "FieldOfView", {0, 0.05f, 0});
    cones.setActive(false);
    c.seekerCones = &cones;
    c.hiderLayers = platform::layerBit(layers::FreeHider);
    c.playerLayers = platform::layerBit(layers::Player);
    return std::move(f.root);
}

// ---- props -----------------------------------------------------------------------------------

std::unique_ptr<SceneObject> cage(Game& game, float radius, float height) {
    auto root = game.createTemplate("Cage");
    buildCage(game, *root, radius, height);
    return root;
}

std::unique_ptr<SceneObject> footprint(Game& game) {
    auto root = game.createTemplate("FootPrint");
    ParticleEffect& fx = root->addComponent<ParticleEffect>();
    fx.playOnEnable = true;
    fx.duration = Footprints::kPrintLifetime;
    fx.bursts = {{0, 2}};
    fx.shapeRadius = 0.06f;
    fx.spreadAngle = 0;
    // Equal bounds give both particles exactly the print's lifetime, and zero speed and gravity
    // hold them in place while they fade. No start colour is set here; that is left to whoever
    // places the print.
    fx.startLifetime = {Footprints::kPrintLifetime, Footprints::kPrintLifetime};
    fx.startSpeed = {0, 0};
    fx.startSize = {0.22f, 0.26f};
    fx.gravity = {0, 0, 0};
    fx.endAlpha = 0.15f;
    return root;
}

PoolConfig footprintPool(Game& game, SceneObject* container, int amount) {
    PoolConfig info;
    info.kind = PooledKind::Footprint;
    info.initialCount = amount;
    info.blueprint = std::make_shared<platform::ObjectTemplate>();
    info.blueprint->root = footprint(game);
    info.container = container;
    return info;
}

std::unique_ptr<SceneObject> goldPickup(Game& game, int goldPlus) {
    static const auto gold = [] {
        auto m = Material::make({1.0f, 0.8f, 0.1f, 1});
        m->emissive = {0.35f, 0.25f, 0.0f, 1};
        return m;
    }();
    auto root = game.createTemplate("Gold");
    root->setLayer(layers::Trigger);
    auto& trigger = root->addComponent<platform::SphereCollider>();
    trigger.isTrigger = true;
    trigger.radius = 0.6f;
    trigger.centre = {0, 0.6f, 0};
    auto& pickup = root->addComponent<GoldPickup>();
    pickup.goldValue = goldPlus;
    // The cylinder's axis runs along y, so 90 degrees about x stands the coin on its edge, its
    // face towards z.
    MeshRenderer& coin = shape(game, *root, "Coin", meshes::cylinder(0.35f, 0.08f, 24), gold, {0, 0.6f, 0}, {90, 0, 0});
    pickup.coinModel = &coin.object();
    pickup.takenEffect = &goldBurst(game, *root, "FxGetGold", 0.6f);
    auto& sound = root->addComponent<platform::AudioSource>();
    sound.clip = game.slot<platform::AudioLibrary>().coin;
    pickup.audio = &sound;
    return root;
}

std::unique_ptr<SceneObject> puddle(Game& game, platform::Color32 colour, float radius) {
    auto root = game.createTemplate("VungNuoc");
    root->setTag(Puddle::kTag);
    root->setLayer(layers::Trigger);
    auto& trigger = root->addComponent<platform::BoxCollider>();
    trigger.isTrigger = true;
    // A square round the disc, so its corners reach past the water: with a radius of 1 they lie
    // 1.41 from the centre.
    trigger.size = {radius * 2, 0.6f, radius * 2};
    trigger.centre = {0, 0.3f, 0};
    root->addComponent<Puddle>().footprintColor = colour;
    // Footprints keep the colour as given, while the water uses a copy with its own alpha. Colours
    // vary, so each puddle gets its own material.
    Color water = Color::from(colour);
    water.a = 0.75f;
    auto material = Material::make(water);
    material->transparent = true;
    shape(game, *root, "Water", meshes::disc(radius, 32), std::move(material), {0, 0.02f, 0});
    return root;
}

}  // namespace app::prefabs
