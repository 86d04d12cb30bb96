// The shop scene as the player meets it: loaded from the main scene with the kept managers,
// its tiles built from the game's own catalogue, buttons pressed through their bindings.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/GameScene.h"
#include "app/shop/ShopScene.h"
#include "characters/Character.h"
#include "core/MatchManager.h"
#include "profile/PlayerProfile.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "player/FirstPersonHands.h"
#include "services/Sounds.h"
#include "shop/SkinCatalogue.h"
#include "shop/ShopTile.h"
#include "shop/ShopScreen.h"
#include "shop/SkinIcon.h"
#include "support/QuietOptions.h"

using namespace platform;

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kHider = 0;
constexpr int kSeeker = 1;

using testsupport::quiet;

class ShopTest : public ::testing::Test {
protected:
    ShopTest() : game(quiet()) {
        app::registerScenes(game);
        game.scenes().load("SampleScene");
        steps(2);
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i)
            game.step(kDt);
    }
    /// Opens the shop from the main scene, with `gold` in the purse.
    ShopScreen& openShop(int gold = 0) {
        profile().set(&PlayerProfile::Profile::GoldPlayer, gold);
        game.scenes().load("SceneShop");
        steps(2);
        ShopScreen* shop = ShopScreen::instance(game);
        EXPECT_NE(shop, nullptr);
        return *shop;
    }
    PlayerProfile::Profile& profile() { return PlayerProfile::profile(game); }
    SkinCatalogue& data() { return *SkinCatalogue::instance(game); }
    ShopScreen& shop() { return *ShopScreen::instance(game); }
    SceneObject& container(int type) { return type == kHider ? *shop().shopPlayer : *shop().shopGrubble; }
    ShopTile& tile(int type, int k) { return *container(type).child(k).getComponent<ShopTile>(); }
    int catalogueSize(int type) {
        return static_cast<int>(type == kHider ? data().productShop.size()
                                               : data().produProductShopGrubblectShop.size());
    }
    std::vector<int> framed(int type) {
        std::vector<int> out;
        for (int k = 0; k < container(type).childCount(); ++k)
            if (tile(type, k).boder->activeSelf()) out.push_back(k);
        return out;
    }
    /// Presses the tile's buy button as the player does, through its binding.
    void pressBuy(ShopTile& t) { t.btnBuy->getComponentInChildren<Button>(true)->click(); }
    void pressTile(ShopTile& t) { t.object().getComponent<Button>()->click(); }
    AudioSource& click() { return *Sounds::instance(game)->audioClick; }

    Game game;
};

TEST_F(ShopTest, FreshInstallOwnsAndFramesOnlyTheDefaultOnBothTabs) {
    ShopScreen& s = openShop();
    EXPECT_EQ(s.txtGold->text, "0");
    s.LoadTypeShop(1);
    steps(1);
    for (int type : {kHider, kSeeker}) {
        SCOPED_TRACE(type == kHider ? "hider tab" : "seeker tab");
        ASSERT_EQ(container(type).childCount(), catalogueSize(type)) << "one tile per catalogue entry, in order";
        EXPECT_EQ(framed(type), std::vector<int>{0});
        for (int k = 0; k < catalogueSize(type); ++k) {
            ShopTile& t = tile(type, k);
            EXPECT_EQ(t.id, k);
            EXPECT_EQ(t.typeProduct, type);
            EXPECT_EQ(t.isBuy, k == 0) << "tile " << k;
            EXPECT_EQ(t.btnBuy->activeSelf(), k != 0) << "tile " << k;
            EXPECT_EQ(t.txtPrice->text, std::to_string(t.price)) << "tile " << k;
        }
    }
}

