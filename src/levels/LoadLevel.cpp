/*
 * Replaces the current level with the one the player's profile points at. Starting registers the
 * component and runs EventLoadLevel, which resets the game manager's lists, destroys what hangs
 * under posLevel and instantiates the new template there. ChangeColorTower runs only after a level
 * was placed.
 */
#include "levels/LoadLevel.h"

#include "core/GameManager.h"
#include "core/InfoPlayer.h"
#include "platform/core/Instance.h"

LoadLevel* LoadLevel::instance(platform::Game& game) { return platform::instanceOf<LoadLevel>(game); }

void LoadLevel::onStart() {
    platform::setInstance(game(), this);
    EventLoadLevel();
}

void LoadLevel::EventLoadLevel() {
    if (GameManager* gm = GameManager::instance(game())) {
        gm->listCharacter.clear();
        gm->listGrubble.clear();
        gm->countSeek = 0;
    }
    if (platform::SceneObject* parent = posLevel.get())
        for (int i = 0; i < parent->childCount(); ++i)
            parent->child(i).destroy();
    const InfoPlayer::Profile& profile = InfoPlayer::profile(game());
    if (txtLevel) txtLevel->text = "LEVEL " + std::to_string(profile.LevelPlayer + 1);
    // The loader reports a missing or malformed template itself; nothing is placed then.
    Level = game().resources().load<platform::ObjectTemplate>(templatePath(profile.LevelGame + 1));
    // The old level's objects were already destroyed above, so a failed load does not bring them
    // back, and the tower keeps its material.
    if (!Level || !Level->root || !posLevel) return;
    game().instantiate(*Level->root, posLevel.get());
    ChangeColorTower();
}

void LoadLevel::ChangeColorTower() {
    if (materialsTower.empty()) return;  // nothing to draw from
    const auto& m =
        materialsTower[static_cast<std::size_t>(game().random().range(0, static_cast<int>(materialsTower.size())))];
    // One pick serves both, so tower and ground match.
    if (tower) tower->material = m;
    if (groundTower) groundTower->material = m;
}
