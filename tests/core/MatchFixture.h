#pragma once
// A small game scene for the match manager's tests: the manager, the screen switcher with its
// four screens, the in-match dot row, the shared sounds, and hiders and seekers as plain
// characters under the level's hider parent.

#include <gtest/gtest.h>

#include "characters/CharaterManager2.h"
#include "core/ControlPanel.h"
#include "core/GameManager.h"
#include "core/InfoPlayer.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Image.h"
#include "screens/PanelPlayGame.h"
#include "services/SoundManager.h"

struct MatchFixture : ::testing::Test {
    static platform::GameOptions quiet() {
        platform::GameOptions o;
        o.logToConsole = false;
        return o;
    }
    static constexpr float kDt = 1.0f / 60.0f;

    std::unique_ptr<platform::Game> game = std::make_unique<platform::Game>(quiet());
    GameManager* gm = nullptr;
    ControlPanel* panel = nullptr;
    PanelPlayGame* display = nullptr;
    SoundManager* sounds = nullptr;
    platform::SceneObject* screens[4] = {};
    std::vector<CharaterManager2*> hiders;
    std::vector<CharaterManager2*> seekers;

    void build(int hiderCount, int seekerCount = 2) {
        platform::Game& g = *game;
        g.createObject("InfoPlayer").addComponent<InfoPlayer>();
        g.slot<platform::Analytics>().setAnalyticsCollectionEnabled(true);
        sounds = &makeSounds(g);
        gm = &g.createObject("GameManager").addComponent<GameManager>();
        panel = &g.createObject("ControlPanel").addComponent<ControlPanel>();
        const char* names[] = {"PanelLobby", "PanelPlayGame", "PanelWin", "PanelLose"};
        for (int i = 0; i < 4; ++i) {
            screens[i] = &g.createObject(names[i]);
            panel->allPanelGame.push_back({static_cast<TypePanel>(i), screens[i]});
        }
        display = &screens[1]->addComponent<PanelPlayGame>();
        display->sprRedDot = platform::Sprite::circle({1, 0, 0, 1});
        display->sprNormalDot = platform::Sprite::circle({1, 1, 1, 1});
        platform::SceneObject& row = g.createObject("dots", screens[1]);
        for (int i = 0; i < hiderCount; ++i) g.createObject("dot", &row).addComponent<platform::Image>().sprite = display->sprNormalDot;
        display->parentDot = &row;
        platform::SceneObject& parent = g.createObject("parentCharacterAI");
        gm->parentCharacterAI = &parent;
        for (int i = 0; i < hiderCount; ++i) {
            auto& c = g.createObject("hider", &parent).addComponent<CharaterManager2>();
            c.isMan = true;
            hiders.push_back(&c);
            gm->listCharacter.emplace_back(&c);
        }
        for (int i = 0; i < seekerCount; ++i) {
            auto& c = g.createObject("seeker").addComponent<CharaterManager2>();
            c.isGrubble = true;
            seekers.push_back(&c);
            gm->listGrubble.emplace_back(&c);
        }
        panel->ActivePanel(TypePanel::Lobby);
        g.step(kDt);
    }

    static SoundManager& makeSounds(platform::Game& g) {
        auto& lib = g.slot<platform::AudioLibrary>();
        platform::SceneObject& o = g.createObject("SoundManager");
        auto& sm = o.addComponent<SoundManager>();
        auto source = [&](const char* name, std::shared_ptr<const platform::AudioClip> clip) {
            auto& s = g.createObject(name, &o).addComponent<platform::AudioSource>();
            s.clip = std::move(clip);
            return platform::Ref<platform::AudioSource>(&s);
        };
        sm.audioGame = source("audioGame", lib.win);
        sm.audioClick = source("audioClick", lib.click);
        sm.audioOclock = source("audioOclock", lib.tick);
        sm.musicGame = source("musicGame", lib.music);
        sm.audioBubble = lib.bubble;
        sm.audioRevival = lib.rescue;
        sm.audioWin = lib.win;
        sm.audioLose = lib.lose;
        return sm;
    }

    void run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i) game->step(kDt);
    }
    /// Starts a match as the lobby does, and lets the characters start.
    void startMatch() {
        gm->PlayGame();
        run(0.2f);
        for (auto* h : hiders) h->isCharacterPlayGame = true;
        if (!gm->playerIsGrubble) gm->characterIsPlayer = hiders.front();
    }
    TypePanel shownScreen() const {
        for (int i = 0; i < 4; ++i)
            if (screens[i]->activeSelf()) return static_cast<TypePanel>(i);
        return static_cast<TypePanel>(-1);
    }
    std::vector<std::string> events() { return game->slot<platform::Analytics>().eventNames(); }
};
