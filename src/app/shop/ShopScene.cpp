/*
 * Builds the skin shop's scene and the catalogue of skins it offers. fillSkinCatalogue turns the
 * design tables into meshes, materials and icon backdrops, joining each hider skin with the
 * worker's torso into one mesh. buildShopScene sets up light, camera, preview figures and canvas,
 * and hands the parts to ShopScreen, which must exist before the widgets because their presses are
 * bound to it. No skin tile is made here: ShopScreen receives an inactive template and two empty
 * grids.
 */
#include "app/shop/ShopScene.h"

#include <cmath>
#include <string>
#include <vector>

#include "app/prefabs/CharacterFigures.h"
#include "app/prefabs/PrefabShapes.h"
#include "app/ui/UiKit.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UiSystem.h"
#include "shop/PreviewSpin.h"
#include "shop/ShopScreen.h"
#include "shop/ShopTile.h"
#include "shop/SkinCatalogue.h"
#include "shop/SkinIcon.h"

namespace app {

using namespace platform;
using namespace app::ui;
namespace pal = app::ui::palette;

namespace {

// ---- skin meshes ---------------------------------------------------------------------------
//
// A hider skin's mesh replaces the torso ("BodyMesh") of the worker figure, so it is the torso
// with the skin's pattern and accessory merged in, in the torso's own space: origin at the
// middle of the torso, the head's centre 0.5 above it, the top of the helmet at 0.79, the face
// towards +z.

constexpr float kHeadY = 0.5f;  ///< centre of the head [torso space]
constexpr float kHelmetTop = 0.79f;

// One part of a merged mesh. The part is scaled first, then turned, then moved, so `at` is where
// its own origin ends up whatever the turn and scale.
struct Piece {
    std::shared_ptr<Mesh> mesh;
    Vec3 at{0};
    Vec3 euler{0};  ///< degrees
    Vec3 scale{1};
};

// Bakes each piece's transform into its vertices and joins everything into one mesh with one index
// list. Positions and triangles are all that is carried over from the pieces; normals and bounds
// are worked out again for the result. The source meshes are left as they are, so pieces may share
// one.
std::shared_ptr<Mesh> merge(const std::string& name, const std::vector<Piece>& pieces) {
    std::vector<Vec3> positions;
    std::vector<std::uint32_t> indices;
    for (const Piece& p : pieces) {
        const Mat4 m =
            glm::translate(Mat4(1.0f), p.at) * glm::mat4_cast(math::euler(p.euler)) * glm::scale(Mat4(1.0f), p.scale);
        // A piece's indices count from its own first vertex, so they are shifted by the number of
        // vertices already joined: after a torso of 100 vertices, index 5 of the next piece
        // becomes 105. This has to be read before the piece's own vertices are appended.
        const auto base = static_cast<std::uint32_t>(positions.size());
        for (const Vec3& v : p.mesh->vertices())
            positions.push_back(Vec3(m * Vec4(v, 1)));
        for (std::uint32_t i : p.mesh->triangles())
            indices.push_back(base + i);
    }
    auto mesh = std::make_shared<Mesh>(name);
    mesh->setVertices(std::move(positions));
    mesh->setTriangles(indices);
    // Both steps work from the finished geometry, so they come after the vertices and triangles
    // are set.
    mesh->recalculateNormals();
    mesh->recalculateBounds();
    return mesh;
}

/// A cone of `radius` and `height` standing on its base at the origin.
std::shared_ptr<Mesh> cone(float radius, float height, int segments = 20) {
    // Vertex 0 is the tip, vertex 1 the centre of the base, and the ring starts at 2. The ring has
    // segments + 1 points, the last in the same place as the first, so the triangle loop can use i
    // + 1 without wrapping round. With 20 segments that makes 23 vertices and 40 triangles.
    std::vector<Vec3> v{{0, height, 0}, {0, 0, 0}};
    std::vector<std::uint32_t> t;
    for (int i = 0; i <= segments; ++i) {
        const float a = static_cast<float>(i) / static_cast<float>(segments) * 2.0f * 3.14159265f;
        v.push_back({std::sin(a) * radius, 0, std::cos(a) * radius});
    }
    for (int i = 0; i < segments; ++i) {
        const auto a = static_cast<std::uint32_t>(2 + i), b = static_cast<std::uint32_t>(3 + i);
        // Two triangles per segment: a side from the tip and a slice of the base from its centre.
        // The base takes the ring points in the opposite order, so that it faces down while the
        // side faces outwards.
        t.insert(t.end(), {0, a, b, 1, b, a});
    }
    auto mesh = std::make_shared<Mesh>("Cone");
    mesh->setVertices(std::move(v));
    mesh->setTriangles(t);
    mesh->recalculateNormals();
    return mesh;
}

Piece torso() { return {prefabs::hiderTorsoMesh()}; }

struct HiderSkinDesign {
    const char* name;
    Color body;
    int price;  ///< gold
    std::vector<Piece> extras;
};

// Lists the hider skins in catalogue order: the place in this list becomes the skin's index, so a
// skin inserted in the middle shifts those after it. A design holds just what is added to the
// torso; fillSkinCatalogue puts in the torso itself. The extras are built anew on each call.
std::vector<HiderSkinDesign> hiderSkins() {
    std::vector<HiderSkinDesign> skins;
    skins.push_back({"Worker", {1.0f, 0.55f, 0.1f, 1}, 0, {}});

    std::vector<Piece> stripes;  // three raised bands round the torso
    for (float y : {-0.18f, 0.0f, 0.18f})
        stripes.push_back({meshes::roundedBox({0.5f, 0.06f, 0.34f}, 0.03f), {0, y, 0}});
    skins.push_back({"Mint stripes", {0.35f, 0.9f, 0.7f, 1}, 150, stripes});

    // The dome is centred at 0.79 - 0.06 = 0.73 and flattened to 0.7 of its height; the peak is
    // pushed 0.22 towards +z, over the face.
    skins.push_back({"Red cap",
                     {0.92f, 0.22f, 0.25f, 1},
                     200,
                     {{meshes::sphere(0.23f, 20, 10), {0, kHelmetTop - 0.06f, 0}, Vec3{0}, {1, 0.7f, 1}},
                      {meshes::roundedBox({0.34f, 0.03f, 0.22f}, 0.01f), {0, kHelmetTop - 0.07f, 0.22f}}}});

    skins.push_back({"Top hat",
                     {0.55f, 0.35f, 0.9f, 1},
                     300,
                     {{meshes::cylinder(0.3f, 0.04f, 24), {0, kHelmetTop - 0.02f, 0}},
                      {meshes::cylinder(0.18f, 0.34f, 24), {0, kHelmetTop + 0.15f, 0}},
                      {meshes::roundedBox({0.46f, 0.05f, 0.32f}, 0.02f), {0, -0.22f, 0}}}});

    // Things worn on the back have a negative z, since the face looks towards +z. The two straps
    // mirror each other at x = ±0.14.
    skins.push_back({"Backpacker",
                     {0.5f, 0.62f, 0.25f, 1},
                     400,
                     {{meshes::roundedBox({0.38f, 0.46f, 0.2f}, 0.07f), {0, 0.02f, -0.24f}},
                      {meshes::roundedBox({0.3f, 0.12f, 0.08f}, 0.03f), {0, -0.12f, -0.36f}},
                      {meshes::roundedBox({0.06f, 0.62f, 0.33f}, 0.02f), {-0.14f, 0.02f, 0}},
                      {meshes::roundedBox({0.06f, 0.62f, 0.33f}, 0.02f), {0.14f, 0.02f, 0}}}});

    std::vector<Piece> party{{cone(0.16f, 0.42f), {0, kHelmetTop - 0.05f, 0}, {-8, 0, 0}},
                             {meshes::sphere(0.05f, 10, 8), {0, kHelmetTop + 0.36f, 0.05f}}};
    // The dots lie on the front of the torso at z = 0.15, squashed to half their depth so that
    // they look like flat spots rather than balls.
    for (Vec3 dot : {Vec3{-0.12f, 0.15f, 0.15f}, Vec3{0.1f, 0.05f, 0.15f}, Vec3{-0.05f, -0.12f, 0.15f},
                     Vec3{0.14f, -0.18f, 0.15f}, Vec3{0.0f, 0.22f, 0.15f}})
        party.push_back({meshes::sphere(0.045f, 10, 8), dot, Vec3{0}, {1, 1, 0.5f}});
    skins.push_back({"Party", {1.0f, 0.45f, 0.7f, 1}, 500, party});

    std::vector<Piece> crown{{meshes::cylinder(0.2f, 0.08f, 24), {0, kHelmetTop - 0.01f, 0}}};
    // Eight points stand 45 degrees apart on a circle of radius 0.17. Point 0 is at the front
    // (+z), and point 2, at 90 degrees, is at x = 0.17, z = 0.
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 45.0f * kDegToRad;
        crown.push_back({cone(0.05f, 0.14f, 8), {std::sin(a) * 0.17f, kHelmetTop + 0.03f, std::cos(a) * 0.17f}});
    }
    crown.push_back({meshes::roundedBox({0.5f, 0.12f, 0.34f}, 0.04f), {0, -0.25f, 0}});
    skins.push_back({"Royal", {1.0f, 0.82f, 0.2f, 1}, 650, crown});

