#pragma once
// The saved player profile. Its class-wide fields live in the game's Profile slot; every
// change goes through set(), which assigns the field and writes its key in the same step,
// so nothing is left unsaved; fields that belong together are written in one transaction.

#include <string>

#include "platform/core/Game.h"

namespace platform {
class PreferenceStore;
}

class PlayerProfile : public platform::Behaviour<PlayerProfile> {
public:
    static constexpr const char* kClassName = "PlayerProfile";

    /// The profile fields, in their declaration order. Settings flags read on at 0.
    struct Profile {
        explicit Profile(platform::Game& game);

        // Every field is saved under the key beside it; the keys are what saved profiles hold.
        int nextTemplate = 0;  ///< index of the level template loaded next (template nextTemplate + 1)
        static constexpr const char* kNextTemplateKey = "LevelGame";
        int levelsPassed = 0;  ///< levels got past; the level shown is levelsPassed + 1
        static constexpr const char* kLevelsPassedKey = "LevelPlayer";
        int gold = 0;  ///< gold balance
        static constexpr const char* kGoldKey = "GoldPlayer";
        int vibrationOff = 0;  ///< vibration: 0 on, anything else off
        static constexpr const char* kVibrationOffKey = "settingRung";
        int soundOff = 0;  ///< sound effects: 0 on
        static constexpr const char* kSoundOffKey = "settingSound";
        int musicOff = 0;  ///< music: 0 on
        static constexpr const char* kMusicOffKey = "settingMusic";
        float lookSensitivity = 0;  ///< look sensitivity; 0 means not chosen yet
        static constexpr const char* kLookSensitivityKey = "sensivitePlayer";
        int hiderSkin = 0;  ///< selected hider skin
        static constexpr const char* kHiderSkinKey = "idItemShopPlayer";
        int seekerSkin = 0;  ///< selected seeker skin
        static constexpr const char* kSeekerSkinKey = "idItemShopGrubble";
        int hiderTutorialSeen = 0;  ///< hider tutorial confirmed (1)
        static constexpr const char* kHiderTutorialSeenKey = "isFirstWorker";
        int seekerTutorialSeen = 0;  ///< seeker tutorial confirmed (1)
        static constexpr const char* kSeekerTutorialSeenKey = "isFirstGrubble";

        /// Assigns a field and writes its key at once.
        void set(int Profile::*field, int value);
        void set(float Profile::*field, float value);
        /// Assigns the level fields and writes both keys in one transaction.
        void setLevel(int nextTemplateValue, int levelsPassedValue);
        /// Pays `price` from the gold for the item saved under `ownedKey`: the balance and the
        /// ownership are written in one transaction, so a purchase is never half made.
        void buy(int price, const std::string& ownedKey);
        /// Reads every key into its field, in declaration order; missing keys give 0.
        void load();

        platform::PreferenceStore& store;
    };

    /// The profile of `game`.
    static Profile& profile(platform::Game& game) { return game.slot<Profile>(); }

    void onCreate() override;

    /// The level advance after a won or skipped level: the first levelCount levels play the
    /// templates in order, every later level a random template from 2 to levelCount.
    static void advanceLevel(platform::Game& game, int allLevel);

    /// Ownership keys of the skins: "ProductPlayer3", "ProductGrubble12".
    static constexpr const char* kHiderSkinOwnedPrefix = "ProductPlayer";
    static constexpr const char* kSeekerSkinOwnedPrefix = "ProductGrubble";
    static std::string hiderSkinOwnedKey(int id) { return kHiderSkinOwnedPrefix + std::to_string(id); }
    static std::string seekerSkinOwnedKey(int id) { return kSeekerSkinOwnedPrefix + std::to_string(id); }
    /// The start-of-level event guard: the prefix, the decimal level, then the digit "1"
    /// appended as text (levelsPassed 4 gives "LogEventStartLevel41").
    static constexpr const char* kStartLevelLoggedPrefix = "LogEventStartLevel";
    static std::string startLevelLoggedKey(int levelsPassed) {
        return kStartLevelLoggedPrefix + std::to_string(levelsPassed) + "1";
    }
    /// Bought ad removal (1); written by the purchase, read by the ads.
    static constexpr const char* kAdsRemovedKey = "removeAds";
};
