// Every shipped level, placed as the game places it, holds what its template lists: the
// characters, the patrol points, the coins and the puddles, and the set-up hands the level's
// own values to the match. The expected values come from the template files themselves, so
// the tests hold for whatever levels ship.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/GameScene.h"
#include "characters/Character.h"
#include "characters/GoldPickup.h"
#include "characters/Puddle.h"
#include "core/MatchManager.h"
#include "levels/LevelLoader.h"
#include "levels/LevelSetup.h"
#include "perception/PursuitCone.h"
#include "perception/VisionCone.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/render/Light.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/ui/Button.h"
#include "profile/PlayerProfile.h"
#include "support/QuietOptions.h"

using namespace platform;
using nlohmann::json;

namespace {

// One frame at 60 a second, so a count of 5 * 60 steps is five seconds of game time.
constexpr float kDt = 1.0f / 60.0f;
constexpr float kNear = 1e-4f;

/// The shipped templates, Level1.json on, as the files hold them.
std::vector<json> shippedTemplates() {
    // Counting stops at the first number without a file. With Level1, Level2 and Level4 present
    // the result holds two templates.
    std::vector<json> out;
    for (int n = 1;; ++n) {
        std::ifstream in(std::filesystem::path(GRUBBLE_TEST_ASSETS) / "Level" /
                         ("Level" + std::to_string(n) + ".json"));
        if (!in) break;
        out.push_back(json::parse(in));
    }
    return out;
}

Vec3 vec3(const json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}; }

// A colour of three numbers gets alpha 1, so both forms of the template's colours can be compared.
Color color(const json& j) {
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() > 3 ? j[3].get<float>() : 1.0f};
}

void expectNear(Vec3 a, Vec3 b, const std::string& what, float within = kNear) {
    EXPECT_NEAR(a.x, b.x, within) << what;
    EXPECT_NEAR(a.y, b.y, within) << what;
    EXPECT_NEAR(a.z, b.z, within) << what;
}

// A character placed touching an obstacle is pushed clear of it as it is placed.
constexpr float kPushedClear = 0.3f;

// A whole game with GameScene loaded and three frames run. The accessors look up the loader, the
// manager and the level at each call, so they follow a level change. A reference kept from an
// earlier level does not.
struct Placed {
    explicit Placed() : game(testsupport::quiet()) {
        // No ad covers the screens the tests press through.
        AdNetwork& ads = game.slot<AdNetwork>();
        ads.setConfig(AdNetworkConfig::fromFlag("never", ads.config()).value());
        app::registerScenes(game);
        game.scenes().load("GameScene");
        steps(3);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            game.step(kDt);
    }
    /// Places template `index` (0 for Level1) in place of the level shown.
    SceneObject& place(int index) {
        // The index has to be in the profile before the reload, which is what picks the template
        // up.
        PlayerProfile::profile(game).nextTemplate = index;
        loader().reloadLevel();
        return level();
    }
    LevelLoader& loader() { return *LevelLoader::instance(game); }
    MatchManager& gm() { return *MatchManager::instance(game); }
    // The newest level is the last child. A replaced level can still hang under the same parent
    // until the frame ends, so taking the first child could return the old one.
    SceneObject& level() { return loader().levelParent->child(loader().levelParent->childCount() - 1); }
    // Searches direct children only. A missing part records a failure and returns the level's
    // root, so the caller still gets a valid reference and its own checks go on.
    SceneObject& part(const char* name) {
        SceneObject& root = level();
        for (int i = 0; i < root.childCount(); ++i)
            if (root.child(i).name() == name) return root.child(i);
        ADD_FAILURE() << "the level has no " << name;
        return root;
    }
    Game game;
};