    skins.push_back({"Caped hero",
                     {0.2f, 0.45f, 0.95f, 1},
                     800,
                     {{meshes::roundedBox({0.56f, 0.95f, 0.04f}, 0.02f), {0, -0.12f, -0.2f}, {-10, 0, 0}},
                      {meshes::roundedBox({0.5f, 0.08f, 0.34f}, 0.03f), {0, -0.2f, 0}},
                      {meshes::roundedBox({0.14f, 0.12f, 0.05f}, 0.03f), {0, -0.2f, 0.17f}},
                      {meshes::roundedBox({0.5f, 0.06f, 0.33f}, 0.02f), {0, 0.28f, 0}}}});

    skins.push_back({"Robot",
                     {0.72f, 0.76f, 0.82f, 1},
                     1000,
                     {{meshes::cylinder(0.025f, 0.3f, 8), {0, kHelmetTop + 0.12f, 0}},
                      {meshes::sphere(0.06f, 12, 8), {0, kHelmetTop + 0.3f, 0}},
                      {meshes::roundedBox({0.18f, 0.12f, 0.3f}, 0.04f), {-0.28f, 0.26f, 0}},
                      {meshes::roundedBox({0.18f, 0.12f, 0.3f}, 0.04f), {0.28f, 0.26f, 0}},
                      {meshes::roundedBox({0.22f, 0.16f, 0.04f}, 0.03f), {0, 0.05f, 0.16f}}}});

