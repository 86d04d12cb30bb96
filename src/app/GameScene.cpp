/*
 * Assembles the game scene object by object and registers the builders of all three scenes. The
 * managers that outlive a scene are made once; the rest is built on each call and wired by
 * pointers and references. The order follows those links: the match manager and level loader come
 * before the screens that use them, and the screens before the switcher and player rig.
 * registerScenes must run before a scene is opened by name.
 */
#include "app/GameScene.h"

#include <algorithm>

#include "app/OverlayPresses.h"
#include "app/StartupScene.h"
#include "app/player/PlayerRig.h"
#include "app/prefabs/CharacterPrefabs.h"
#include "app/prefabs/LevelPrefab.h"
#include "app/shop/ShopScene.h"
#include "app/ui/ScreenBuilders.h"
#include "characters/ObjectPool.h"
#include "core/MatchManager.h"
#include "core/ScreenSwitcher.h"
#include "levels/LevelCheck.h"
#include "levels/LevelLoader.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/VirtualCamera.h"
#include "platform/ui/Canvas.h"
#include "profile/PlayerProfile.h"
#include "services/Ads.h"
#include "services/AttributionStartup.h"
#include "services/Sounds.h"
#include "shop/SkinCatalogue.h"

namespace app {

using namespace platform;

namespace {

// The profile, the catalogue, the sounds and the ads wrapper live across scene loads: coming
// back from the shop finds them, and making them again would stack copies of kept objects.
bool keptManagersExist(Game& game) { return Sounds::instance(game) != nullptr; }

// Runs as a unit: keptManagersExist looks for Sounds alone and takes the others as present with
// it. A manager added here is therefore made once along with the rest.
void buildKeptManagers(Game& game) {
    game.createObject("PlayerProfile").addComponent<PlayerProfile>();

    fillSkinCatalogue(game.createObject("DataShop").addComponent<SkinCatalogue>());

    SceneObject& soundRoot = game.createObject("SoundManager");
    auto& sounds = soundRoot.addComponent<Sounds>();
    const AudioLibrary& clips = game.slot<AudioLibrary>();
    // Makes each source a child of the SoundManager object and returns a Ref for the fields of
    // Sounds to keep.
    auto source = [&](const char* name, std::shared_ptr<const AudioClip> clip, AudioChannel channel, bool loop) {
        auto& s = game.createObject(name, &soundRoot).addComponent<AudioSource>();
        s.clip = std::move(clip);
        s.channel = channel;
        s.loop = loop;
        return Ref<AudioSource>(&s);
    };
    // The win clip is just the starting one; the win and lose jingles are also handed over
    // separately below. Music alone loops and has its own channel, apart from the effects.
    sounds.jingleSource = source("audioGame", clips.win, AudioChannel::Effects, false);
    sounds.clickSource = source("audioClick", clips.click, AudioChannel::Effects, false);
    sounds.tickSource = source("audioOclock", clips.tick, AudioChannel::Effects, false);
    sounds.musicSource = source("musicGame", clips.music, AudioChannel::Music, true);
    sounds.captureClip = clips.bubble;
    sounds.rescueClip = clips.rescue;
    sounds.winJingle = clips.win;
    sounds.loseJingle = clips.lose;

    game.createObject("AdMediationManager").addComponent<Ads>();
}

}  // namespace

GameSceneParts buildGameScene(Game& game) {
    if (!keptManagersExist(game)) buildKeptManagers(game);
    // Outside the kept managers, so a new one is made each time the scene is built.
    game.createObject("AttributionManager").addComponent<AttributionStartup>();
    // Holds plain pointers into objects the game owns, so they are good only while this scene
    // lives.
    GameSceneParts parts;

    SceneObject& light = game.createObject("Directional Light");
    light.transform().setEulerAngles({50, -30, 0});
    auto& sun = light.addComponent<Light>();

    SceneObject& camera = game.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.addComponent<Camera>();
    // The overview the lobby shows until a match hands the camera to the player's character.
    SceneObject& overview = game.createObject("CM overview");
    overview.transform().setPosition({0, 14, -16});
    overview.transform().setEulerAngles({40, 0, 0});
    overview.addComponent<VirtualCamera>();

    SceneObject& managers = game.createObject("GameManager");
    MatchManager& gm = managers.addComponent<MatchManager>();
    // Tuning is loaded before the screens and the player rig are built, as both are given gm.
    gm.useTuning(MatchTuning::load(game));
    gm.setLevelLight(&sun);
    parts.matchManager = &gm;

    SceneObject& levelRoot = game.createObject("LoadLevel");
    LevelLoader& loader = levelRoot.addComponent<LevelLoader>();
    // Level content gets a parent of its own, apart from the tower objects that also hang under
    // LoadLevel.
    loader.levelParent = &game.createObject("posLevel", &levelRoot);
    SceneObject& tower = game.createObject("Tower", &levelRoot);
    // The y of 3 is half the cylinder's 6, and the base below keeps the same ratio, 0.25 for 0.5.
    // Change position and size together to keep both standing at the same level.
    tower.transform().setPosition({0, 3, 22});
    loader.tower = &tower.addComponent<MeshRenderer>(meshes::cylinder(1.2f, 6), Material::make({1, 0.6f, 0.35f, 1}));
    SceneObject& towerBase = game.createObject("GroundTower", &levelRoot);
    towerBase.transform().setPosition({0, 0.25f, 22});
    // Shares the tower's material object, so the tower has to be made first.
    loader.towerBase = &towerBase.addComponent<MeshRenderer>(meshes::cylinder(2.2f, 0.5f), loader.tower->material);
    // The first colour matches the one the tower starts with, though as a separate material.
    for (Color c :
         {Color{1, 0.6f, 0.35f, 1}, Color{0.45f, 0.75f, 1, 1}, Color{0.7f, 0.55f, 1, 1}, Color{0.5f, 0.85f, 0.5f, 1}})
        loader.towerMaterials.push_back(Material::make(c));
    // At least 1, so that code working with the count never meets zero when no templates are
    // found.
    loader.levelCount = std::max(1, countLevelTemplates(game));
    parts.levelLoader = &loader;

    SceneObject& canvasObject = game.createObject("Canvas");
    canvasObject.addComponent<Canvas>();
    parts.canvas = &canvasObject;
    // The screens take pointers to gm and the loader, and the resulting set feeds the switcher,
    // the rig and parts, so this call sits between them.
    const ui::GameScreens screens = ui::buildGameScreens(game, canvasObject, gm, &loader);
    ScreenSwitcher& panel = managers.addComponent<ScreenSwitcher>();
    ui::registerScreens(panel, screens);
    player::buildPlayerRig(game, camera, gm, screens);
    parts.screenSwitcher = &panel;
    parts.screens = screens.switcherScreens();

    // Footprints come from one pool, made when the scene starts.
    SceneObject& pools = game.createObject("ObjectPool");
    // Given to the pool as the object for its footprints, which keeps them grouped under
    // ObjectPool.
    SceneObject& prints = game.createObject("FootPrints", &pools);
    pools.addComponent<ObjectPool>().pools.push_back(prefabs::footprintPool(game, &prints));
    return parts;
}

void registerScenes(Game& game) {
    // Every game, windowed, headless or replayed, hears its input through the ads and the
    // purchase dialog while they cover it, as a person would.
    game.slot<OverlayPresses>();
    prefabs::registerLevelLoader(game);
    game.scenes().add("Startup", buildStartupScene);
    // The lambda drops the returned parts, which serve callers that build the scene directly.
    game.scenes().add("GameScene", [](Game& g) { buildGameScene(g); });
    game.scenes().add("SceneShop", buildShopScene);
}

}  // namespace app