TEST_F(ShopTest, TheCatalogueSellsAtLeastEightDistinctSkinsOfEachKind) {
    SkinCatalogue& d = data();
    ASSERT_GE(d.productShop.size(), 8u);
    ASSERT_GE(d.produProductShopGrubblectShop.size(), 8u);
    EXPECT_EQ(d.productShop[0].price, 0);
    EXPECT_EQ(d.produProductShopGrubblectShop[0].price, 0);
    for (std::size_t i = 1; i < d.productShop.size(); ++i) {
        const HiderSkin& a = d.productShop[i];
        EXPECT_GT(a.price, d.productShop[i - 1].price) << "dearer further along";
        ASSERT_TRUE(a.meshProduct && a.materialProduct && a.materialHandProduct);
        for (std::size_t j = 0; j < i; ++j) {
            const HiderSkin& b = d.productShop[j];
            const bool sameLook = a.materialProduct->color == b.materialProduct->color &&
                                  a.meshProduct->vertexCount() == b.meshProduct->vertexCount();
            EXPECT_FALSE(sameLook) << "hider skins " << i << " and " << j;
            EXPECT_NE(a.materialProduct->color, b.materialProduct->color) << "hider skins " << i << " and " << j;
        }
    }
    for (std::size_t i = 1; i < d.produProductShopGrubblectShop.size(); ++i) {
        const SeekerSkin& a = d.produProductShopGrubblectShop[i];
        EXPECT_GT(a.price, d.produProductShopGrubblectShop[i - 1].price);
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(a.materialProduct->color, d.produProductShopGrubblectShop[j].materialProduct->color)
                << "seeker skins " << i << " and " << j;
    }
    // Every hider skin but the plain default carries something on top of the torso.
    const float plainTop = d.productShop[0].meshProduct->bounds().max().y;
    int accessorised = 0;
    for (std::size_t i = 1; i < d.productShop.size(); ++i)
        if (d.productShop[i].meshProduct->bounds().max().y > plainTop + 0.2f) ++accessorised;
    EXPECT_GE(accessorised, 5) << "hats and ears above the head";
}

TEST_F(ShopTest, BuyingWithExactlyThePriceOwnsSelectsAndPreviewsTheSkin) {
    struct Case {
        int type;
        int k;
    };
    for (Case c : {Case{kHider, 3}, Case{kSeeker, 5}}) {
        SCOPED_TRACE(c.type == kHider ? "hider" : "seeker");
        const int price =
            c.type == kHider ? data().productShop[3].price : data().produProductShopGrubblectShop[5].price;
        ShopScreen& s = openShop(price);
        s.LoadTypeShop(c.type);
        steps(1);
        ShopTile& t = tile(c.type, c.k);
        pressBuy(t);
        EXPECT_EQ(profile().GoldPlayer, 0);
        EXPECT_EQ(game.prefs().getInt("GoldPlayer"), 0);
        EXPECT_EQ(s.txtGold->text, "0");
        EXPECT_TRUE(t.isBuy);
        EXPECT_FALSE(t.btnBuy->activeSelf());
        EXPECT_EQ(framed(c.type), std::vector<int>{c.k}) << "the frame moves from tile 0";
        if (c.type == kHider) {
            EXPECT_EQ(profile().idItemShopPlayer, 3);
            EXPECT_EQ(game.prefs().getInt("idItemShopPlayer"), 3);
            EXPECT_EQ(game.prefs().getInt("ProductPlayer3"), 1);
            EXPECT_EQ(s.SkinnedMeshRendererDetail->mesh, data().productShop[3].meshProduct);
            EXPECT_EQ(s.SkinnedMeshRendererDetail->material, data().productShop[3].materialProduct);
        } else {
            EXPECT_EQ(profile().idItemShopGrubble, 5);
            EXPECT_EQ(game.prefs().getInt("idItemShopGrubble"), 5);
            EXPECT_EQ(game.prefs().getInt("ProductGrubble5"), 1);
            EXPECT_EQ(game.prefs().getInt("ProductPlayer5"), 0) << "the other kind's key is untouched";
            EXPECT_EQ(s.SkinnedMeshRendererGrubble->material, data().produProductShopGrubblectShop[5].materialProduct);
        }
    }
}

TEST_F(ShopTest, TooLittleGoldChangesNothingAndAnOwnedTileIsNotChargedTwice) {
    const int price = data().productShop[2].price;
    ShopScreen& s = openShop(price - 1);
    ShopTile& t = tile(kHider, 2);
    click().stop();
    pressBuy(t);
    EXPECT_FALSE(click().isPlaying()) << "a refused purchase is silent";
    EXPECT_EQ(profile().GoldPlayer, price - 1);
    EXPECT_FALSE(t.isBuy);
    EXPECT_TRUE(t.btnBuy->activeSelf());
    EXPECT_EQ(game.prefs().getInt("ProductPlayer2"), 0);
    EXPECT_EQ(framed(kHider), std::vector<int>{0});

    profile().set(&PlayerProfile::Profile::GoldPlayer, price * 2);
    t.EventBuy();
    t.EventBuy();  // a second call (the button is already hidden) must not charge again
    EXPECT_EQ(profile().GoldPlayer, price);
    s.SetTextCoin();
    EXPECT_EQ(s.txtGold->text, std::to_string(price));
}

TEST_F(ShopTest, ATileThatIsNotOwnedOnlyClicks) {
    ShopScreen& s = openShop(100000);
    ShopTile& t = tile(kHider, 4);
    const auto meshBefore = s.SkinnedMeshRendererDetail->mesh;
    click().stop();
    pressTile(t);
    EXPECT_TRUE(click().isPlaying());
    EXPECT_EQ(profile().idItemShopPlayer, 0);
    EXPECT_EQ(framed(kHider), std::vector<int>{0});
    EXPECT_EQ(s.SkinnedMeshRendererDetail->mesh, meshBefore);
    EXPECT_EQ(profile().GoldPlayer, 100000) << "pressing the tile is not buying";
}