    // The paired parts, ears at x = ±0.09 and cones at x = ±0.06, have opposite turns about z. A
    // change to one side needs the same change, with x and the turn negated, on its twin.
    skins.push_back({"Bunny",
                     {0.97f, 0.95f, 0.92f, 1},
                     1200,
                     {{meshes::capsule(0.055f, 0.36f, 12, 3), {-0.09f, kHelmetTop + 0.1f, 0}, {0, 0, 12}},
                      {meshes::capsule(0.055f, 0.36f, 12, 3), {0.09f, kHelmetTop + 0.1f, 0}, {0, 0, -12}},
                      {cone(0.06f, 0.12f, 10), {-0.06f, 0.27f, 0.17f}, {0, 0, 90}},
                      {cone(0.06f, 0.12f, 10), {0.06f, 0.27f, 0.17f}, {0, 0, -90}},
                      {meshes::sphere(0.1f, 12, 8), {0, -0.2f, -0.17f}}}});
    return skins;
}

struct SeekerSkinDesign {
    const char* name;
    Color fur;
    Color glow;  ///< emissive sheen, black for plain fur
    int price;   ///< gold
};

// The order here is the catalogue order, as with the hider skins. Seeker skins differ in material
// alone: the last three add a glow to the fur colour, and the others leave it black.
const SeekerSkinDesign kSeekerSkins[] = {
    {"Sky", {0.2f, 0.55f, 1.0f, 1}, {0, 0, 0, 1}, 0},
    {"Lime", {0.55f, 0.9f, 0.2f, 1}, {0, 0, 0, 1}, 200},
    {"Tangerine", {1.0f, 0.55f, 0.12f, 1}, {0, 0, 0, 1}, 300},
    {"Grape", {0.52f, 0.28f, 0.85f, 1}, {0, 0, 0, 1}, 400},
    {"Cherry", {0.88f, 0.12f, 0.22f, 1}, {0, 0, 0, 1}, 550},
    {"Lagoon", {0.1f, 0.75f, 0.72f, 1}, {0, 0, 0, 1}, 700},
    {"Snow", {0.95f, 0.96f, 1.0f, 1}, {0, 0, 0, 1}, 850},
    {"Midnight", {0.16f, 0.16f, 0.26f, 1}, {0.1f, 0.05f, 0.3f, 1}, 1000},
    {"Gold rush", {1.0f, 0.78f, 0.15f, 1}, {0.3f, 0.2f, 0.0f, 1}, 1300},
    {"Neon", {0.3f, 1.0f, 0.45f, 1}, {0.1f, 0.45f, 0.15f, 1}, 1600},
};

// Moves each channel the fraction k of its way to white: 0.2 with k = 0.75 becomes 0.2 + 0.8 ×
// 0.75 = 0.8. With k = 0 the colour stays, with k = 1 it is white; alpha is set to 1 whatever it
// was.
Color lighter(Color c, float k) { return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, 1}; }

