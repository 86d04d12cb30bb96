#include "levels/LevelManager.h"

#include "characters/CharaterManager2.h"
#include "platform/core/Instance.h"

LevelManager* LevelManager::instance(platform::Game& game) { return platform::instanceOf<LevelManager>(game); }

void LevelManager::onCreate() { platform::setInstance(game(), this); }
