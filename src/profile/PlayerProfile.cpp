#include "profile/PlayerProfile.h"

#include "platform/prefs/PreferenceStore.h"

namespace {

struct IntKey {
    int PlayerProfile::Profile::*field;
    const char* key;
};
// Declaration order: the order the profile is read in.
constexpr IntKey kIntKeys[] = {
    {&PlayerProfile::Profile::LevelGame, "LevelGame"},
    {&PlayerProfile::Profile::LevelPlayer, "LevelPlayer"},
    {&PlayerProfile::Profile::GoldPlayer, "GoldPlayer"},
    {&PlayerProfile::Profile::settingRung, "settingRung"},
    {&PlayerProfile::Profile::settingSound, "settingSound"},
    {&PlayerProfile::Profile::settingMusic, "settingMusic"},
    {&PlayerProfile::Profile::idItemShopPlayer, "idItemShopPlayer"},
    {&PlayerProfile::Profile::idItemShopGrubble, "idItemShopGrubble"},
    {&PlayerProfile::Profile::isFirstWorker, "isFirstWorker"},
    {&PlayerProfile::Profile::isFirstGrubble, "isFirstGrubble"},
};
constexpr const char* kSensitivityKey = "sensivitePlayer";

const char* keyOf(int PlayerProfile::Profile::*field) {
    for (const IntKey& k : kIntKeys)
        if (k.field == field) return k.key;
    return nullptr;
}

}  // namespace

PlayerProfile::Profile::Profile(platform::Game& game) : store(game.prefs()) {}

void PlayerProfile::Profile::set(int Profile::*field, int value) {
    this->*field = value;
    if (const char* key = keyOf(field)) store.setInt(key, value);
}

void PlayerProfile::Profile::set(float Profile::*field, float value) {
    this->*field = value;
    if (field == &Profile::sensivitePlayer) store.setFloat(kSensitivityKey, value);
}

void PlayerProfile::Profile::load() {
    for (const IntKey& k : kIntKeys) {
        if (k.field == &Profile::idItemShopPlayer) sensivitePlayer = store.getFloat(kSensitivityKey);
        this->*k.field = store.getInt(k.key);
    }
}

void PlayerProfile::onCreate() {
    object().keepAcrossLoads();
    profile(game()).load();
}

void PlayerProfile::AdvanceLevel(platform::Game& game, int allLevel) {
    Profile& p = profile(game);
    const int levelPlayer = p.LevelPlayer + 1;
    int levelGame = 0;  // a game of one template replays it
    if (levelPlayer < allLevel)
        levelGame = p.LevelGame + 1;
    else if (allLevel > 1)
        levelGame = game.random().range(1, allLevel);
    p.set(&Profile::LevelGame, levelGame);
    p.set(&Profile::LevelPlayer, levelPlayer);
}
