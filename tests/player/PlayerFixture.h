/*
 * Builds a complete playable level in code, so that a test can drive the real components frame by
 * frame instead of replacing them with fakes. A PlayerLayout says who stands where and which side
 * the player takes; buildLevel turns it into a scene, runs one frame in the lobby and then sets
 * the player pointer. From there play starts the match and hunt ends the hiding countdown, in that
 * order, while hold feeds keys to the input. The scene objects belong to the game inherited from
 * MatchFixture, so the pointers kept here are valid only until that game is replaced.
 */
#pragma once
// A level for the player tests: the game's managers, the main camera, the in-match screen as
// a canvas with the look area and the movement stick, the player rig as the game scene builds
// it, a floor to stand on, a level set-up, and hiders and seekers from the game's own
// character templates.

#include <gtest/gtest.h>

#include <vector>

#include "app/player/PlayerRig.h"
#include "app/prefabs/CharacterPrefabs.h"
#include "app/ui/ScreenBuilders.h"
#include "characters/Character.h"
#include "core/MatchFixture.h"
#include "core/MatchManager.h"
#include "core/ScreenSwitcher.h"
#include "levels/LevelSetup.h"
#include "platform/input/Input.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshLibrary.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DragArea.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiRect.h"
#include "player/FirstPersonHands.h"
#include "player/HandSkin.h"
#include "player/LookCamera.h"
#include "player/PlayerMovement.h"
#include "profile/PlayerProfile.h"
#include "shop/SkinCatalogue.h"
#include "support/Tuning.h"

// The defaults give a hider player at the origin, one more hider and two seekers far enough away
// to leave the player alone at first. When the player seeks, playerAt replaces the first entry of
// seekers, which must then not be empty.
struct PlayerLayout {
    bool playerHides = true;
    platform::Vec3 playerAt{0, 0, 0};
    std::vector<platform::Vec3> hiders{{-6, 0, 6}};               ///< AI hiders besides the player's
    std::vector<platform::Vec3> seekers{{0, 0, 25}, {25, 0, 0}};  ///< the first blue, the second pink
    int hiderSkin = 2;
    int seekerSkin = 3;
};

struct PlayerFixture : MatchFixture {
    SkinCatalogue* shop = nullptr;
    LevelSetup* level = nullptr;
    platform::SceneObject* cameraObject = nullptr;
    platform::Joystick* stick = nullptr;
    platform::DragArea* lookArea = nullptr;
    app::player::PlayerRig rig;
    Character* player = nullptr;

