#include "app/prefabs/LevelPrefab.h"

#include <variant>

#include "app/prefabs/CharacterPrefabs.h"
#include "app/prefabs/PerceptionPrefabs.h"
#include "characters/Character.h"
#include "levels/LevelGeometry.h"
#include "levels/LevelNavMesh.h"
#include "levels/LevelSetup.h"
#include "platform/core/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CollisionLayers.h"
#include "platform/render/Material.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/VirtualCamera.h"

namespace app::prefabs {

using namespace platform;

namespace {

// Materials are shared by colour: a level of sixty crates makes a handful of materials.
struct MaterialCache {
    std::vector<std::pair<Color, std::shared_ptr<Material>>> made;
    std::shared_ptr<Material> of(Color c) {
        for (auto& [colour, m] : made)
            if (colour == c) return m;
        made.emplace_back(c, Material::make(c));
        return made.back().second;
    }
};

void addBox(Game& game, SceneObject& parent, const LevelBox& b, MaterialCache& materials, const char* name) {
    SceneObject& o = game.createObject(name, &parent);
    o.transform().setLocalPosition(b.center);
    o.transform().setLocalEulerAngles({0, b.yaw, 0});
    const bool floor = b.kind == LevelBox::Kind::Floor;
    const float rounding = floor ? 0.0f : std::min({0.08f, b.size.x * 0.2f, b.size.z * 0.2f});
    o.addComponent<MeshRenderer>(rounding > 0 ? meshes::roundedBox(b.size, rounding) : meshes::box(b.size),
                                 materials.of(b.color));
    o.addComponent<BoxCollider>().size = b.size;
    o.setLayer(!floor && b.blocksSight ? layers::SightObstacle : layers::Default);
}

SceneObject& placeSeeker(Game& game, SceneObject& root, const LevelSeeker& s, bool blue) {
    auto made = seeker(game, blue);
    equipSeeker(*made, blue, {s.visionRange, s.visionAngle, s.forwardAngle});
    SceneObject& g = game.instantiate(*made, &root);
    g.setName(blue ? "GrubbleBlue" : "GrubblePink");
    g.transform().setLocalPosition(s.position);
    g.transform().setLocalEulerAngles({0, s.yaw, 0});
    auto* c = g.getComponent<Character>();
    c->hiderSearchRadius = s.searchRadius;
    c->pursuitDuration = s.pursuitDuration;
    return g;
}

}  // namespace

std::unique_ptr<SceneObject> levelTemplate(Game& game, const LevelTemplateData& level) {
    std::unique_ptr<SceneObject> root = game.createTemplate(level.name);
    MaterialCache materials;

    SceneObject& geometry = game.createObject("Geometry", root.get());
    for (const LevelBox& f : level.floors)
        addBox(game, geometry, f, materials, "Floor");
    for (const LevelBox& o : level.obstacles)
        addBox(game, geometry, o, materials, "Obstacle");
    root->addComponent<LevelNavMesh>().geometry = navInputOf(level);

    SceneObject& props = game.createObject("Props", root.get());
    for (const LevelPuddle& p : level.puddles) {
        auto made = puddle(game, p.footprintColor, p.radius);
        game.instantiate(*made, &props).transform().setLocalPosition(p.center);
    }
    for (const LevelGold& g : level.gold) {
        auto made = goldPickup(game, g.goldValue);
        game.instantiate(*made, &props).transform().setLocalPosition(g.position);
    }

    SceneObject& pointAi = game.createObject("pointAi", root.get());
    for (const Vec3& p : level.patrolPoints)
        game.createObject("point", &pointAi).transform().setLocalPosition(p);

    SceneObject& hiders = game.createObject("parentCharacterAI", root.get());
    auto hiderTemplate = hider(game);
    equipHider(*hiderTemplate);
    for (const LevelCharacter& h : level.hiders) {
        SceneObject& c = game.instantiate(*hiderTemplate, &hiders);
        c.transform().setLocalPosition(h.position);
        c.transform().setLocalEulerAngles({0, h.yaw, 0});
    }
    SceneObject& blue = placeSeeker(game, *root, level.blueSeeker, true);
    SceneObject& pink = placeSeeker(game, *root, level.pinkSeeker, false);

    SceneObject& rig = game.createObject("Cameras", root.get());
    SceneObject& overview = game.createObject("cameraExtra1", &rig);
    overview.transform().setLocalPosition(level.overviewCameraPosition);
    overview.transform().setLocalRotation(
        math::lookRotation(level.overviewCameraLookAt - level.overviewCameraPosition));
    auto& extra1 = overview.addComponent<VirtualCamera>();
    extra1.priority = 20;  // over the scene's own overview while this level is placed
    auto& extra2 = game.createObject("cameraExtra2", &rig).addComponent<VirtualCamera>();
    extra2.priority = 15;

    auto& setup = root->addComponent<LevelSetup>();
    setup.patrolPointRoot = &pointAi;
    setup.hiderRoot = &hiders;
    setup.overviewCamera = &extra1;
    setup.followCamera = &extra2;
    setup.blueSeeker = blue.getComponent<Character>();
    setup.pinkSeeker = pink.getComponent<Character>();
    setup.matchTime = level.matchTime;
    setup.hidersSpared = level.hidersSpared;
    setup.lightColor = level.lightColor;
    setup.pursuitConeRange = level.pursuitConeRange;
    setup.pursuitRadius = level.pursuitRadius;
    return root;
}

void registerLevelLoader(Game& game) {
    game.resources().setLoader<ObjectTemplate>([](Game& g, const std::string& path) -> std::shared_ptr<ObjectTemplate> {
        const std::string file = path + ".json";
        const auto text = g.resources().readText(file);
        if (!text) {
            g.log().error("{}: the level template cannot be read", file);
            return nullptr;
        }
        auto parsed = parseLevelTemplate(*text, file);
        if (auto* error = std::get_if<LevelError>(&parsed)) {
            g.log().error("{}", error->message);
            return nullptr;
        }
        auto made = std::make_shared<ObjectTemplate>();
        made->root = levelTemplate(g, std::get<LevelTemplateData>(parsed));
        return made;
    });
}

}  // namespace app::prefabs
