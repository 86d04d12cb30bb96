#pragma once
// The saved player profile. Its class-wide fields live in the game's Profile slot; every
// change goes through set(), which assigns the field and writes its key in the same step,
// so nothing is ever batched or left unsaved.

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

        int LevelGame = 0;          ///< index of the level template loaded next (template LevelGame + 1)
        int LevelPlayer = 0;        ///< levels got past; the level shown is LevelPlayer + 1
        int GoldPlayer = 0;         ///< gold balance
        int settingRung = 0;        ///< vibration: 0 on, anything else off
        int settingSound = 0;       ///< sound effects: 0 on
        int settingMusic = 0;       ///< music: 0 on
        float sensivitePlayer = 0;  ///< look sensitivity; 0 means not chosen yet
        int idItemShopPlayer = 0;   ///< selected hider skin
        int idItemShopGrubble = 0;  ///< selected seeker skin
        int isFirstWorker = 0;      ///< hider tutorial confirmed (1)
        int isFirstGrubble = 0;     ///< seeker tutorial confirmed (1)

        /// Assigns a field and writes its key at once.
        void set(int Profile::*field, int value);
        void set(float Profile::*field, float value);
        /// Reads every key into its field, in declaration order; missing keys give 0.
        void load();

        platform::PreferenceStore& store;
    };

    /// The profile of `game`.
    static Profile& profile(platform::Game& game) { return game.slot<Profile>(); }

    void onCreate() override;

    /// The level advance after a won or skipped level: the first allLevel levels play the
    /// templates in order, every later level a random template from 2 to allLevel.
    static void AdvanceLevel(platform::Game& game, int allLevel);

    /// Ownership keys of the skins: "ProductPlayer3", "ProductGrubble12".
    static std::string keyProductPlayer(int id) { return "ProductPlayer" + std::to_string(id); }
    static std::string keyProductGrubble(int id) { return "ProductGrubble" + std::to_string(id); }
    /// The start-of-level event guard: the literal, the decimal level, then the digit "1"
    /// appended as text (LevelPlayer 4 gives "LogEventStartLevel41").
    static std::string keyLogEventStartLevel(int levelPlayer) {
        return "LogEventStartLevel" + std::to_string(levelPlayer) + "1";
    }
    static constexpr const char* kKeyRemoveAds = "removeAds";
};
