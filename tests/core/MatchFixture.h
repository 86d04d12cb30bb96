/*
 * Puts together a playable match by hand, without a level, and advances it in fixed frames.
 * build() fills the raw pointers with components that live in game, then startMatch() opens a
 * match and run() steps it; shownScreen() and events() read back what happened. The pointers last
 * only as long as that Game, and build() appends to hiders and seekers, so a test that replaces
 * game empties both lists and calls build() again. addProfileAndCatalogue() is a separate entry
 * for tests that need skins: like build(), it makes its own profile and sounds.
 */
#pragma once
// A small game scene for the match manager's tests: the manager, the screen switcher with its
// four screens, the in-match dot row, the shared sounds, and hiders and seekers as plain
// characters, registered with the match manager as they register themselves.

#include <gtest/gtest.h>

#include "characters/Character.h"
#include "core/MatchManager.h"
#include "core/ScreenSwitcher.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/render/MeshLibrary.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Image.h"
#include "profile/PlayerProfile.h"
#include "screens/MatchHud.h"
#include "services/Sounds.h"
#include "shop/SkinCatalogue.h"
#include "support/QuietOptions.h"
#include "support/Tuning.h"

struct MatchFixture : ::testing::Test {
    static platform::GameOptions quiet() { return testsupport::quiet(); }
    static constexpr float kDt = 1.0f / 60.0f;

    std::unique_ptr<platform::Game> game = std::make_unique<platform::Game>(quiet());
    MatchManager* gm = nullptr;
    ScreenSwitcher* panel = nullptr;
    MatchHud* display = nullptr;
    Sounds* sounds = nullptr;
    // Indexed by ScreenId value, so screens[1] is the match screen that carries the MatchHud.
    platform::SceneObject* screens[4] = {};
    // The first entry becomes the player's character when the player hides; see startMatch().
    std::vector<Character*> hiders;
    std::vector<Character*> seekers;

    void build(int hiderCount, int seekerCount = 2) {
        platform::Game& g = *game;
        g.createObject("PlayerProfile").addComponent<PlayerProfile>();
        g.slot<platform::Analytics>().setAnalyticsCollectionEnabled(true);
        sounds = &makeSounds(g);
        gm = &g.createObject("GameManager").addComponent<MatchManager>();
        // Must come before the next line, which puts the MatchHud on screens[1].
        addScreens();
        display = &screens[1]->addComponent<MatchHud>();
        display->caughtDotSprite = platform::Sprite::circle({1, 0, 0, 1});
        display->freeDotSprite = platform::Sprite::circle({1, 1, 1, 1});
        platform::SceneObject& row = g.createObject("dots", screens[1]);
        // One dot per hider, each starting as free; tests find dot i as child i of the row.
        for (int i = 0; i < hiderCount; ++i)
            g.createObject("dot", &row).addComponent<platform::Image>().sprite = display->freeDotSprite;
        display->captureDotRow = &row;
        platform::SceneObject& parent = g.createObject("parentCharacterAI");
        for (int i = 0; i < hiderCount; ++i) {
            auto& c = g.createObject("hider", &parent).addComponent<Character>();
            c.isHider = true;
            hiders.push_back(&c);
            gm->addHider(&c);
        }
        for (int i = 0; i < seekerCount; ++i) {
            auto& c = g.createObject("seeker").addComponent<Character>();
            c.isSeeker = true;
            seekers.push_back(&c);
            gm->addSeeker(&c);
        }
        // Tests begin in the lobby with one frame already run.
        panel->show(ScreenId::Lobby);
        g.step(kDt);
    }

    /// The switcher with the four screens, in ScreenId order.
    void addScreens() {
        panel = &game->createObject("ControlPanel").addComponent<ScreenSwitcher>();
        const char* names[] = {"LobbyScreen", "MatchHud", "WinScreen", "LoseScreen"};
        // The loop index doubles as the ScreenId, so the names must stay in the enum's order.
        for (int i = 0; i < 4; ++i) {
            screens[i] = &game->createObject(names[i]);
            panel->screens.push_back({static_cast<ScreenId>(i), screens[i]});
        }
    }

