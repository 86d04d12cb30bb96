#include "levels/LevelLoader.h"

#include "core/MatchManager.h"
#include "profile/PlayerProfile.h"
#include "platform/core/Instance.h"

LevelLoader* LevelLoader::instance(platform::Game& game) { return platform::instanceOf<LevelLoader>(game); }

void LevelLoader::onStart() {
    platform::setInstance(game(), this);
    EventLoadLevel();
}

void LevelLoader::EventLoadLevel() {
    if (MatchManager* gm = MatchManager::instance(game())) {
        gm->listCharacter.clear();
        gm->listGrubble.clear();
        gm->countSeek = 0;
    }
    if (platform::SceneObject* parent = posLevel.get())
        for (int i = 0; i < parent->childCount(); ++i)
            parent->child(i).destroy();
    const PlayerProfile::Profile& profile = PlayerProfile::profile(game());
    if (txtLevel) txtLevel->text = "LEVEL " + std::to_string(profile.LevelPlayer + 1);
    // The loader reports a missing or malformed template itself; nothing is placed then.
    Level = game().resources().load<platform::ObjectTemplate>(templatePath(profile.LevelGame + 1));
    if (!Level || !Level->root || !posLevel) return;
    game().instantiate(*Level->root, posLevel.get());
    ChangeColorTower();
}

void LevelLoader::ChangeColorTower() {
    if (materialsTower.empty()) return;  // nothing to draw from
    const auto& m =
        materialsTower[static_cast<std::size_t>(game().random().range(0, static_cast<int>(materialsTower.size())))];
    if (tower) tower->material = m;
    if (groundTower) groundTower->material = m;
}
