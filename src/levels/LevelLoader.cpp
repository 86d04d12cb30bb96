#include "levels/LevelLoader.h"

#include <algorithm>

#include "core/MatchManager.h"
#include "platform/core/Instance.h"
#include "platform/core/Math.h"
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
    PlayerProfile::Profile& profile = PlayerProfile::profile(game());
    if (levelNumberLabel)
        levelNumberLabel->text = "LEVEL " + std::to_string(platform::math::saturatingAdd(profile.levelsPassed, 1));
    keepTemplateInRange(profile);
    placedTemplate = loadTemplate(profile.nextTemplate + 1);
    if (!placedTemplate || !levelParent) return;
    game().instantiate(*placedTemplate->root, levelParent.get());
    recolourTower();
}

// A saved LevelGame outside the shipped templates (an older game with more levels, a damaged
// or edited store) plays the template it lands on when wrapped round, and is saved so.
int LevelLoader::templateInRange(int nextTemplate, int levelCount) {
    const int count = std::max(1, levelCount);
    return (nextTemplate % count + count) % count;
}

void LevelLoader::keepTemplateInRange(PlayerProfile::Profile& profile) {
    const int count = std::max(1, levelCount);
    const int wrapped = templateInRange(profile.nextTemplate, count);
    if (wrapped == profile.nextTemplate) return;
    game().log().warn("level: the saved LevelGame {} is outside the {} level templates; playing template {}",
                      profile.nextTemplate, count, wrapped + 1);
    profile.set(&PlayerProfile::Profile::nextTemplate, wrapped);
}

// The template `number`, or when it cannot be read (the resource loader logs why) the first
// one that can: a level that fails to load never becomes an empty match.
std::shared_ptr<platform::ObjectTemplate> LevelLoader::loadTemplate(int number) {
    auto usable = [this](int n) {
        auto t = game().resources().load<platform::ObjectTemplate>(templatePath(n));
        return t && t->root ? t : nullptr;
    };
    if (auto wanted = usable(number)) return wanted;
    for (int n = 1; n <= std::max(1, levelCount); ++n) {
        if (n == number) continue;
        if (auto other = usable(n)) {
            game().log().warn("level: template {} cannot be played; playing template {} instead", number, n);
            return other;
        }
    }
    game().log().error("level: no level template can be played");
    return nullptr;
}

void LevelLoader::recolourTower() {
    if (towerMaterials.empty()) return;  // nothing to draw from
    const auto& m =
        towerMaterials[static_cast<std::size_t>(game().random().range(0, static_cast<int>(towerMaterials.size())))];
    if (tower) tower->material = m;
    if (towerBase) towerBase->material = m;
}