TEST_F(ShopTest, OwnedTilesSelectAndPressingTheSelectedOneKeepsItsFrame) {
    game.prefs().setInt("ProductPlayer2", 1);
    game.prefs().setInt("ProductPlayer6", 1);
    ShopScreen& s = openShop();
    EXPECT_TRUE(tile(kHider, 2).isBuy);
    EXPECT_FALSE(tile(kHider, 2).btnBuy->activeSelf());
    EXPECT_TRUE(tile(kHider, 6).isBuy);
    EXPECT_FALSE(tile(kHider, 5).isBuy);

    const int order[] = {6, 6, 2, 0, 2};
    for (int k : order) {
        pressTile(tile(kHider, k));
        EXPECT_EQ(framed(kHider), std::vector<int>{k}) << "after pressing " << k;
        EXPECT_EQ(game.prefs().getInt("idItemShopPlayer"), k);
        EXPECT_EQ(s.SkinnedMeshRendererDetail->mesh, data().productShop[static_cast<std::size_t>(k)].meshProduct);
    }
}

TEST_F(ShopTest, TabsSwitchedOftenBuildTheirTilesOnceAndClickEveryTime) {
    ShopScreen& s = openShop();
    EXPECT_TRUE(s.shopProductPlayer->activeSelf());
    EXPECT_FALSE(s.shopProductGrubble->activeSelf());
    EXPECT_EQ(container(kSeeker).childCount(), 0) << "the seeker tiles wait for their tab";
    for (int round = 0; round < 3; ++round) {
        for (int type : {kSeeker, kHider}) {
            click().stop();
            s.LoadTypeShop(type == kSeeker ? 7 : 0);  // any non-zero value opens the seekers
            EXPECT_TRUE(click().isPlaying());
            EXPECT_EQ(s.shopProductGrubble->activeSelf(), type == kSeeker);
            EXPECT_EQ(s.shopProductPlayer->activeSelf(), type == kHider);
            EXPECT_EQ(s.modelGrubble->activeSelf(), type == kSeeker);
            EXPECT_EQ(s.modelPlayer->activeSelf(), type == kHider);
            EXPECT_EQ(s.imgTypeGrubble->sprite, type == kSeeker ? s.sprTypeSelect : s.sprTypeUnSelect);
            EXPECT_EQ(s.imgTypePlayer->sprite, type == kHider ? s.sprTypeSelect : s.sprTypeUnSelect);
        }
    }
    steps(1);
    EXPECT_EQ(container(kHider).childCount(), catalogueSize(kHider));
    EXPECT_EQ(container(kSeeker).childCount(), catalogueSize(kSeeker));
}

TEST_F(ShopTest, AStoredSelectionBeyondTheCatalogueFramesTheDefault) {
    profile().set(&PlayerProfile::Profile::idItemShopPlayer, 99);
    ShopScreen& s = openShop();
    EXPECT_EQ(framed(kHider), std::vector<int>{0});
    EXPECT_EQ(s.SkinnedMeshRendererDetail->mesh, data().productShop[0].meshProduct);
    game.prefs().setInt("ProductPlayer1", 1);
    // Buying reaches past the missing old tile without trouble.
    profile().set(&PlayerProfile::Profile::GoldPlayer, data().productShop[2].price);
    pressBuy(tile(kHider, 2));
    EXPECT_EQ(framed(kHider), std::vector<int>{2});
}

TEST_F(ShopTest, TileIconsAreDrawnFromTheSkinsOwnModel) {
    ShopScreen& s = openShop();
    for (int k : {0, 3}) {
        const HiderSkin& skin = data().productShop[static_cast<std::size_t>(k)];
        const auto& parts = tile(kHider, k).iconProduct->parts();
        int bodies = 0;
        for (const SkinIcon::Part& p : parts)
            if (p.mesh == skin.meshProduct) {
                ++bodies;
                EXPECT_EQ(p.color, skin.materialProduct->color);
            }
        EXPECT_EQ(bodies, 1) << "tile " << k << " draws its skin's body once";
        EXPECT_GT(parts.size(), 3u) << "with the rest of the figure";
    }
    s.LoadTypeShop(1);
    const auto& fur = tile(kSeeker, 4).iconProduct->parts();
    bool wearsSkin = false;
    for (const SkinIcon::Part& p : fur)
        wearsSkin |= p.mesh == s.SkinnedMeshRendererGrubble->mesh &&
                     p.color == data().produProductShopGrubblectShop[4].materialProduct->color;
    EXPECT_TRUE(wearsSkin);
}