// ---- the tile ------------------------------------------------------------------------------

constexpr Vec2 kTileSize{124, 176};

/// The tile template: a white card with the skin's portrait on its backdrop, the price on a
/// green buy button (an "OWNED" tag under it shows once it is gone), and a gold frame.
SceneObject& tileTemplate(Game& game, SceneObject& holder) {
    SceneObject& root = game.createObject("ItemShop", &holder);
    root.setActive(false);
    root.addComponent<UiRect>().place(kCentre, {0, 0}, kTileSize);
    ShopTile& item = root.addComponent<ShopTile>();
    root.addComponent<Image>().sprite = Sprite::solid(18, pal::kCard);
    // The whole card is a button of its own, besides the buy button on it: the card calls
    // onTilePressed, the buy button onBuyPressed. Handlers are bound by name, so a renamed
    // ShopTile method needs its string changed here too.
    Button& press = root.addComponent<Button>();
    press.pressedScale = 0.97f;
    press.bind(item, "onTilePressed");

    SceneObject& backdrop = element(root, "imgProduct", kTop, {0, -62}, {110, 110});
    item.iconBackdrop = &picture(backdrop, Sprite::solid(14, {0.9f, 0.93f, 1, 1}));
    SceneObject& portrait = fill(backdrop, "portrait", 2);
    item.portrait = &portrait.addComponent<SkinIcon>();
    item.portrait->margin = 0.04f;

    SceneObject& owned = label(root, "owned", kBottom, {0, 26}, {112, 36}, "OWNED", inkText(22)).object();
    owned.setActive(false);
    item.ownedTag = &owned;
    // Four digits of price fit beside the coin.
    ButtonParts buy = button(root, "btnBuy", kBottom, {0, 28}, {112, 44}, "0", {pal::kGreen, Icon::Coin, 20, 16});
    buy.button->bind(item, "onBuyPressed");
    item.buyButton = buy.root;
    item.priceLabel = buy.text;

    SceneObject& frame = fill(root, "boder", -4);
    frame.addComponent<Image>().sprite = Sprite::frame(22, 6, pal::kGold);
    // The frame covers the whole card, so it must not catch the presses meant for the card and the
    // buy button beneath it.
    frame.getComponent<Image>()->raycastTarget = false;
    frame.setActive(false);
    item.selectionFrame = &frame;
    return root;
}

