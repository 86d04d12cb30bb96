/*
 * Mirrors the player's profile in memory and in the preference store. One table pairs the integer
 * fields with their keys: load walks it to fill the profile, and set uses it to write a changed
 * field through at once. AdvanceLevel goes through set, so its progress is stored as well.
 */
#include "core/InfoPlayer.h"

#include "platform/prefs/PreferenceStore.h"

namespace {

struct IntKey {
    int InfoPlayer::Profile::*field;
    const char* key;
};
// Declaration order: the order the profile is read in.
constexpr IntKey kIntKeys[] = {
    {&InfoPlayer::Profile::LevelGame, "LevelGame"},
    {&InfoPlayer::Profile::LevelPlayer, "LevelPlayer"},
    {&InfoPlayer::Profile::GoldPlayer, "GoldPlayer"},
    {&InfoPlayer::Profile::settingRung, "settingRung"},
    {&InfoPlayer::Profile::settingSound, "settingSound"},
    {&InfoPlayer::Profile::settingMusic, "settingMusic"},
    {&InfoPlayer::Profile::idItemShopPlayer, "idItemShopPlayer"},
    {&InfoPlayer::Profile::idItemShopGrubble, "idItemShopGrubble"},
    {&InfoPlayer::Profile::isFirstWorker, "isFirstWorker"},
    {&InfoPlayer::Profile::isFirstGrubble, "isFirstGrubble"},
};
constexpr const char* kSensitivityKey = "sensivitePlayer";

const char* keyOf(int InfoPlayer::Profile::*field) {
    for (const IntKey& k : kIntKeys)
        if (k.field == field) return k.key;
    return nullptr;
}

}  // namespace

InfoPlayer::Profile::Profile(platform::Game& game) : store(game.prefs()) {}

void InfoPlayer::Profile::set(int Profile::*field, int value) {
    this->*field = value;
    // A field with no entry in the table changes in memory only.
    if (const char* key = keyOf(field)) store.setInt(key, value);
}

void InfoPlayer::Profile::set(float Profile::*field, float value) {
    this->*field = value;
    if (field == &Profile::sensivitePlayer) store.setFloat(kSensitivityKey, value);
}

void InfoPlayer::Profile::load() {
    for (const IntKey& k : kIntKeys) {
        // The sensitivity is a float and so not in the table; it is read just before
        // idItemShopPlayer to keep its place in the reading order.
        if (k.field == &Profile::idItemShopPlayer) sensivitePlayer = store.getFloat(kSensitivityKey);
        this->*k.field = store.getInt(k.key);
    }
}

void InfoPlayer::onCreate() {
    object().keepAcrossLoads();
    profile(game()).load();
}

void InfoPlayer::AdvanceLevel(platform::Game& game, int allLevel) {
    Profile& p = profile(game);
    // With five levels, LevelPlayer 3 moves to 4 and LevelGame goes up by one; from LevelPlayer 4
    // on, range(1, 5) picks the template, so 0 is left out.
    const int levelPlayer = p.LevelPlayer + 1;
    int levelGame = 0;  // a game of one template replays it
    if (levelPlayer < allLevel)
        levelGame = p.LevelGame + 1;
    else if (allLevel > 1)
        levelGame = game.random().range(1, allLevel);
    p.set(&Profile::LevelGame, levelGame);
    p.set(&Profile::LevelPlayer, levelPlayer);
}
