#pragma once
// A level for the character tests: the match manager with its screens and dot row, the skin
// catalogue, the shared sounds, the look camera, a level set-up with patrol points on a flat
// navmesh, and hiders and seekers copied from the game's own character templates.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/prefabs/CharacterPrefabs.h"
#include "characters/Character.h"
#include "core/MatchFixture.h"
#include "core/MatchManager.h"
#include "core/ScreenSwitcher.h"
#include "levels/LevelSetup.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/render/MeshLibrary.h"
#include "player/LookCamera.h"
#include "profile/PlayerProfile.h"
#include "shop/SkinCatalogue.h"

/// Where a test level puts its characters and points.
struct CharacterLayout {
    std::vector<platform::Vec3> hiders{{0, 0, 0}, {-8, 0, 8}, {8, 0, 8}};
    bool playerHides = true;                           ///< the first hider is the player's
    std::vector<platform::Vec3> seekers{{0, 0, -10}};  ///< the first blue, the second pink
    std::vector<platform::Vec3> patrolPoints{{-12, 0, -12}, {12, 0, -12}, {12, 0, 12}, {-12, 0, 12}};
    int hiderSkin = 0;
    int seekerSkin = 0;
};

struct CharacterFixture : MatchFixture {
    using Layout = CharacterLayout;

    SkinCatalogue* shop = nullptr;
    LevelSetup* level = nullptr;
    LookCamera* look = nullptr;
    platform::SceneObject* cameraPoint = nullptr;
    platform::SceneObject* questionMark = nullptr;
    Character* player = nullptr;

    void buildLevel(const Layout& layout = Layout{}) {
        platform::Game& g = *game;
        shop = &addProfileAndCatalogue(layout.hiderSkin, layout.seekerSkin);
        gm = &g.createObject("GameManager").addComponent<MatchManager>();
        gm->setPlayerSide(layout.playerHides ? PlayerSide::Hider : PlayerSide::Seeker);
        questionMark = &g.createObject("questionMask");
        questionMark->setActive(false);
        addScreens();
        display = &screens[1]->addComponent<MatchHud>();
        display->questionMark = questionMark;
        platform::SceneObject& row = g.createObject("dots", screens[1]);
        for (std::size_t i = 0; i < layout.hiders.size(); ++i)
            g.createObject("dot", &row).addComponent<platform::Image>();
        display->captureDotRow = &row;

        cameraPoint = &g.createObject("CameraPoint");
        look = &g.createObject("Look").addComponent<LookCamera>();
        look->cameraPoint = &cameraPoint->transform();

        platform::NavBuildInput floor;
        platform::NavBox box;
        box.center = {0, -0.25f, 0};
        box.size = {40, 0.5f, 40};
        floor.boxes.push_back(box);
        EXPECT_TRUE(g.slot<platform::NavigationWorld>().build(floor).ok);

        platform::SceneObject& levelRoot = g.createObject("Level");
        level = &levelRoot.addComponent<LevelSetup>();
        platform::SceneObject& points = g.createObject("pointAi", &levelRoot);
        for (platform::Vec3 p : layout.patrolPoints)
            g.createObject("point", &points).transform().setPosition(p);
        level->patrolPointRoot = &points;
        platform::SceneObject& parent = g.createObject("parentCharacterAI", &levelRoot);
        level->hiderRoot = &parent;

        const auto hiderTemplate = app::prefabs::hider(g);
        for (std::size_t i = 0; i < layout.hiders.size(); ++i) {
            platform::SceneObject& o = g.instantiate(*hiderTemplate, &parent);
            o.transform().setPosition(layout.hiders[i]);
            hiders.push_back(o.getComponent<Character>());
        }
        for (std::size_t i = 0; i < layout.seekers.size(); ++i) {
            const auto seekerTemplate = app::prefabs::seeker(g, i == 0);
            platform::SceneObject& o = g.instantiate(*seekerTemplate, &levelRoot);
            o.transform().setPosition(layout.seekers[i]);
            seekers.push_back(o.getComponent<Character>());
        }
        if (layout.playerHides && !hiders.empty()) {
            player = hiders.front();
            player->isPlayer = true;  // as the level set-up does before the characters' first frame
            look->character = &player->transform();
        } else if (!seekers.empty()) {
            player = seekers.front();
            player->isPlayer = true;
        }
        panel->show(ScreenId::Lobby);
        g.step(kDt);
    }

    /// The match start as the lobby makes it, the characters started 0.1 s later.
    void play() {
        gm->startMatch();
        run(0.2f);
    }
    /// The hiding countdown is over: the seekers hunt.
    void hunt() { gm->startHunt(); }
    /// A seeker's cone seeing `hider` this frame, as the cone hands it over.
    void seen(Character& hider, Character& seeker) {
        hider.inCaptureCone = true;
        hider.capture(&seeker);
        hider.inCaptureCone = false;
    }
    static platform::Vec3 at(const Character* c) { return c->transform().position(); }
    static float flat(platform::Vec3 a, platform::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
};