/// One tab's page: a grid of tiles in a container.
SceneObject& tilePage(SceneObject& parent, const char* name, Ref<SceneObject>& container) {
    SceneObject& page = fill(parent, name);
    SceneObject& grid = element(page, "grid", kCentre, {0, -38}, {680, 372});
    LayoutGroup& layout = grid.addComponent<LayoutGroup>();
    layout.kind = LayoutGroup::Kind::Grid;
    layout.cellSize = kTileSize;
    // Five tiles with four gaps take 5 × 124 + 4 × 12 = 668 of the grid's 680 in width, and two
    // rows take 2 × 176 + 12 = 364 of its 372 in height. That holds the ten skins of each list; an
    // eleventh would start a third row, for which there is no room.
    layout.columns = 5;
    layout.spacing = 12;
    // The caller needs both objects: the page, to show or hide a tab, and the grid, to put the
    // tiles in.
    container = &grid;
    return page;
}

}  // namespace

// Both lists are emptied before they are filled, so a second call replaces the skins instead of
// adding them twice.
void fillSkinCatalogue(SkinCatalogue& shop) {
    shop.hiderSkins.clear();
    for (const HiderSkinDesign& s : hiderSkins()) {
        // The torso goes in first with no offset, turn or scale, so the merged mesh keeps the
        // torso's origin and can take its place on the figure.
        std::vector<Piece> pieces{torso()};
        pieces.insert(pieces.end(), s.extras.begin(), s.extras.end());
        HiderSkin p;
        p.bodyMesh = merge(std::string("Body ") + s.name, pieces);
        p.bodyMaterial = Material::make(s.body);
        p.bodyMaterial->name = s.name;
        p.handMaterial = Material::make(s.body);
        // The portrait's backdrop is a pale tint of the skin's own colour, so the figure stands
        // out against it.
        p.iconSprite = Sprite::solid(14, lighter(s.body, 0.75f));
        p.price = s.price;
        shop.hiderSkins.push_back(std::move(p));
    }
    shop.seekerSkins.clear();
    for (const SeekerSkinDesign& s : kSeekerSkins) {
        SeekerSkin g;
        g.bodyMaterial = Material::make(s.fur);
        g.bodyMaterial->name = s.name;
        g.bodyMaterial->emissive = s.glow;
        g.iconSprite = Sprite::solid(14, lighter(s.fur, 0.7f));
        g.price = s.price;
        shop.seekerSkins.push_back(std::move(g));
    }
}