TEST(ShippedLevels, EachPlacesTheCharactersPointsCoinsAndPuddlesItsTemplateLists) {
    const std::vector<json> templates = shippedTemplates();
    // With a wrong asset folder the list would be empty and the loop below would pass without
    // checking a thing.
    ASSERT_GE(templates.size(), 2u);
    Placed p;
    EXPECT_EQ(p.loader().levelCount, static_cast<int>(templates.size())) << "every shipped template is counted";
    for (std::size_t i = 0; i < templates.size(); ++i) {
        const json& t = templates[i];
        SCOPED_TRACE("Level" + std::to_string(i + 1) + ".json");
        // The checks run before any further frame, so they see the characters where the placing
        // put them and not where they have walked to.
        SceneObject& level = p.place(static_cast<int>(i));
        if (t.contains("name")) {
            EXPECT_EQ(level.name(), t["name"].get<std::string>());
        }

        SceneObject& hiders = p.part("parentCharacterAI");
        ASSERT_EQ(hiders.childCount(), static_cast<int>(t["hiders"].size()));
        for (int h = 0; h < hiders.childCount(); ++h) {
            // Children are matched to template entries by index, so this also checks that hiders
            // are placed in the order of the file. The wider tolerance allows for the push out of
            // obstacles.
            expectNear(hiders.child(h).transform().localPosition(), vec3(t["hiders"][h]["position"]),
                       "hider " + std::to_string(h), kPushedClear);
            const Character* c = hiders.child(h).getComponent<Character>();
            ASSERT_TRUE(c && c->isHider);
        }

        SceneObject& points = p.part("pointAi");
        ASSERT_EQ(points.childCount(), static_cast<int>(t["patrolPoints"].size()));
        for (int k = 0; k < points.childCount(); ++k)
            expectNear(points.child(k).transform().localPosition(), vec3(t["patrolPoints"][k]),
                       "patrol point " + std::to_string(k));

        // Coins and puddles share the Props parent with other objects, so they are told apart by
        // component. The child order is kept, which lets the k-th coin be compared with the k-th
        // template entry.
        std::vector<const SceneObject*> coins, puddles;
        SceneObject& props = p.part("Props");
        for (int k = 0; k < props.childCount(); ++k) {
            if (props.child(k).getComponent<GoldPickup>()) coins.push_back(&props.child(k));
            if (props.child(k).getComponent<Puddle>()) puddles.push_back(&props.child(k));
        }
        // The list is optional in a template: when it is absent, an empty array stands in and the
        // level must hold no coin.
        const json gold = t.value("gold", json::array());
        ASSERT_EQ(coins.size(), gold.size());
        for (std::size_t k = 0; k < coins.size(); ++k) {
            expectNear(coins[k]->transform().localPosition(), vec3(gold[k]["position"]), "coin " + std::to_string(k));
            EXPECT_EQ(coins[k]->getComponent<GoldPickup>()->goldValue, gold[k]["goldPlus"].get<int>());
        }
        const json water = t.value("puddles", json::array());
        ASSERT_EQ(puddles.size(), water.size());
        for (std::size_t k = 0; k < puddles.size(); ++k) {
            expectNear(puddles[k]->transform().localPosition(), vec3(water[k]["center"]),
                       "puddle " + std::to_string(k));
            // The box spans the puddle's diameter, so a radius of 1.5 gives a width of 3.
            EXPECT_NEAR(puddles[k]->getComponent<BoxCollider>()->size.x, 2 * water[k]["radius"].get<float>(), kNear);
            EXPECT_EQ(puddles[k]->getComponent<Puddle>()->footprintColor, color(water[k]["color"]).to32());
        }

        for (const char* side : {"blue", "pink"}) {
            const json& s = t["seekers"][side];
            SCOPED_TRACE(side);
            // One side is made a std::string so that the text is compared. Two char pointers would
            // compare addresses.
            SceneObject* seeker = &p.part(std::string("blue") == side ? "GrubbleBlue" : "GrubblePink");
            expectNear(seeker->transform().localPosition(), vec3(s["position"]), "seeker", kPushedClear);
            const Character& c = *seeker->getComponent<Character>();
            EXPECT_FLOAT_EQ(c.hiderSearchRadius, s["radiusGrubble"].get<float>());
            EXPECT_FLOAT_EQ(c.pursuitDuration, s["timeGrubbleFollowPlayer"].get<float>());
            const VisionCone* cone = c.seekerCones->getComponent<VisionCone>();
            ASSERT_NE(cone, nullptr);
            EXPECT_FLOAT_EQ(cone->visionRange, s["visionRange"].get<float>());
            EXPECT_FLOAT_EQ(cone->visionAngle, s["visionAngle"].get<float>());
            // The forward angle is optional, and without it there is no value in the file to
            // compare with.
            if (s.contains("forwardAngle")) {
                EXPECT_FLOAT_EQ(c.seekerCones->getComponent<PursuitCone>()->visionAngle,
                                s["forwardAngle"].get<float>());
            }
        }
        // Lets the placed level live for two frames before the next one replaces it.
        p.steps(2);
    }
}

