/*
 * Turns parsed level data into one template tree and registers the loader that does so from a JSON
 * file. levelTemplate builds the geometry first, then the props, patrol points, characters and
 * cameras, and last the LevelSetup, which needs pointers to several of them. Hiders, seekers,
 * coins and puddles are made as short-lived templates, fitted out, and copied under the level's
 * root; the copies are what remains. Boxes are drawn by kind, but each collides as its full box.
 */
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
    // Searched from the front for an exactly equal colour, which is fine for the few colours of a
    // level. The cache lives for one levelTemplate call; shared ownership lets the materials
    // outlast it.
    std::vector<std::pair<Color, std::shared_ptr<Material>>> made;
    std::shared_ptr<Material> of(Color c) {
        for (auto& [colour, m] : made)
            if (colour == c) return m;
        made.emplace_back(c, Material::make(c));
        return made.back().second;
    }
};

Color shaded(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

/// A drawn part of a prop, placed in the prop's own frame.
void part(Game& game, SceneObject& prop, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, Vec3 at,
          Vec3 scale = Vec3{1}) {
    SceneObject& p = game.createObject("Part", &prop);
    p.transform().setLocalPosition(at);
    p.transform().setLocalScale(scale);
    p.addComponent<MeshRenderer>(std::move(mesh), std::move(material));
}

/// Draws the props that are not plain boxes out of the game's meshes, inside their box.
void drawProp(Game& game, SceneObject& o, const LevelBox& b, MaterialCache& materials) {
    const Vec3 s = b.size;
    // The prop's origin is the middle of its box, so this is the box's underside and -low its top.
    const float low = -s.y * 0.5f;
    switch (b.kind) {
        case LevelBox::Kind::Pillar:
            part(game, o, meshes::cylinder(0.5f, 1.0f, 20), materials.of(b.color), {0, 0, 0}, s);
            return;
        case LevelBox::Kind::Bush:
            part(game, o, meshes::sphere(0.5f, 16, 10), materials.of(b.color), {0, 0, 0}, s);
            return;
        case LevelBox::Kind::Tree: {
            // The crown is centred at 0.68 of the height and is 0.65 of it tall, so it starts at
            // about 0.355 and hides the trunk's end at 0.45. For a height of 4 the trunk is 1.8
            // tall and the crown starts at 1.42. The crown is 2.2 times as wide as the box, and so
            // wider than the collider.
            const float trunk = s.y * 0.45f;
            part(game, o, meshes::cylinder(0.5f, 1.0f, 12), materials.of({0.52f, 0.36f, 0.22f, 1}),
                 {0, low + trunk * 0.5f, 0}, {s.x * 0.35f, trunk, s.z * 0.35f});
            part(game, o, meshes::sphere(0.5f, 16, 10), materials.of(b.color), {0, low + s.y * 0.68f, 0},
                 {s.x * 2.2f, s.y * 0.65f, s.z * 2.2f});
            return;
        }
        case LevelBox::Kind::Table: {
            // Legs thin out on small tables so that they do not meet. For a size of 1.6 x 0.9 x
            // 0.8 they are 0.14 thick, stand at x 0.66 either side, and run from -0.45 up to 0.33,
            // where the top begins.
            const float top = 0.12f, leg = std::min({0.14f, s.x * 0.2f, s.z * 0.2f});
            part(game, o, meshes::roundedBox({s.x, top, s.z}, 0.04f), materials.of(b.color), {0, -low - top * 0.5f, 0});
            for (float x : {-1.0f, 1.0f})
                for (float z : {-1.0f, 1.0f})
                    part(game, o, meshes::box({leg, s.y - top, leg}), materials.of(shaded(b.color, 0.7f)),
                         {x * (s.x * 0.5f - leg), -top * 0.5f, z * (s.z * 0.5f - leg)});
            return;
        }
        case LevelBox::Kind::Shelf: {
            // Along its longer side: a back board, two ends and four boards, goods on them.
            const bool alongX = s.x >= s.z;
            const float length = alongX ? s.x : s.z, depth = alongX ? s.z : s.x, board = 0.08f;
            // Both helpers take u along the shelf and v across it and swap x and z when the shelf
            // runs along z, so the code below is written once for both directions.
            auto plan = [&](float u, float v) { return alongX ? Vec3{u, 0, v} : Vec3{v, 0, u}; };
            auto extent = [&](float u, float h, float v) { return alongX ? Vec3{u, h, v} : Vec3{v, h, u}; };
            const auto wood = materials.of(b.color);
            part(game, o, meshes::box(extent(length, s.y, board)), materials.of(shaded(b.color, 0.75f)), {0, 0, 0});
            for (float u : {-1.0f, 1.0f})
                part(game, o, meshes::box(extent(board, s.y, depth)), wood, plan(u * (length - board) * 0.5f, 0));
            for (int i = 0; i < 4; ++i) {
                // Dividing by 3.5 instead of 3 leaves half a step free above the fourth board, so
                // the ends rise past it. For a height of 2 the step is 0.55, and the boards'
                // centres lie at -0.96, -0.41, 0.14 and 0.69.
                const float y = low + board * 0.5f + i * (s.y - board) / 3.5f;
                part(game, o, meshes::box(extent(length, board, depth)), wood, plan(0, 0) + Vec3{0, y, 0});
                if (i == 3) continue;
                const auto goods = materials.of(i % 2 ? Color{0.85f, 0.45f, 0.35f, 1} : Color{0.45f, 0.6f, 0.85f, 1});
                // Goods fill 0.6 of a step, which leaves air under the next board. The top board
                // carries none.
                const float h = (s.y - board) / 3.5f * 0.6f;
                part(game, o, meshes::roundedBox(extent(length * 0.8f, h, depth * 0.7f), 0.05f), goods,
                     Vec3{0, y + board * 0.5f + h * 0.5f, 0});
            }
            return;
        }
        default: {
            const bool floor = b.kind == LevelBox::Kind::Floor;
            // Floors keep square edges, since rounded ones would show grooves where slabs meet.
            // Thin boxes get less rounding: a wall 0.2 thick gets 0.04.
            const float rounding = floor ? 0.0f : std::min({0.08f, s.x * 0.2f, s.z * 0.2f});
            o.addComponent<MeshRenderer>(rounding > 0 ? meshes::roundedBox(s, rounding) : meshes::box(s),
                                         materials.of(b.color));
        }
    }
}

void addBox(Game& game, SceneObject& parent, const LevelBox& b, MaterialCache& materials, const char* name) {
    SceneObject& o = game.createObject(name, &parent);
    o.transform().setLocalPosition(b.center);
    o.transform().setLocalEulerAngles({0, b.yaw, 0});
    const bool floor = b.kind == LevelBox::Kind::Floor;
    drawProp(game, o, b, materials);
    // The collider takes the whole box whatever was drawn, so a round pillar or a table with open
    // space under it still blocks as a box.
    o.addComponent<BoxCollider>().size = b.size;
    // The perception cones test only SightObstacle for cover, so a box left on Default can be seen
    // past. A floor stays on Default even if its data says it blocks sight.
    o.setLayer(!floor && b.blocksSight ? layers::SightObstacle : layers::Default);
}

// The cones go on the template before it is copied, so the copy comes with them. The template is
// destroyed on return; the returned reference is to the copy, which belongs to `root`.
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
    // The navmesh input comes from the level data, not from the objects built above, so a change
    // to how a prop is drawn does not alter where agents can walk.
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
    // One template serves all the hiders, so the lookout has to be added before the first copy is
    // made.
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
    // The direction runs from the camera to its target, so the two points must differ: a zero
    // vector gives no direction to look in.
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
        // A file that cannot be read or parsed is logged and yields null, so nothing is built from
        // partly read data.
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