void buildShopScene(Game& game) {
    SceneObject& light = game.createObject("Directional Light");
    light.transform().setEulerAngles({45, -30, 0});
    light.addComponent<Light>();

    // The camera looks along +z at the figures, which stand to the left of the tile panel.
    SceneObject& cameraObject = game.createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    Camera& camera = cameraObject.addComponent<Camera>();
    camera.followRig = false;
    camera.backgroundColor = {0.55f, 0.74f, 0.98f, 1};
    cameraObject.transform().setPosition({0, 2.2f, -7.8f});
    // The stage is at z = -1.2, which is 6.6 ahead of the camera. Tilted 6 degrees down from a
    // height of 2.2, the view's centre meets it at about 2.2 - 6.6 × 0.105 = 1.5.
    cameraObject.transform().setEulerAngles({6, 0, 0});

    SceneObject& stage = game.createObject("Stage");
    stage.transform().setPosition({-3.3f, 0, -1.2f});
    // Lowered by half its height of 0.3, so that its top is level with the stage's origin, where
    // the figures stand.
    prefabs::shape(game, stage, "Podium", meshes::cylinder(1.4f, 0.3f, 40), Material::make({1, 1, 1, 1}),
                   {0, -0.15f, 0});

    // Both preview figures stand at the stage's origin and would overlap if shown together.
    // ShopScreen is given each figure's root, to show or hide it, and its body, to dress it in a
    // skin.
    SceneObject& modelPlayer = game.createObject("PreviewPlayer", &stage);
    modelPlayer.transform().setLocalScale(Vec3{1.5f});
    modelPlayer.addComponent<PreviewSpin>();
    const prefabs::CharacterFigure hider = prefabs::buildHiderFigure(game, modelPlayer);
    SceneObject& seekerModel = game.createObject("PreviewGrubble", &stage);
    seekerModel.transform().setLocalScale(Vec3{0.95f});
    seekerModel.addComponent<PreviewSpin>();
    // The blue seeker: the one that wears the seeker skin in a match.
    const prefabs::CharacterFigure seekerFigure = prefabs::buildSeekerFigure(game, seekerModel, true);

    SceneObject& managerObject = game.createObject("ShopManager");
    ShopScreen& shop = managerObject.addComponent<ShopScreen>();
    shop.hiderPreviewBody = hider.body;
    shop.seekerPreviewBody = seekerFigure.body;
    shop.hiderPreview = &modelPlayer;
    shop.seekerPreview = &seekerModel;

    SceneObject& canvasObject = game.createObject("Canvas");
    canvasObject.addComponent<Canvas>();

    // The back button and the gold, over the scene.
    ButtonParts back =
        button(canvasObject, "btnBack", kTopLeft, {70, -60}, {92, 92}, "", {pal::kOrange, Icon::Arrow, 40, 30, true});
    // Half a turn about z reverses the arrow. The icon is held by pointer, so it is tested before
    // use.
    if (back.icon) back.icon->object().transform().setLocalEulerAngles({0, 0, 180});
    back.button->bind(shop, "onBackPressed");
    SceneObject& gold = element(canvasObject, "gold", kTopLeft, {260, -60}, {220, 70});
    // The huge corner radius asks for fully rounded ends, whatever the height of the box.
    picture(gold, Sprite::solid(1e6f, pal::kGlass));
    picture(element(gold, "coin", {0, 0.5f}, {40, 0}, {50, 50}), Sprite::ofIcon(Icon::Coin, pal::kGold));
    shop.goldBalanceLabel =
        &label(gold, "txtGold", {0, 0.5f}, {135, 0}, {140, 60}, "0", {40, pal::kWhite, Align::Left});

    // The panel of tabs and tiles on the right.
    SceneObject& panel = card(canvasObject, "panel", Vec2{1, 0.5f}, {-380, -30}, {720, 560}, pal::kCard, 34);
    // Both tab buttons are built in orange; with these two sprites and the tab faces set below,
    // ShopScreen can tell the open tab from the other.
    shop.selectedTabSprite = Sprite::solid(24, pal::kOrange);
    shop.unselectedTabSprite = Sprite::solid(24, {0.62f, 0.68f, 0.8f, 1});
    ButtonParts tabPlayer =
        button(panel, "imgTypePlayer", kTop, {-170, -50}, {300, 70}, "HIDERS", {pal::kOrange, Icon::None, 34, 24});
    ButtonParts seekerTab =
        button(panel, "imgTypeGrubble", kTop, {170, -50}, {300, 70}, "GRUBBLE", {pal::kOrange, Icon::None, 34, 24});
    // The bound number is passed to openTab: 0 from the hiders' tab, 1 from the seekers'.
    tabPlayer.button->bind(shop, "openTab", 0);
    seekerTab.button->bind(shop, "openTab", 1);
    shop.hiderTabButton = tabPlayer.face;
    shop.seekerTabButton = seekerTab.face;

    shop.hiderTilePage = &tilePage(panel, "shopProductPlayer", shop.hiderTileContainer);
    shop.seekerTilePage = &tilePage(panel, "shopProductGrubble", shop.seekerTileContainer);
    // The two pages fill the same panel, so the second starts hidden and the hiders' page is the
    // one seen at first.
    shop.seekerTilePage->setActive(false);

    // The tile template waits, inactive, under the manager: it dies with the scene.
    shop.tileTemplate = &tileTemplate(game, managerObject);

    // Esc and the pad's B, back and start leave the shop; keys and the pad start on the first tab.
    UiSystem& ui = game.slot<UiSystem>();
    ui.setCancelButton(back.button);
    if (ui.keysInUse()) ui.setFocus(tabPlayer.button);
}

}  // namespace app
