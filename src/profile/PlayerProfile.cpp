/*
 * Moves the player's progress, gold and settings between memory and the preference store. A table
 * pairs the int fields with their keys; load walks it to read them, and set searches it to find
 * where to write. The one float, the look sensitivity, is handled beside the table. The profile
 * sits in a game slot, so the static level advance works on the same values that onCreate loaded.
 */
#include "profile/PlayerProfile.h"

#include "platform/core/Math.h"
#include "platform/prefs/PreferenceStore.h"

namespace {

struct IntKey {
    int PlayerProfile::Profile::*field;
    const char* key;
};
// Declaration order: the order the profile is read in.
constexpr IntKey kIntKeys[] = {
    {&PlayerProfile::Profile::nextTemplate, PlayerProfile::Profile::kNextTemplateKey},
    {&PlayerProfile::Profile::levelsPassed, PlayerProfile::Profile::kLevelsPassedKey},
    {&PlayerProfile::Profile::gold, PlayerProfile::Profile::kGoldKey},
    {&PlayerProfile::Profile::vibrationOff, PlayerProfile::Profile::kVibrationOffKey},
    {&PlayerProfile::Profile::soundOff, PlayerProfile::Profile::kSoundOffKey},
    {&PlayerProfile::Profile::musicOff, PlayerProfile::Profile::kMusicOffKey},
    {&PlayerProfile::Profile::hiderSkin, PlayerProfile::Profile::kHiderSkinKey},
    {&PlayerProfile::Profile::seekerSkin, PlayerProfile::Profile::kSeekerSkinKey},
    {&PlayerProfile::Profile::hiderTutorialSeen, PlayerProfile::Profile::kHiderTutorialSeenKey},
    {&PlayerProfile::Profile::seekerTutorialSeen, PlayerProfile::Profile::kSeekerTutorialSeenKey},
};

// Gives nullptr for a field missing from the table; set then changes it in memory only.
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
    if (field == &Profile::lookSensitivity) store.setFloat(Profile::kLookSensitivityKey, value);
}

void PlayerProfile::Profile::setLevel(int nextTemplateValue, int levelsPassedValue) {
    nextTemplate = nextTemplateValue;
    levelsPassed = levelsPassedValue;
    store.setAll({{kNextTemplateKey, nextTemplate}, {kLevelsPassedKey, levelsPassed}});
}

void PlayerProfile::Profile::buy(int price, const std::string& ownedKey) {
    gold -= price;
    store.setAll({{kGoldKey, gold}, {ownedKey, 1}});
}

void PlayerProfile::Profile::load() {
    for (const IntKey& k : kIntKeys) {
        // The float has no table row, so it is read just before hiderSkin to keep the declaration
        // order. Removing the hiderSkin row would leave the sensitivity unread.
        if (k.field == &Profile::hiderSkin) lookSensitivity = store.getFloat(Profile::kLookSensitivityKey);
        this->*k.field = store.getInt(k.key);
    }
}

void PlayerProfile::onCreate() {
    object().keepAcrossLoads();
    profile(game()).load();
}

// With allLevel 10, passing the 9th level (levelsPassed 8) gives 9, still below 10, so the next
// template follows in order. Passing the 10th gives 10, and a random index from 1 to 9 is drawn,
// which leaves out the first template. The saturating adds keep both counters at the int maximum
// instead of overflowing.
void PlayerProfile::advanceLevel(platform::Game& game, int allLevel) {
    Profile& p = profile(game);
    const int levelPlayer = platform::math::saturatingAdd(p.levelsPassed, 1);
    int levelGame = 0;  // a game of one template replays it
    if (levelPlayer < allLevel)
        levelGame = platform::math::saturatingAdd(p.nextTemplate, 1);
    else if (allLevel > 1)
        levelGame = game.random().range(1, allLevel);
    p.setLevel(levelGame, levelPlayer);
}