TEST_F(ShopTest, BackToTheMainSceneEveryHiderAndTheHandsWearTheBoughtSkin) {
    const HiderSkin& skin = data().productShop[5];
    const SeekerSkin& fur = data().produProductShopGrubblectShop[2];
    openShop(skin.price + fur.price);
    pressBuy(tile(kHider, 5));
    shop().LoadTypeShop(1);
    pressBuy(tile(kSeeker, 2));
    EXPECT_EQ(profile().GoldPlayer, 0);

    shop().BackShop();
    steps(3);
    EXPECT_EQ(game.scenes().activeScene(), "SampleScene");
    EXPECT_EQ(ShopScreen::instance(game), nullptr);
    MatchManager* gm = MatchManager::instance(game);
    ASSERT_NE(gm, nullptr);
    ASSERT_FALSE(gm->listCharacter.empty()) << "the level is set up";
    for (const auto& hider : gm->listCharacter) {
        ASSERT_TRUE(hider);
        EXPECT_EQ(hider->skinnedMeshRendererMan->mesh, skin.meshProduct);
        EXPECT_EQ(hider->skinnedMeshRendererMan->material, skin.materialProduct);
    }
    for (const auto& seeker : gm->listGrubble) {
        if (seeker && seeker->isGrubbleBlue) {
            EXPECT_EQ(seeker->skinnedMeshRendererGrubble->material, fur.materialProduct);
        }
    }

    gm->PlayGame();
    steps(90);  // the hands come up 0.7 s into the match
    FirstPersonHands* hands = FirstPersonHands::instance(game);
    ASSERT_NE(hands, nullptr);
    EXPECT_EQ(hands->skinnedMeshRendererHandMan->material, skin.materialHandProduct);
}

}  // namespace

namespace {

TEST_F(ShopTest, KeysAndThePadReachTheTabsTheTilesAndTheWayBack) {
    struct Device {
        const char* name;
        bool pad;
        int tile;  // the seeker skin it buys
    };
    for (const Device d : {Device{"keyboard", false, 1}, Device{"gamepad", true, 2}}) {
        SCOPED_TRACE(d.name);
        Input& input = game.slot<Input>();
        const int pad = input.connectVirtualGamepad();
        // The keyboard walks the focus with Tab, the pad with the d-pad (`b`).
        auto tap = [&](Key k, PadButton b) {
            if (d.pad) {
                input.injectPadButton(pad, b, true);
                input.injectPadButton(pad, b, false);
            } else {
                input.injectKey(k, true);
                input.injectKey(k, false);
            }
            steps(1);
        };
        tap(Key::Tab, PadButton::DpadDown);  // the player's last press was a key or the pad
        ShopScreen& s = openShop(data().produProductShopGrubblectShop[static_cast<std::size_t>(d.tile)].price);
        UiSystem& ui = game.slot<UiSystem>();
        ASSERT_NE(ui.focused(), nullptr) << "the first tab is focused on arrival";
        // On to the seeker tab, press it, then on to a tile's buy button there.
        Button* seekerTab = game.findObject("imgTypeGrubble")->getComponentInChildren<Button>(true);
        for (int i = 0; i < 8 && ui.focused() != seekerTab; ++i)
            tap(Key::Tab, PadButton::DpadRight);
        ASSERT_EQ(ui.focused(), seekerTab);
        tap(Key::Enter, PadButton::A);
        ASSERT_TRUE(s.shopProductGrubble->activeSelf());
        Button* buy = tile(kSeeker, d.tile).btnBuy->getComponentInChildren<Button>(true);
        auto centre = [](const Widget* w) {
            UiFrame f;
            w->frame(f);
            return f.screenBounds().center();
        };
        for (int i = 0; i < 16 && ui.focused() != buy; ++i) {
            const Vec2 to = centre(buy) - centre(ui.focused());  // the pad goes to the row, then along it
            tap(Key::Tab, std::fabs(to.y) > 40 ? (to.y > 0 ? PadButton::DpadUp : PadButton::DpadDown)
                                               : (to.x > 0 ? PadButton::DpadRight : PadButton::DpadLeft));
        }
        ASSERT_EQ(ui.focused(), buy);
        tap(Key::Enter, PadButton::A);
        EXPECT_TRUE(tile(kSeeker, d.tile).isBuy);
        tap(Key::Escape, PadButton::B);  // back to the main scene
        steps(2);
        EXPECT_EQ(game.scenes().activeScene(), "SampleScene");
        input.disconnectGamepad(pad);
        steps(1);
    }
}

}  // namespace
