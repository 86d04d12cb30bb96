/*
 * Checks that the player's progress, settings and purchases survive in the preference store, and
 * that ids read from it cannot lead outside the skin lists. Values pass from the store into a
 * Profile in memory when the PlayerProfile component is added or load is called, and go back
 * through set, advanceLevel and buy. Most tests compare both ends, the Profile and the store,
 * because either could change without the other. The save test goes further and reopens the same
 * data directory to see what really reached the disk.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/PrefsTestSupport.h"
#include "profile/PlayerProfile.h"
#include "shop/SkinCatalogue.h"
#include "support/QuietOptions.h"

using namespace platform;

namespace {

using testsupport::quiet;

TEST(PlayerProfile, AFreshInstallLoadsDefaults) {
    Game game(quiet());
    game.createObject("info").addComponent<PlayerProfile>();
    const PlayerProfile::Profile& p = PlayerProfile::profile(game);
    EXPECT_EQ(p.nextTemplate, 0);
    EXPECT_EQ(p.levelsPassed, 0);
    EXPECT_EQ(p.gold, 0);
    EXPECT_EQ(p.vibrationOff + p.soundOff + p.musicOff, 0) << "everything on";
    EXPECT_EQ(p.lookSensitivity, 0.0f);
    EXPECT_EQ(p.hiderSkin + p.seekerSkin + p.hiderTutorialSeen + p.seekerTutorialSeen, 0);
    EXPECT_TRUE(game.findObject("info")->keptAcrossLoads());
}

TEST(PlayerProfile, LoadsEveryKeyAndWritesThrough) {
    Game game(quiet());
    PreferenceStore& store = game.prefs();
    // The keys are the names under which values are saved, odd spellings included. Correcting one
    // would make the values already stored under it unreachable.
    const std::pair<const char*, int> ints[] = {
        {"LevelGame", 4},     {"LevelPlayer", 9},    {"GoldPlayer", 250},     {"settingRung", 1},
        {"settingSound", 2},  {"settingMusic", 1},   {"idItemShopPlayer", 3}, {"idItemShopGrubble", 5},
        {"isFirstWorker", 1}, {"isFirstGrubble", 1},
    };
    for (auto [key, value] : ints)
        store.setInt(key, value);
    store.setFloat("sensivitePlayer", 2.5f);
    // The store is filled before this line because adding the component is what loads the profile.
    game.createObject("info").addComponent<PlayerProfile>();
    PlayerProfile::Profile& p = PlayerProfile::profile(game);
    EXPECT_EQ(p.nextTemplate, 4);
    EXPECT_EQ(p.levelsPassed, 9);
    EXPECT_EQ(p.gold, 250);
    EXPECT_EQ(p.soundOff, 2) << "stored values are taken as they are";
    EXPECT_EQ(p.seekerSkin, 5);
    EXPECT_EQ(p.seekerTutorialSeen, 1);
    EXPECT_FLOAT_EQ(p.lookSensitivity, 2.5f);

    // One call has to change both the member and the stored value. The member pointer selects the
    // field, and the same call serves int and float fields.
    p.set(&PlayerProfile::Profile::gold, 300);
    p.set(&PlayerProfile::Profile::lookSensitivity, 1.5f);
    EXPECT_EQ(store.getInt("GoldPlayer"), 300);
    EXPECT_FLOAT_EQ(store.getFloat("sensivitePlayer"), 1.5f);
    EXPECT_EQ(p.gold, 300);
}

TEST(PlayerProfile, LevelAdvance) {
    struct Case {
        int levelPlayer, levelGame, allLevel;
        int expectPlayer, expectGameLow, expectGameHigh;  // LevelGame within [low, high]
    };
    // The new levelsPassed decides the branch. From 8 it becomes 9, below 10 templates, so
    // nextTemplate just goes up by one. From 9 it becomes 10, so a template from 1 to 9 is drawn;
    // index 0, the first template, is left out unless it is the only one. In the last row
    // levelsPassed is 1, so the plain step applies and INT_MAX stays put.
    const Case cases[] = {
        {8, 8, 10, 9, 9, 9},  // still inside the first run of templates
        {0, 0, 10, 1, 1, 1},
        {9, 9, 10, 10, 1, 9},  // past the last template: a random one, never template 1
        {25, 3, 10, 26, 1, 9},
        {0, 0, 1, 1, 0, 0},  // a game of one template replays it
        // Saved values at the 32-bit limit stay there instead of overflowing.
        {INT_MAX, 3, 10, INT_MAX, 1, 9},
        {0, INT_MAX, 10, 1, INT_MAX, INT_MAX},
    };
    for (const Case& c : cases) {
        // The draw is random, so one lucky seed would prove little. Forty of them make a result
        // outside the range likely to show.
        for (std::uint64_t seed = 1; seed <= 40; ++seed) {
            Game game(quiet(seed));
            PlayerProfile::Profile& p = PlayerProfile::profile(game);
            // Plain assignment changes only the memory. The store checks below can therefore pass
            // only if advanceLevel itself writes both values.
            p.levelsPassed = c.levelPlayer;
            p.nextTemplate = c.levelGame;
            PlayerProfile::advanceLevel(game, c.allLevel);
            EXPECT_EQ(p.levelsPassed, c.expectPlayer);
            EXPECT_GE(p.nextTemplate, c.expectGameLow);
            EXPECT_LE(p.nextTemplate, c.expectGameHigh);
            EXPECT_EQ(game.prefs().getInt("LevelPlayer"), p.levelsPassed);
            EXPECT_EQ(game.prefs().getInt("LevelGame"), p.nextTemplate);
        }
    }
}

// A save that fails halfway through (a full disk; a kill between two writes is the same to
// the file) leaves values that belong together as they were, never one of them changed.
TEST(PlayerProfile, ALevelAdvanceAndAPurchaseAreSavedWholeOrNotAtAll) {
    prefs_test::TempDir dir;
    GameOptions o = quiet();
    // Both games and the stores opened in between use this directory, which is how the second game
    // finds what the first one saved.
    o.dataDir = dir.path();
    {
        Game game(o);
        PlayerProfile::Profile& p = PlayerProfile::profile(game);
        // Saved while writes still work, so 500 is the amount the file must fall back to.
        p.set(&PlayerProfile::Profile::gold, 500);
        // Each change below stores two values: the two level numbers, then the gold and the owned
        // skin. Failing the second write therefore stops each change exactly halfway.
        PreferenceStore::failWritesForTesting(true, 1);  // the second write of each change fails
        PlayerProfile::advanceLevel(game, 20);
        p.buy(300, PlayerProfile::hiderSkinOwnedKey(4));
        EXPECT_EQ(p.levelsPassed, 1) << "the game plays on with the new values";
        EXPECT_EQ(p.gold, 200);
    }  // the retry at close fails too
    // Writes are allowed again only after the first game has closed. Earlier, its last attempt to
    // save would succeed and there would be no failure left to examine.
    PreferenceStore::failWritesForTesting(false);
    Log log;
    auto store = PreferenceStore::open(dir.path(), log);
    EXPECT_EQ(store->getInt("LevelGame"), 0);
    EXPECT_EQ(store->getInt("LevelPlayer"), 0);
    EXPECT_EQ(store->getInt("GoldPlayer"), 500) << "no gold spent on a skin not owned";
    EXPECT_EQ(store->getInt("ProductPlayer4"), 0);
    store.reset();  // the data dir belongs to one copy at a time

    {
        Game game(o);
        PlayerProfile::Profile& p = PlayerProfile::profile(game);
        // No PlayerProfile component is added in this game, so the profile has to be loaded by
        // hand. Without it the gold would start at 0 instead of the saved 500.
        p.load();
        PlayerProfile::advanceLevel(game, 20);
        p.buy(300, PlayerProfile::hiderSkinOwnedKey(4));
    }
    store = PreferenceStore::open(dir.path(), log);
    // The same log served both openings, so this also shows that the failed saves left a file that
    // could be read without complaint.
    EXPECT_EQ(log.lineCount(), 0u) << prefs_test::allLines(log);
    EXPECT_EQ(store->getInt("LevelGame"), 1);
    EXPECT_EQ(store->getInt("LevelPlayer"), 1);
    // The saved 500 less the price of 300. The failed purchase before it took nothing from the
    // file.
    EXPECT_EQ(store->getInt("GoldPlayer"), 200);
    EXPECT_EQ(store->getInt("ProductPlayer4"), 1);
}

TEST(PlayerProfile, KeyForms) {
    EXPECT_EQ(PlayerProfile::hiderSkinOwnedKey(3), "ProductPlayer3");
    EXPECT_EQ(PlayerProfile::seekerSkinOwnedKey(12), "ProductGrubble12");
    EXPECT_EQ(PlayerProfile::startLevelLoggedKey(0), "LogEventStartLevel01");
    EXPECT_EQ(PlayerProfile::startLevelLoggedKey(4), "LogEventStartLevel41") << "the 1 is text, not added";
    // The closing 1 is the same for every level, so different numbers still give different keys.
    EXPECT_EQ(PlayerProfile::startLevelLoggedKey(12), "LogEventStartLevel121");
}

}  // namespace

namespace {

TEST(SkinCatalogue, AStoredSkinOutsideTheCatalogueReadsAsTheDefault) {
    Game game(quiet());
    auto& shop = game.createObject("DataShop").addComponent<SkinCatalogue>();
    // The lists differ in length on purpose: id 2 is the last hider skin but already lies outside
    // the seeker skins, so each lookup must check its own list.
    shop.hiderSkins.resize(3);
    shop.seekerSkins.resize(2);
    shop.hiderSkins[0].price = 0;
    shop.hiderSkins[2].price = 300;
    shop.seekerSkins[1].price = 500;
    EXPECT_EQ(SkinCatalogue::instance(game), &shop);
    EXPECT_TRUE(game.findObject("DataShop")->keptAcrossLoads());
    struct Case {
        int id, hiderIndex, seekerIndex;
    };
    // Ids that are one past the end, negative or far too large all fall back to entry 0, so a
    // damaged save still yields a usable skin.
    const Case cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 0}, {3, 0, 0}, {-1, 0, 0}, {1000, 0, 0}};
    for (const Case& c : cases) {
        // Addresses are compared, not contents, so the lookup must return the catalogue's own
        // entry; a copy or a look-alike would fail.
        EXPECT_EQ(&shop.hiderSkin(c.id), &shop.hiderSkins[static_cast<std::size_t>(c.hiderIndex)]) << c.id;
        EXPECT_EQ(&shop.seekerSkin(c.id), &shop.seekerSkins[static_cast<std::size_t>(c.seekerIndex)]) << c.id;
    }
}

}  // namespace
