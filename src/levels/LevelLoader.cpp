#include "levels/LevelLoader.h"

#include "core/MatchManager.h"
#include "platform/core/Instance.h"
#include "profile/PlayerProfile.h"

LevelLoader* LevelLoader::instance(platform::Game& game) { return platform::instanceOf<LevelLoader>(game); }

void LevelLoader::onStart() {
    platform::setInstance(game(), this);
    // An invisible start asks the match manager, which cannot reach up here, for a fresh level.
    match_ = MatchManager::instance(game());
    if (match_) match_->levelReloadRequested.add(this, &LevelLoader::reloadLevel);
    reloadLevel();
}

void LevelLoader::onDestroy() {
    if (match_) match_->levelReloadRequested.remove(this, &LevelLoader::reloadLevel);
}

void LevelLoader::reloadLevel() {
    if (MatchManager* gm = MatchManager::instance(game())) gm->resetForLevel();
    // The old level leaves play at once, not at the end of the frame: its characters would
    // otherwise still touch the new level's coins and cages in this frame's physics.
    if (platform::SceneObject* parent = levelParent.get())
        for (int i = 0; i < parent->childCount(); ++i) {
            parent->child(i).setActive(false);
            parent->child(i).destroy();
        }
    const PlayerProfile::Profile& profile = PlayerProfile::profile(game());
    if (levelNumberLabel) levelNumberLabel->text = "LEVEL " + std::to_string(profile.levelsPassed + 1);
    // The loader reports a missing or malformed template itself; nothing is placed then.
    placedTemplate = game().resources().load<platform::ObjectTemplate>(templatePath(profile.nextTemplate + 1));
    if (!placedTemplate || !placedTemplate->root || !levelParent) return;
    game().instantiate(*placedTemplate->root, levelParent.get());
    recolourTower();
}

void LevelLoader::recolourTower() {
    if (towerMaterials.empty()) return;  // nothing to draw from
    const auto& m =
        towerMaterials[static_cast<std::size_t>(game().random().range(0, static_cast<int>(towerMaterials.size())))];
    if (tower) tower->material = m;
    if (towerBase) towerBase->material = m;
}