    /// The profile with the selected skins, the shared sounds, and a catalogue of five skins
    /// of each kind, each with its own body mesh, body colour and hands colour.
    SkinCatalogue& addProfileAndCatalogue(int hiderSkin, int seekerSkin) {
        platform::Game& g = *game;
        g.createObject("PlayerProfile").addComponent<PlayerProfile>();
        PlayerProfile::Profile& profile = PlayerProfile::profile(g);
        profile.set(&PlayerProfile::Profile::hiderSkin, hiderSkin);
        profile.set(&PlayerProfile::Profile::seekerSkin, seekerSkin);
        sounds = &makeSounds(g);
        SkinCatalogue& shop = g.createObject("DataShop").addComponent<SkinCatalogue>();
        // Values differ by index so that a test can tell which skin was applied: hider skin 3 gets
        // a box of 0.53, body colour {0.3, 1, 0, 1} and hands {0.3, 0, 1, 1}, seeker skin 3 gets
        // {1, 0.3, 0, 1}.
        for (int i = 0; i < 5; ++i) {
            HiderSkin skin;
            skin.bodyMesh = platform::meshes::box(platform::Vec3{0.5f + 0.01f * static_cast<float>(i)});
            skin.bodyMaterial = platform::Material::make({0.1f * static_cast<float>(i), 1, 0, 1});
            skin.handMaterial = platform::Material::make({0.1f * static_cast<float>(i), 0, 1, 1});
            shop.hiderSkins.push_back(skin);
            SeekerSkin monster;
            monster.bodyMaterial = platform::Material::make({1, 0.1f * static_cast<float>(i), 0, 1});
            shop.seekerSkins.push_back(monster);
        }
        return shop;
    }

    // Hangs one audio source per channel under the Sounds object, each with a clip from the game's
    // own library.
    static Sounds& makeSounds(platform::Game& g) {
        auto& lib = g.slot<platform::AudioLibrary>();
        platform::SceneObject& o = g.createObject("SoundManager");
        auto& sm = o.addComponent<Sounds>();
        auto source = [&](const char* name, std::shared_ptr<const platform::AudioClip> clip) {
            auto& s = g.createObject(name, &o).addComponent<platform::AudioSource>();
            s.clip = std::move(clip);
            return platform::Ref<platform::AudioSource>(&s);
        };
        sm.jingleSource = source("audioGame", lib.win);
        sm.clickSource = source("audioClick", lib.click);
        sm.tickSource = source("audioOclock", lib.tick);
        sm.musicSource = source("musicGame", lib.music);
        sm.captureClip = lib.bubble;
        sm.rescueClip = lib.rescue;
        // The same clip objects as in the library, so a test can compare jingleSource->clip with
        // these two by pointer.
        sm.winJingle = lib.win;
        sm.loseJingle = lib.lose;
        return sm;
    }

    // Rounds to the nearest whole frame: 0.3 s gives 18 steps, where plain truncation could give
    // 17 if the division lands just below 18. Less than half a frame steps nothing.
    void run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i)
            game->step(kDt);
    }
    /// Starts a match as the lobby does, and lets the characters start.
    void startMatch() {
        // The 0.2 s that follow are 12 frames, enough to get past the 0.1 s delay before the
        // characters start.
        gm->startMatch();
        run(0.2f);
        for (auto* h : hiders)
            h->inMatch = true;
        // The player's character is set only when the player hides; a seeking player gets none
        // here.
        if (!gm->playerIsSeeker()) gm->setPlayerCharacter(hiders.front());
    }
    // Returns the first active screen in ScreenId order, or -1 cast to ScreenId when none is
    // active.
    ScreenId shownScreen() const {
        for (int i = 0; i < 4; ++i)
            if (screens[i]->activeSelf()) return static_cast<ScreenId>(i);
        return static_cast<ScreenId>(-1);
    }
    std::vector<std::string> events() { return game->slot<platform::Analytics>().eventNames(); }
};