TEST(ShippedLevels, EachHandsItsOwnValuesToTheMatchOnBothSides) {
    const std::vector<json> templates = shippedTemplates();
    // Each side gets a game of its own, so nothing from the hiding pass carries over. The side is
    // chosen before any level is placed because the set-up depends on it.
    for (bool seeking : {false, true}) {
        Placed p;
        p.gm().setPlayerSide(seeking ? PlayerSide::Seeker : PlayerSide::Hider);
        // Looked up once and read after every placement, so the light has to stand outside the
        // levels that are swapped.
        const Light* sun = p.game.findObject("Directional Light")->getComponent<Light>();
        for (std::size_t i = 0; i < templates.size(); ++i) {
            const json& t = templates[i];
            SCOPED_TRACE("Level" + std::to_string(i + 1) + ".json" + (seeking ? " seeking" : " hiding"));
            p.place(static_cast<int>(i));
            p.steps(2);  // the set-up and the characters start
            const MatchTuning& tuning = p.gm().tuning();
            EXPECT_FLOAT_EQ(tuning.matchTime, t["timeGamePlayOfLevel"].get<float>());
            // offsetWin counts only when the player hides. A template with 1 gives 1 when hiding
            // and 0 when seeking.
            EXPECT_EQ(tuning.hidersSpared, seeking ? 0 : t["offsetWin"].get<int>());
            EXPECT_FLOAT_EQ(tuning.pursuitConeRange, t["rangeFoward"].get<float>());
            EXPECT_FLOAT_EQ(tuning.pursuitRadius, t["radiusRadaFollowPlayerOfGrubble"].get<float>());
            EXPECT_EQ(sun->color, color(t["colorLightMap"]));
            ASSERT_EQ(p.gm().hiders().size(), t["hiders"].size()) << "every hider joins the match";
            EXPECT_EQ(p.gm().seekers().size(), 2u);
            // The radius is checked on every character as well as in the tuning, since each holds
            // its own value.
            for (const auto* list : {&p.gm().hiders(), &p.gm().seekers()})
                for (const auto& c : *list)
                    EXPECT_FLOAT_EQ(c->pursuitRadius, t["radiusRadaFollowPlayerOfGrubble"].get<float>());
        }
    }
}

TEST(ShippedLevels, EveryLoadBringsFreshUntakenCoins) {
    // The player walks onto the first coin of the first level that has one, loses there, and
    // presses replay: the level comes back with the coin whole, and nothing counted taken.
    // (The old level's player, still standing on the spot until the frame ends, must not
    // take the new coin.)
    const std::vector<json> templates = shippedTemplates();
    int withGold = -1;
    // The search ends at the first level with a coin; withGold stays -1 if there is none.
    for (std::size_t i = 0; i < templates.size() && withGold < 0; ++i)
        if (!templates[i].value("gold", json::array()).empty()) withGold = static_cast<int>(i);
    ASSERT_GE(withGold, 0) << "no shipped level has a coin";
    Placed p;
    p.place(withGold);
    p.steps(2);
    // Looks the coin up afresh in the current level at each call, because the replay replaces the
    // level and its coins. If no coin is found it returns Props itself, which has no GoldPickup to
    // read.
    auto firstCoin = [&]() -> SceneObject& {
        SceneObject& props = p.part("Props");
        for (int k = 0; k < props.childCount(); ++k)
            if (props.child(k).getComponent<GoldPickup>()) return props.child(k);
        return props;
    };
    // The second pass repeats the same checks on the level the replay brought back. A coin left
    // taken or a count left over from the first pass would fail at its start.
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load == 0 ? "first load" : "after a replay");
        p.gm().startMatch();
        p.steps(10);
        Character* player = p.gm().playerCharacter();
        ASSERT_NE(player, nullptr);
        SceneObject& coin = firstCoin();
        GoldPickup& pickup = *coin.getComponent<GoldPickup>();
        ASSERT_TRUE(coin.getComponent<Collider>()->enabled()) << "untaken";
        ASSERT_TRUE(pickup.coinModel->activeSelf());
        EXPECT_EQ(p.gm().pickedUpGold(), 0);
        // Moves the player straight onto the coin. The frames that follow give the contact time to
        // be noticed.
        player->transform().setPosition(coin.transform().position());  // the player steps onto it
        p.steps(3);
        EXPECT_EQ(p.gm().pickedUpGold(), pickup.goldValue);
        EXPECT_FALSE(coin.getComponent<Collider>()->enabled());
        EXPECT_FALSE(pickup.coinModel->activeSelf());
        // Ends the match as a loss, then waits five seconds for the screen to appear.
        p.gm().decide(false);
        p.steps(5 * 60);  // the lose screen is up
        SceneObject* replay = p.game.findObject("LoseScreen")->find("btnReplay/face");
        ASSERT_TRUE(replay && replay->activeInHierarchy());
        UiFrame frame;
        ASSERT_TRUE(replay->getComponent<Button>()->frame(frame));
        // The click goes in through the input at the centre of the button's screen area, so it
        // also shows that nothing lies over the button.
        p.game.slot<Input>().injectClick(frame.screenBounds().center());
        p.steps(3);
        ASSERT_FALSE(replay->activeInHierarchy()) << "the replay leads to the lobby";
    }
}

}  // namespace
