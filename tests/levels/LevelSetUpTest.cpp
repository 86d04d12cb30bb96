/*
 * Builds the game scene without a window on the real templates and checks what a level load leaves
 * behind: the placed level, its characters, the match values, the profile and the screens. A test
 * loads the scene, changes the profile or the match through the managers, usually asks the loader
 * to reload, and steps two frames before it looks. The profile has to be changed before the
 * reload, since that is when it is read. Each scene owns its own game, so cases in a loop start
 * afresh.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/GameScene.h"
#include "characters/Character.h"
#include "core/MatchManager.h"
#include "levels/LevelLoader.h"
#include "levels/LevelSetup.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/TextLabel.h"
#include "profile/PlayerProfile.h"

using namespace platform;

namespace {

constexpr float kDt = 1.0f / 60.0f;

/// Shipped template `n` (1 for Level1.json), as the file holds it.
nlohmann::json shipped(int n) {
    // Reads the file directly, not through the game's parser, so expected values do not depend on
    // the code under test.
    std::ifstream in(std::filesystem::path(GRUBBLE_TEST_ASSETS) / "Level" / ("Level" + std::to_string(n) + ".json"));
    return nlohmann::json::parse(in);
}

// The game scene as the game builds it, on the shipped levels (or on `assets`).
struct GameScene {
    // Only registers the scenes; nothing is loaded until load() is called.
    explicit GameScene(std::filesystem::path assets = GRUBBLE_TEST_ASSETS) {
        GameOptions o;
        o.logToConsole = false;
        o.assetsDir = std::move(assets);
        game = std::make_unique<Game>(o);
        app::registerScenes(*game);
    }
    // The profile can be reached only once the first frame has built the scene, so the callback
    // runs after that frame and before the two that follow.
    void load(std::function<void(PlayerProfile::Profile&)> profile = {}) {
        game->scenes().load("GameScene");
        game->step(kDt);  // the scene is built
        if (profile) profile(PlayerProfile::profile(*game));
        steps(2);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            game->step(kDt);
    }
    // This and loader() dereference the scene's instance, so they may be used only after load().
    MatchManager& gm() { return *MatchManager::instance(*game); }
    LevelLoader& loader() { return *LevelLoader::instance(*game); }
    // Exactly one is expected after a reload: two would mean the old copy stayed, none an empty
    // level.
    int placedLevels() { return loader().levelParent->childCount(); }
    std::unique_ptr<Game> game;
};

TEST(LevelSetUp, LabelAndTemplateFollowTheProfile) {
    struct Case {
        int levelGame, levelPlayer;
        const char* label;
    };
    // The two counters are independent and both start at 0: in the second case 4 picks Level5.json
    // while 9 levels passed give the label LEVEL 10.
    const Case cases[] = {{0, 0, "LEVEL 1"}, {4, 9, "LEVEL 10"}};
    for (const Case& c : cases) {
        GameScene s;
        s.load();
        PlayerProfile::profile(*s.game).nextTemplate = c.levelGame;
        PlayerProfile::profile(*s.game).levelsPassed = c.levelPlayer;
        s.loader().reloadLevel();
        s.steps(2);
        EXPECT_EQ(s.loader().levelNumberLabel->text, c.label);
        ASSERT_EQ(s.placedLevels(), 1);
        EXPECT_EQ(s.loader().levelParent->child(0).name(), shipped(c.levelGame + 1)["name"].get<std::string>());
    }
}

TEST(LevelSetUp, AReplayReplacesTheLevelAndItsCharacters) {
    GameScene s;
    s.load();
    // A Ref turns false when its object is destroyed, which lets the test ask about the old level
    // after the reload.
    Ref<SceneObject> first(&s.loader().levelParent->child(0));
    // A copy of the list, because the manager's own list is filled anew by the reload.
    std::vector<Ref<Character>> oldHiders = s.gm().hiders();
    // With no hiders the loop over the old ones would prove nothing.
    ASSERT_FALSE(oldHiders.empty());
    s.loader().reloadLevel();
    s.steps(2);
    EXPECT_FALSE(first) << "the old copy is destroyed";
    for (auto& h : oldHiders)
        EXPECT_FALSE(h) << "and its characters with it";
    EXPECT_EQ(s.placedLevels(), 1);
    EXPECT_EQ(s.gm().hiders().size(), shipped(1)["hiders"].size()) << "the new copy's hiders registered afresh";
    EXPECT_EQ(s.gm().caughtCount(), 0);
}

TEST(LevelSetUp, WritesTheMatchValuesBeforeTheCharactersStart) {
    GameScene s;
    s.load();
    MatchManager& gm = s.gm();
    // Level 1 as shipped.
    const nlohmann::json level = shipped(1);
    EXPECT_FLOAT_EQ(gm.tuning().matchTime, level["timeGamePlayOfLevel"].get<float>());
    EXPECT_EQ(gm.tuning().hidersSpared, level["offsetWin"].get<int>());
    const float radius = level["radiusRadaFollowPlayerOfGrubble"].get<float>();
    EXPECT_FLOAT_EQ(gm.tuning().pursuitRadius, radius);
    // Characters take the radius from the tuning once, on their first frame. Had the level written
    // it later, they would hold the earlier value while the tuning check above still passed.
    for (auto& h : gm.hiders())
        EXPECT_FLOAT_EQ(h->pursuitRadius, radius) << "copied on the characters' first frame";
}

TEST(LevelSetUp, AMatchOnTheHiderSideMarksTheFirstHiderAsThePlayers) {
    for (bool seeker : {false, true}) {
        GameScene s;
        s.load();
        // The first child of the hider root is the one that startMatch() marks when the player
        // hides.
        Character& first = *LevelSetup::instance(*s.game)->hiderRoot->child(0).getComponent<Character>();
        first.isPlayer = false;  // as if the side changed after the level was placed
        s.gm().setPlayerSide(seeker ? PlayerSide::Seeker : PlayerSide::Hider);
        s.gm().startMatch();
        EXPECT_EQ(first.isPlayer, !seeker) << (seeker ? "seeker" : "hider");
    }
}

TEST(LevelSetUp, ThePlayersCharacterFollowsTheSide) {
    struct Case {
        bool seeker, blue;
        const char* player;
    };
    // The colour matters only on the seeker side; for a hider the player is the first hider,
    // compared by identity and not by name.
    const Case cases[] = {{false, false, "hider"}, {true, true, "GrubbleBlue"}, {true, false, "GrubblePink"}};
    for (const Case& c : cases) {
        GameScene s;
        s.load();
        s.gm().setPlayerSide(c.seeker ? PlayerSide::Seeker : PlayerSide::Hider);
        s.gm().chooseBlueSeeker(c.blue);
        s.loader().reloadLevel();
        s.steps(2);
        LevelSetup* setup = LevelSetup::instance(*s.game);
        ASSERT_TRUE(setup && setup->playerCharacter);
        Character& player = *setup->playerCharacter;
        EXPECT_TRUE(player.isPlayer);
        if (c.seeker)
            EXPECT_EQ(player.object().name(), c.player);
        else
            EXPECT_EQ(&player.object(), &setup->hiderRoot->child(0));
        // The template's offset applies to the hider side alone, so a seeker's match must end up
        // with 0 whatever the file says.
        EXPECT_EQ(s.gm().tuning().hidersSpared, c.seeker ? 0 : shipped(1)["offsetWin"].get<int>())
            << "the seeker side has no offset";
        int players = 0;
        for (auto* list : {&s.gm().hiders(), &s.gm().seekers()})
            for (auto& ch : *list)
                players += ch->isPlayer ? 1 : 0;
        // Counted over both lists, so a mark left on a character of the other side is found as
        // well.
        EXPECT_EQ(players, 1);
    }
}

TEST(LevelSetUp, AnInvisibleRetryStartsTheMatchOrShowsTheTutorial) {
    for (int confirmed : {1, 0}) {
        GameScene s;
        s.load();
        // Set before the video's result arrives, because that call decides between starting the
        // match and showing the tutorial.
        PlayerProfile::profile(*s.game).hiderTutorialSeen = confirmed;
        s.gm().onInvisibleVideoDone(true);
        s.steps(2);
        EXPECT_EQ(s.gm().matchRunning(), confirmed == 1);
        EXPECT_EQ(s.game->findObject("LobbyScreen"), nullptr) << "the lobby is not shown";
        EXPECT_EQ(s.game->findObject("TutorialScreen") != nullptr, confirmed == 0) << "the tutorial comes first";
    }
}

TEST(LevelSetUp, ABrokenTemplateIsLoggedAndTheFirstGoodOneIsPlayed) {
    const auto dir = std::filesystem::temp_directory_path() / ("grubble-levels-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left; the recursive copy fails
    // on files that already exist.
    std::filesystem::remove_all(dir);
    std::filesystem::copy(GRUBBLE_TEST_ASSETS, dir, std::filesystem::copy_options::recursive);
    {
        // The inner scope closes the stream, so the text is on disk before a game reads it.
        std::ofstream broken(dir / "Level/Level1.json");
        // Valid JSON with a value of the wrong type, whereas level 3 below is cut off and is not
        // JSON at all. Both kinds must lead to the fallback.
        broken << R"({"timeGamePlayOfLevel": "soon"})";
    }
    {
        std::ofstream cut(dir / "Level/Level3.json");
        cut << R"({"timeGamePlayOfLevel": 60, "offsetWin")";
    }
    // 0 asks for the broken level 1 and 2 for the cut level 3. Both must end at level 2, so the
    // fallback is the first good template and not the next one after the bad one.
    for (int levelGame : {0, 2}) {
        SCOPED_TRACE(levelGame);
        GameScene s(dir);
        s.load([levelGame](PlayerProfile::Profile& p) { p.nextTemplate = levelGame; });
        s.loader().reloadLevel();
        s.steps(2);
        ASSERT_EQ(s.placedLevels(), 1) << "never an empty level";
        EXPECT_EQ(s.loader().levelParent->child(0).name(), "Playground") << "the first template that reads: level 2";
        EXPECT_FALSE(s.gm().hiders().empty());
        int lines = 0;
        for (const auto& l : s.game->log().recentLines())
            lines += l.find("Level/Level1.json: $.timeGamePlayOfLevel: must be a number") != std::string::npos;
        // At least one line, as the file may be tried both at the first load and at the reload.
        EXPECT_GE(lines, 1) << "the bad file is named with what is wrong in it";
        ASSERT_NE(s.game->findObject("LobbyScreen"), nullptr) << "the lobby is still shown";
    }
    std::filesystem::remove_all(dir);
}

TEST(LevelSetUp, ASavedLevelGameOutsideTheShippedTemplatesIsWrappedIntoThem) {
    // Supplies the number of templates, so the cases stay right when levels are added.
    GameScene probe;
    probe.load();
    const int count = probe.loader().levelCount;
    ASSERT_GT(count, 1);
    struct Case {
        int levelGame, played;  // played: the LevelGame the level loads with
    };
    // Wrapping is a modulo that never goes negative. With 12 templates, -5 becomes 7, 12 becomes 0
    // and 13 becomes 1. C++ gives INT_MIN % 12 as -8, and adding 12 brings it to 4.
    const Case cases[] = {{-5, count - 5},
                          {count, 0},
                          {count + 1, 1},
                          {INT_MAX, INT_MAX % count},
                          {INT_MIN, (INT_MIN % count + count) % count},
                          {-1, count - 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelGame);
        GameScene s;
        s.load();
        PlayerProfile::profile(*s.game).nextTemplate = c.levelGame;
        s.loader().reloadLevel();
        s.steps(2);
        ASSERT_EQ(s.placedLevels(), 1) << "never an empty level";
        EXPECT_EQ(PlayerProfile::profile(*s.game).nextTemplate, c.played);
        // The corrected value must reach the store too, or the next start would read the number
        // that is out of range again.
        EXPECT_EQ(s.game->prefs().getInt(PlayerProfile::Profile::kNextTemplateKey), c.played) << "and saved so";
        // The profile counts templates from 0 and the files from 1, hence the added 1.
        EXPECT_EQ(s.loader().placedTemplate,
                  s.game->resources().load<ObjectTemplate>(LevelLoader::templatePath(c.played + 1)));
        EXPECT_EQ(LevelLoader::templateInRange(c.levelGame, count), c.played) << "the level built ahead is this one";
    }
}

}  // namespace

namespace {

TEST(LevelSetUp, TheTowerTakesOneOfItsColoursAndAnEmptyListIsSkipped) {
    GameScene s;
    s.load();
    LevelLoader& loader = s.loader();
    // The colour is drawn from a list, so one draw could be right by luck; twenty make a stray one
    // likely to show. Tower and base must match after every draw.
    for (int i = 0; i < 20; ++i) {
        loader.recolourTower();
        EXPECT_EQ(loader.tower->material, loader.towerBase->material);
        EXPECT_NE(std::find(loader.towerMaterials.begin(), loader.towerMaterials.end(), loader.tower->material),
                  loader.towerMaterials.end());
    }
    // Remembered before the list is emptied, to show that the call then changes nothing.
    const auto kept = loader.tower->material;
    loader.towerMaterials.clear();
    loader.recolourTower();
    EXPECT_EQ(loader.tower->material, kept) << "nothing to draw from: the tower keeps its colour";
}

}  // namespace