    // Meant to run once for each game. It appends to hiders and seekers without clearing them, so
    // a test that builds a second level has to empty both lists first.
    void buildLevel(const PlayerLayout& layout = PlayerLayout{}) {
        platform::Game& g = *game;
        shop = &addProfileAndCatalogue(layout.hiderSkin, layout.seekerSkin);
        gm = &g.createObject("GameManager").addComponent<MatchManager>();
        gm->setPlayerSide(layout.playerHides ? PlayerSide::Hider : PlayerSide::Seeker);
        // Short, round values keep the simulated time small. Tests work out their waits from
        // gm->tuning() where they can, but some have these numbers built in.
        testsupport::tune(*gm, [](MatchTuning& t) {
            t.baseMoveSpeed = 4;
            t.idleTimeBeforeSeekerSent = 1;
            t.invisibleTime = 2;
        });

        cameraObject = &g.createObject("Main Camera");
        cameraObject->setTag("MainCamera");
        cameraObject->addComponent<platform::Camera>();

        addScreens();
        screens[1]->addComponent<platform::Canvas>();
        display = &screens[1]->addComponent<MatchHud>();
        platform::SceneObject& row = g.createObject("dots", screens[1]);
        // The bound is inclusive because the player's hider is not part of layout.hiders: one AI
        // hider gives two dots, one for each hider created below.
        for (std::size_t i = 0; i <= layout.hiders.size(); ++i)
            g.createObject("dot", &row).addComponent<platform::Image>();
        display->captureDotRow = &row;
        platform::SceneObject& area = g.createObject("LookArea", screens[1]);
        // The look area fills its parent, so a drag can begin in the middle of the screen, away
        // from the stick.
        area.addComponent<platform::UiRect>().stretch();
        lookArea = &area.addComponent<platform::DragArea>();
        platform::SceneObject& stickObject = g.createObject("Joystick", screens[1]);
        stickObject.addComponent<platform::UiRect>().place({0, 0}, {200, 190}, {300, 300});
        stick = &stickObject.addComponent<platform::Joystick>();
        gm->setMoveJoystick(stick);

        app::ui::GameScreens ui;
        ui.matchHudRoot = screens[1];
        ui.lookArea = lookArea;
        ui.joystick = stick;
        // The rig is connected to the camera, the look area and the stick here, so all of them
        // must exist by now.
        rig = app::player::buildPlayerRig(g, *cameraObject, *gm, ui);

        platform::SceneObject& floor = g.createObject("Floor");
        // Half of the 0.5 thickness below zero puts the floor's top at y = 0, the height at which
        // the characters are placed.
        floor.transform().setPosition({0, -0.25f, 0});
        floor.addComponent<platform::BoxCollider>().size = {80, 0.5f, 80};
        platform::NavBuildInput nav;
        platform::NavBox box;
        // Navigation gets its own description of the floor, separate from the collider. Both must
        // change together, or characters would find paths where there is no ground to stand on.
        box.center = {0, -0.25f, 0};
        box.size = {80, 0.5f, 80};
        nav.boxes.push_back(box);
        EXPECT_TRUE(g.slot<platform::NavigationWorld>().build(nav).ok);

        platform::SceneObject& levelRoot = g.createObject("Level");
        level = &levelRoot.addComponent<LevelSetup>();
        platform::SceneObject& points = g.createObject("pointAi", &levelRoot);
        for (platform::Vec3 p : {platform::Vec3{-20, 0, -20}, platform::Vec3{20, 0, -20}})
            g.createObject("point", &points).transform().setPosition(p);
        level->patrolPointRoot = &points;
        platform::SceneObject& parent = g.createObject("parentCharacterAI", &levelRoot);
        level->hiderRoot = &parent;

        const auto hiderTemplate = app::prefabs::hider(g);
        // The first hider stands at playerAt whichever side the player takes, so there is one more
        // hider than layout.hiders lists, and hiders.front() is the player when the player hides.
        std::vector<platform::Vec3> hiderSpots{layout.playerAt};
        hiderSpots.insert(hiderSpots.end(), layout.hiders.begin(), layout.hiders.end());
        for (platform::Vec3 at : hiderSpots) {
            platform::SceneObject& o = g.instantiate(*hiderTemplate, &parent);
            o.transform().setPosition(at);
            hiders.push_back(o.getComponent<Character>());
        }
        for (std::size_t i = 0; i < layout.seekers.size(); ++i) {
            // The template depends on the index: the first seeker is the blue one and any other is
            // pink. With more than two, pinkSeeker ends up as the last.
            const auto seekerTemplate = app::prefabs::seeker(g, i == 0);
            platform::SceneObject& o = g.instantiate(*seekerTemplate, &levelRoot);
            o.transform().setPosition(i == 0 && !layout.playerHides ? layout.playerAt : layout.seekers[i]);
            Character* c = o.getComponent<Character>();
            seekers.push_back(c);
            (i == 0 ? level->blueSeeker : level->pinkSeeker) = c;
        }
        gm->chooseBlueSeeker(true);
        panel->show(ScreenId::Lobby);
        // One frame lets the new components start before a test touches them. It is also the frame
        // that hides both pairs of hands.
        g.step(kDt);
        player = layout.playerHides ? hiders.front() : seekers.front();
    }

    /// The match start as the lobby makes it, the characters started 0.1 s later.
    void play() {
        gm->startMatch();
        // Twice the start delay, so the characters are running when this returns. Tests that count
        // time begin after these 0.2 s.
        run(0.2f);
    }
    /// The hiding countdown is over: the seekers hunt.
    void hunt() { gm->startHunt(); }
    // The key stays down over the following frames until a second call with down set to false.
    void hold(platform::Key key, bool down) { game->slot<platform::Input>().injectKey(key, down); }
    // Gives null until the match start has put a PlayerMovement on the player's character, so call
    // play first.
    PlayerMovement* movement() const { return player->object().getComponent<PlayerMovement>(); }
    static platform::Vec3 at(const Character* c) { return c->transform().position(); }
};
