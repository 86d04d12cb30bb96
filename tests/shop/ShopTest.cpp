// The shop scene as the player meets it: loaded from the main scene with the kept managers,
// its tiles built from the game's own catalogue, buttons pressed through their bindings.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/GameScene.h"
#include "app/prefabs/CharacterPrefabs.h"
#include "app/shop/ShopScene.h"
#include "characters/Character.h"
#include "core/MatchManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "player/FirstPersonHands.h"
#include "profile/PlayerProfile.h"
#include "services/Sounds.h"
#include "shop/ShopScreen.h"
#include "shop/ShopTile.h"
#include "shop/SkinCatalogue.h"
#include "shop/SkinIcon.h"
#include "support/QuietOptions.h"

using namespace platform;

namespace {

// One frame at 60 Hz, so steps(90) is 1.5 s of game time.
constexpr float kDt = 1.0f / 60;
// The same numbers are passed to openTab and compared with skinKind on the tiles, so they cannot
// be changed here alone.
constexpr int kHider = 0;
constexpr int kSeeker = 1;

using testsupport::quiet;

// Gives each test its own game with the main scene already loaded, as the shop relies on managers
// kept from there. The helpers look the shop up again on every call, because loading a scene
// replaces it; do not use them once the shop has been left.
class ShopTest : public ::testing::Test {
protected:
    ShopTest() : game(quiet()) {
        // The scenes must be registered before one can be loaded by name. The catalogue is
        // available after these steps, so tests may read data() without opening the shop.
        app::registerScenes(game);
        game.scenes().load("GameScene");
        steps(2);
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i)
            game.step(kDt);
    }
    /// Opens the shop from the main scene, with `gold` in the purse.
    ShopScreen& openShop(int gold = 0) {
        // Set before the scene loads, so the shop starts with this amount on its label.
        profile().set(&PlayerProfile::Profile::gold, gold);
        game.scenes().load("SceneShop");
        steps(2);
        ShopScreen* shop = ShopScreen::instance(game);
        EXPECT_NE(shop, nullptr);
        return *shop;
    }
    PlayerProfile::Profile& profile() { return PlayerProfile::profile(game); }
    SkinCatalogue& data() { return *SkinCatalogue::instance(game); }
    ShopScreen& shop() { return *ShopScreen::instance(game); }
    // Type 0 gives the hider tiles and any other value the seeker tiles.
    SceneObject& container(int type) {
        return type == kHider ? *shop().hiderTileContainer : *shop().seekerTileContainer;
    }
    // Child k is the tile of catalogue entry k. The seeker tiles do not exist until their tab has
    // been opened, so call openTab first for those.
    ShopTile& tile(int type, int k) { return *container(type).child(k).getComponent<ShopTile>(); }
    int catalogueSize(int type) {
        return static_cast<int>(type == kHider ? data().hiderSkins.size() : data().seekerSkins.size());
    }
    // Returns the indexes of the framed tiles, not just a count, so one comparison shows both
    // which tile is framed and that no other is.
    std::vector<int> framed(int type) {
        std::vector<int> out;
        for (int k = 0; k < container(type).childCount(); ++k)
            if (tile(type, k).selectionFrame->activeSelf()) out.push_back(k);
        return out;
    }
    /// Presses the tile's buy button as the player does, through its binding.
    void pressBuy(ShopTile& t) { t.buyButton->getComponentInChildren<Button>(true)->click(); }
    // The tile has two buttons: this one, on the tile itself, selects an owned skin, while the buy
    // button inside it charges gold.
    void pressTile(ShopTile& t) { t.object().getComponent<Button>()->click(); }
    // Tests stop this source before an action, so that isPlaying afterwards can only come from
    // that action.
    AudioSource& click() { return *Sounds::instance(game)->clickSource; }

    Game game;
};

TEST_F(ShopTest, FreshInstallOwnsAndFramesOnlyTheDefaultOnBothTabs) {
    ShopScreen& s = openShop();
    EXPECT_EQ(s.goldBalanceLabel->text, "0");
    // The seeker tiles are built by opening their tab. The hider tiles can still be checked while
    // their page is hidden, because framed reads the activeSelf flag of the frame itself.
    s.openTab(1);
    steps(1);
    for (int type : {kHider, kSeeker}) {
        SCOPED_TRACE(type == kHider ? "hider tab" : "seeker tab");
        // Stops the test here on a wrong count, since the loop below would otherwise ask for tiles
        // that are not there.
        ASSERT_EQ(container(type).childCount(), catalogueSize(type)) << "one tile per catalogue entry, in order";
        EXPECT_EQ(framed(type), std::vector<int>{0});
        for (int k = 0; k < catalogueSize(type); ++k) {
            ShopTile& t = tile(type, k);
            EXPECT_EQ(t.skinId, k);
            EXPECT_EQ(t.skinKind, type);
            EXPECT_EQ(t.isOwned, k == 0) << "tile " << k;
            EXPECT_EQ(t.buyButton->activeSelf(), k != 0) << "tile " << k;
            EXPECT_EQ(t.priceLabel->text, std::to_string(t.price)) << "tile " << k;
        }
    }
}

TEST_F(ShopTest, TheCatalogueSellsAtLeastEightDistinctSkinsOfEachKind) {
    SkinCatalogue& d = data();
    ASSERT_GE(d.hiderSkins.size(), 8u);
    ASSERT_GE(d.seekerSkins.size(), 8u);
    EXPECT_EQ(d.hiderSkins[0].price, 0);
    EXPECT_EQ(d.seekerSkins[0].price, 0);
    // Comparing neighbours is enough to prove that the whole list rises. With the first price at
    // 0, it also means that no skin but the default is free.
    for (std::size_t i = 1; i < d.hiderSkins.size(); ++i) {
        const HiderSkin& a = d.hiderSkins[i];
        EXPECT_GT(a.price, d.hiderSkins[i - 1].price) << "dearer further along";
        // Asserted, not expected, because the comparisons below go through these pointers.
        ASSERT_TRUE(a.bodyMesh && a.bodyMaterial && a.handMaterial);
        // Takes each pair once: ten skins make 45 pairs.
        for (std::size_t j = 0; j < i; ++j) {
            const HiderSkin& b = d.hiderSkins[j];
            const bool sameLook = a.bodyMaterial->color == b.bodyMaterial->color &&
                                  a.bodyMesh->vertexCount() == b.bodyMesh->vertexCount();
            EXPECT_FALSE(sameLook) << "hider skins " << i << " and " << j;
            EXPECT_NE(a.bodyMaterial->color, b.bodyMaterial->color) << "hider skins " << i << " and " << j;
        }
    }
    for (std::size_t i = 1; i < d.seekerSkins.size(); ++i) {
        const SeekerSkin& a = d.seekerSkins[i];
        EXPECT_GT(a.price, d.seekerSkins[i - 1].price);
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(a.bodyMaterial->color, d.seekerSkins[j].bodyMaterial->color)
                << "seeker skins " << i << " and " << j;
    }
    // Every hider skin but the plain default carries something on top of the torso.
    const float plainTop = d.hiderSkins[0].bodyMesh->bounds().max().y;
    // A skin counts when its mesh reaches more than 0.2 above the plain one, so small differences
    // in the body do not pass for a hat. Not every skin has to pass, as an accessory may sit
    // lower.
    int accessorised = 0;
    for (std::size_t i = 1; i < d.hiderSkins.size(); ++i)
        if (d.hiderSkins[i].bodyMesh->bounds().max().y > plainTop + 0.2f) ++accessorised;
    EXPECT_GE(accessorised, 5) << "hats and ears above the head";
}

TEST_F(ShopTest, EverySkinCostsTheGamesPrice) {
    // The price list is the game's balance: a changed price shows here, on purpose.
    const std::vector<int> hider{0, 150, 200, 300, 400, 500, 650, 800, 1000, 1200};
    const std::vector<int> seeker{0, 200, 300, 400, 550, 700, 850, 1000, 1300, 1600};
    // Comparing whole lists fixes their length and order too, so a new skin needs a new entry
    // here. Other tests pick skins by index and take their prices from the catalogue.
    std::vector<int> hiderPrices, seekerPrices;
    for (const HiderSkin& h : data().hiderSkins)
        hiderPrices.push_back(h.price);
    for (const SeekerSkin& k : data().seekerSkins)
        seekerPrices.push_back(k.price);
    EXPECT_EQ(hiderPrices, hider);
    EXPECT_EQ(seekerPrices, seeker);
}

TEST_F(ShopTest, BuyingWithExactlyThePriceOwnsSelectsAndPreviewsTheSkin) {
    struct Case {
        int type;
        int k;
    };
    // Both cases run in one game, so the seeker purchase happens with hider 3 already bought and
    // selected.
    for (Case c : {Case{kHider, 3}, Case{kSeeker, 5}}) {
        SCOPED_TRACE(c.type == kHider ? "hider" : "seeker");
        const int price = c.type == kHider ? data().hiderSkins[3].price : data().seekerSkins[5].price;
        // The purse holds just the price, the edge of what is enough: hider 3 costs 300, and 300 -
        // 300 leaves 0.
        ShopScreen& s = openShop(price);
        s.openTab(c.type);
        steps(1);
        ShopTile& t = tile(c.type, c.k);
        pressBuy(t);
        EXPECT_EQ(profile().gold, 0);
        // The profile, the stored preferences and the label each hold the amount, and all three
        // have to follow the purchase.
        EXPECT_EQ(game.prefs().getInt("GoldPlayer"), 0);
        EXPECT_EQ(s.goldBalanceLabel->text, "0");
        EXPECT_TRUE(t.isOwned);
        EXPECT_FALSE(t.buyButton->activeSelf());
        EXPECT_EQ(framed(c.type), std::vector<int>{c.k}) << "the frame moves from tile 0";
        if (c.type == kHider) {
            // The selection is stored under one key per kind, ownership under a key per skin that
            // ends in its index, here ProductPlayer3.
            EXPECT_EQ(profile().hiderSkin, 3);
            EXPECT_EQ(game.prefs().getInt("idItemShopPlayer"), 3);
            EXPECT_EQ(game.prefs().getInt("ProductPlayer3"), 1);
            EXPECT_EQ(s.hiderPreviewBody->mesh, data().hiderSkins[3].bodyMesh);
            EXPECT_EQ(s.hiderPreviewBody->material, data().hiderSkins[3].bodyMaterial);
        } else {
            EXPECT_EQ(profile().seekerSkin, 5);
            EXPECT_EQ(game.prefs().getInt("idItemShopGrubble"), 5);
            EXPECT_EQ(game.prefs().getInt("ProductGrubble5"), 1);
            EXPECT_EQ(game.prefs().getInt("ProductPlayer5"), 0) << "the other kind's key is untouched";
            EXPECT_EQ(s.seekerPreviewBody->material, data().seekerSkins[5].bodyMaterial);
        }
    }
}

TEST_F(ShopTest, TooLittleGoldChangesNothingAndAnOwnedTileIsNotChargedTwice) {
    const int price = data().hiderSkins[2].price;
    // One coin short: hider 2 costs 200 and the purse holds 199.
    ShopScreen& s = openShop(price - 1);
    ShopTile& t = tile(kHider, 2);
    click().stop();
    pressBuy(t);
    EXPECT_FALSE(click().isPlaying()) << "a refused purchase is silent";
    EXPECT_EQ(profile().gold, price - 1);
    EXPECT_FALSE(t.isOwned);
    EXPECT_TRUE(t.buyButton->activeSelf());
    EXPECT_EQ(game.prefs().getInt("ProductPlayer2"), 0);
    EXPECT_EQ(framed(kHider), std::vector<int>{0});

    // Enough for two purchases: 400 - 200 leaves 200, while a second charge would leave 0.
    profile().set(&PlayerProfile::Profile::gold, price * 2);
    // Called directly, past the button, so that the guard in the tile itself is tested.
    t.onBuyPressed();
    t.onBuyPressed();  // a second call (the button is already hidden) must not charge again
    EXPECT_EQ(profile().gold, price);
    // The purse was filled through the profile and not through the screen, so the label is
    // refreshed before it is read.
    s.showGoldBalance();
    EXPECT_EQ(s.goldBalanceLabel->text, std::to_string(price));
}

TEST_F(ShopTest, ATileThatIsNotOwnedOnlyClicks) {
    // Far more than any price, so the tile cannot stay unowned for want of gold.
    ShopScreen& s = openShop(100000);
    ShopTile& t = tile(kHider, 4);
    const auto meshBefore = s.hiderPreviewBody->mesh;
    click().stop();
    pressTile(t);
    EXPECT_TRUE(click().isPlaying());
    EXPECT_EQ(profile().hiderSkin, 0);
    EXPECT_EQ(framed(kHider), std::vector<int>{0});
    EXPECT_EQ(s.hiderPreviewBody->mesh, meshBefore);
    EXPECT_EQ(profile().gold, 100000) << "pressing the tile is not buying";
}

TEST_F(ShopTest, OwnedTilesSelectAndPressingTheSelectedOneKeepsItsFrame) {
    // Written before the shop opens, because the tiles take their ownership from these keys when
    // they are built.
    game.prefs().setInt("ProductPlayer2", 1);
    game.prefs().setInt("ProductPlayer6", 1);
    ShopScreen& s = openShop();
    EXPECT_TRUE(tile(kHider, 2).isOwned);
    EXPECT_FALSE(tile(kHider, 2).buyButton->activeSelf());
    EXPECT_TRUE(tile(kHider, 6).isOwned);
    EXPECT_FALSE(tile(kHider, 5).isOwned);

    // Presses 6 twice to catch a frame that is switched off together with the old selection, then
    // goes through 2 and the default 0, which is owned without a stored key, and back to 2.
    const int order[] = {6, 6, 2, 0, 2};
    for (int k : order) {
        pressTile(tile(kHider, k));
        EXPECT_EQ(framed(kHider), std::vector<int>{k}) << "after pressing " << k;
        // The stored selection and the preview must follow each press, not only the frame.
        EXPECT_EQ(game.prefs().getInt("idItemShopPlayer"), k);
        EXPECT_EQ(s.hiderPreviewBody->mesh, data().hiderSkins[static_cast<std::size_t>(k)].bodyMesh);
    }
}

TEST_F(ShopTest, TabsSwitchedOftenBuildTheirTilesOnceAndClickEveryTime) {
    ShopScreen& s = openShop();
    EXPECT_TRUE(s.hiderTilePage->activeSelf());
    EXPECT_FALSE(s.seekerTilePage->activeSelf());
    EXPECT_EQ(container(kSeeker).childCount(), 0) << "the seeker tiles wait for their tab";
    for (int round = 0; round < 3; ++round) {
        for (int type : {kSeeker, kHider}) {
            // The click of the previous switch may still be playing and would hide a missing one.
            click().stop();
            s.openTab(type == kSeeker ? 7 : 0);  // any non-zero value opens the seekers
            EXPECT_TRUE(click().isPlaying());
            EXPECT_EQ(s.seekerTilePage->activeSelf(), type == kSeeker);
            EXPECT_EQ(s.hiderTilePage->activeSelf(), type == kHider);
            EXPECT_EQ(s.seekerPreview->activeSelf(), type == kSeeker);
            EXPECT_EQ(s.hiderPreview->activeSelf(), type == kHider);
            EXPECT_EQ(s.seekerTabButton->sprite, type == kSeeker ? s.selectedTabSprite : s.unselectedTabSprite);
            EXPECT_EQ(s.hiderTabButton->sprite, type == kHider ? s.selectedTabSprite : s.unselectedTabSprite);
        }
    }
    // After several visits to each tab the containers must still hold one tile per entry, ten and
    // not thirty.
    steps(1);
    EXPECT_EQ(container(kHider).childCount(), catalogueSize(kHider));
    EXPECT_EQ(container(kSeeker).childCount(), catalogueSize(kSeeker));
}

TEST_F(ShopTest, AStoredSelectionBeyondTheCatalogueFramesTheDefault) {
    // The catalogue has ten entries, so 99 names no tile. It is stored before the shop opens,
    // which is when the selection is read.
    profile().set(&PlayerProfile::Profile::hiderSkin, 99);
    ShopScreen& s = openShop();
    EXPECT_EQ(framed(kHider), std::vector<int>{0});
    EXPECT_EQ(s.hiderPreviewBody->mesh, data().hiderSkins[0].bodyMesh);
    game.prefs().setInt("ProductPlayer1", 1);
    // Buying reaches past the missing old tile without trouble.
    profile().set(&PlayerProfile::Profile::gold, data().hiderSkins[2].price);
    pressBuy(tile(kHider, 2));
    // No tile stands at the old selection 99, yet the frame shown on tile 0 in its place must
    // still go away.
    EXPECT_EQ(framed(kHider), std::vector<int>{2});
}

TEST_F(ShopTest, TileIconsAreDrawnFromTheSkinsOwnModel) {
    ShopScreen& s = openShop();
    // The plain default and one of the other skins.
    for (int k : {0, 3}) {
        const HiderSkin& skin = data().hiderSkins[static_cast<std::size_t>(k)];
        const auto& parts = tile(kHider, k).portrait->parts();
        // Parts are matched by the mesh object itself, not by shape, so the count shows that the
        // icon uses the skin's own model and does so once.
        int bodies = 0;
        for (const SkinIcon::Part& p : parts)
            if (p.mesh == skin.bodyMesh) {
                ++bodies;
                EXPECT_EQ(p.color, skin.bodyMaterial->color);
            }
        EXPECT_EQ(bodies, 1) << "tile " << k << " draws its skin's body once";
        EXPECT_GT(parts.size(), 3u) << "with the rest of the figure";
    }
    // Tile 4 of the seekers exists only after this call.
    s.openTab(1);
    const auto& fur = tile(kSeeker, 4).portrait->parts();
    // The mesh comes from the preview and the colour from skin 4; both must be found on the same
    // part.
    bool wearsSkin = false;
    for (const SkinIcon::Part& p : fur)
        wearsSkin |= p.mesh == s.seekerPreviewBody->mesh && p.color == data().seekerSkins[4].bodyMaterial->color;
    EXPECT_TRUE(wearsSkin);
}

/// One shape of a figure: its renderer, the names from the figure's root down to it and its
/// place in the figure's own space (free of the preview's scale and turn).
struct FigureShape {
    // Borrowed from the model, so the model must outlive the list.
    const MeshRenderer* renderer;
    std::string path;
    Mat4 toFigure;
};

// Lists the shapes of a figure, inactive ones included, in the order the search finds them. Two
// figures can be compared index by index only because they are expected to be built in the same
// order.
std::vector<FigureShape> shapesOf(const SceneObject& model) {
    std::vector<MeshRenderer*> renderers;
    model.getComponentsInChildren(renderers, true);
    // Multiplying by the inverse of the root cancels the root's own position, turn and scale,
    // leaving the shape's place relative to the figure.
    const Mat4 toFigure = model.transform().worldToLocal();
    std::vector<FigureShape> shapes;
    for (const MeshRenderer* r : renderers) {
        std::string path;
        // Climbs from the shape to the root and puts each name in front, leaving the root out: a
        // head under a torso gives "/torso/head", and a shape on the root itself an empty path.
        for (const SceneObject* o = &r->object(); o && o != &model; o = o->parent())
            path = "/" + o->name() + path;
        shapes.push_back({r, path, toFigure * r->transform().localToWorld()});
    }
    return shapes;
}

TEST_F(ShopTest, ThePreviewsAreTheFiguresAMatchPutsOnTheLevel) {
    ShopScreen& s = openShop();
    s.openTab(kSeeker);
    steps(1);  // the previews have turned a little
    // Both templates are held in locals to the end of the test, since the references and renderer
    // pointers below point into them.
    const auto hiderTemplate = app::prefabs::hider(game);
    const auto seekerTemplate = app::prefabs::seeker(game, true);  // the one that wears the seeker skin
    const Character& hider = *hiderTemplate->getComponent<Character>();
    const Character& seeker = *seekerTemplate->getComponent<Character>();
    struct Case {
        const char* name;
        const SceneObject& match;
        const MeshRenderer* matchBody;
        const SceneObject& preview;
        const MeshRenderer* previewBody;
    };
    for (const Case& c :
         {Case{"hider", *hider.hiderModel, hider.hiderBody.get(), *s.hiderPreview, s.hiderPreviewBody.get()},
          Case{"seeker", *seeker.seekerModel, seeker.seekerBody.get(), *s.seekerPreview, s.seekerPreviewBody.get()}}) {
        SCOPED_TRACE(c.name);
        const std::vector<FigureShape> match = shapesOf(c.match), preview = shapesOf(c.preview);
        // Equal sizes are required before going on, because the loop reads both lists with one
        // index.
        ASSERT_EQ(preview.size(), match.size()) << "the same shapes";
        for (std::size_t i = 0; i < match.size(); ++i) {
            const FigureShape &a = match[i], &b = preview[i];
            SCOPED_TRACE(a.path);
            EXPECT_EQ(b.path, a.path);
            // The skinned part is recognised by its renderer, so the preview must put the skin on
            // the same shape as the match does, not merely on one that looks alike.
            const bool matchSkin = a.renderer == c.matchBody, previewSkin = b.renderer == c.previewBody;
            EXPECT_EQ(previewSkin, matchSkin) << "the same part wears the skin";
            // The largest difference between any two matching elements of the matrices. A small
            // tolerance is needed because the turn of the preview leaves rounding behind.
            float off = 0;
            for (int col = 0; col < 4; ++col)
                for (int row = 0; row < 4; ++row)
                    off = std::max(off, std::fabs(a.toFigure[col][row] - b.toFigure[col][row]));
            EXPECT_LT(off, 1e-4f) << "in the same place";
            if (matchSkin) continue;  // the skin's own mesh and material (see the purchase tests)
            // Compares the vertices themselves, as the two figures may hold separate mesh objects.
            EXPECT_TRUE(a.renderer->mesh->vertices() == b.renderer->mesh->vertices()) << "the same mesh";
            const Material &ma = *a.renderer->material, &mb = *b.renderer->material;
            EXPECT_EQ(mb.color, ma.color);
            EXPECT_EQ(mb.emissive, ma.emissive);
            EXPECT_EQ(mb.lit, ma.lit);
            EXPECT_EQ(mb.blended(), ma.blended());
        }
    }
}

TEST_F(ShopTest, BackToTheMainSceneEveryHiderAndTheHandsWearTheBoughtSkin) {
    // These references are used again after two scene changes, which relies on the catalogue being
    // kept from scene to scene.
    const HiderSkin& skin = data().hiderSkins[5];
    const SeekerSkin& fur = data().seekerSkins[2];
    // Exactly enough for both: 500 for hider 5 and 300 for seeker 2, so the purse must end at 0.
    openShop(skin.price + fur.price);
    pressBuy(tile(kHider, 5));
    // Builds the seeker tiles, without which there is no buy button to press.
    shop().openTab(1);
    pressBuy(tile(kSeeker, 2));
    EXPECT_EQ(profile().gold, 0);

    shop().onBackPressed();
    // Gives the scene change and the set-up of the level time to finish before the hiders are
    // looked at.
    steps(3);
    EXPECT_EQ(game.scenes().activeScene(), "GameScene");
    EXPECT_EQ(ShopScreen::instance(game), nullptr);
    MatchManager* gm = MatchManager::instance(game);
    ASSERT_NE(gm, nullptr);
    ASSERT_FALSE(gm->hiders().empty()) << "the level is set up";
    for (const auto& hider : gm->hiders()) {
        ASSERT_TRUE(hider);
        EXPECT_EQ(hider->hiderBody->mesh, skin.bodyMesh);
        EXPECT_EQ(hider->hiderBody->material, skin.bodyMaterial);
    }
    for (const auto& seeker : gm->seekers()) {
        // The bought fur belongs to the blue seeker, so the others are passed over.
        if (seeker && seeker->isBlueSeeker) {
            EXPECT_EQ(seeker->seekerBody->material, fur.bodyMaterial);
        }
    }

    gm->startMatch();
    // 90 frames are 1.5 s, well past the moment the hands appear.
    steps(90);  // the hands come up 0.7 s into the match
    FirstPersonHands* hands = FirstPersonHands::instance(game);
    ASSERT_NE(hands, nullptr);
    // The hands have a material of their own in the skin, separate from that of the body.
    EXPECT_EQ(hands->hiderHandsRenderer->material, skin.handMaterial);
}

}  // namespace

namespace {

TEST_F(ShopTest, KeysAndThePadReachTheTabsTheTilesAndTheWayBack) {
    struct Device {
        const char* name;
        bool pad;
        int tile;  // the seeker skin it buys
    };
    // Both rounds share one game, so each buys a different skin: a tile bought in the first round
    // no longer shows its buy button in the second.
    for (const Device d : {Device{"keyboard", false, 1}, Device{"gamepad", true, 2}}) {
        SCOPED_TRACE(d.name);
        Input& input = game.slot<Input>();
        const int pad = input.connectVirtualGamepad();
        // The keyboard walks the focus with Tab, the pad with the d-pad (`b`).
        auto tap = [&](Key k, PadButton b) {
            // Press and release go in before a single step, so a whole tap has to be noticed
            // within one frame.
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
        // Holds just the price of the tile this round buys, and replaces whatever the last round
        // left.
        ShopScreen& s = openShop(data().seekerSkins[static_cast<std::size_t>(d.tile)].price);
        UiSystem& ui = game.slot<UiSystem>();
        ASSERT_NE(ui.focused(), nullptr) << "the first tab is focused on arrival";
        // On to the seeker tab, press it, then on to a tile's buy button there.
        Button* seekerTab = game.findObject("imgTypeGrubble")->getComponentInChildren<Button>(true);
        // The limit keeps a focus that never arrives from looping forever; the assertion after the
        // loop then reports it.
        for (int i = 0; i < 8 && ui.focused() != seekerTab; ++i)
            tap(Key::Tab, PadButton::DpadRight);
        ASSERT_EQ(ui.focused(), seekerTab);
        tap(Key::Enter, PadButton::A);
        ASSERT_TRUE(s.seekerTilePage->activeSelf());
        // Looked up only now, because the seeker tiles were built by the press above.
        Button* buy = tile(kSeeker, d.tile).buyButton->getComponentInChildren<Button>(true);
        // Centre of a widget in screen coordinates, where y grows upwards: a positive difference
        // means the d-pad goes up.
        auto centre = [](const Widget* w) {
            UiFrame f;
            w->frame(f);
            return f.screenBounds().center();
        };
        for (int i = 0; i < 16 && ui.focused() != buy; ++i) {
            // Worked out anew after each tap from where the focus is now. Up to 40 units of height
            // count as the same row: an offset of (-120, 90) goes up, and one of (-120, 10) goes
            // left. The keyboard ignores the direction and keeps pressing Tab.
            const Vec2 to = centre(buy) - centre(ui.focused());  // the pad goes to the row, then along it
            tap(Key::Tab, std::fabs(to.y) > 40 ? (to.y > 0 ? PadButton::DpadUp : PadButton::DpadDown)
                                               : (to.x > 0 ? PadButton::DpadRight : PadButton::DpadLeft));
        }
        ASSERT_EQ(ui.focused(), buy);
        tap(Key::Enter, PadButton::A);
        EXPECT_TRUE(tile(kSeeker, d.tile).isOwned);
        tap(Key::Escape, PadButton::B);  // back to the main scene
        steps(2);
        EXPECT_EQ(game.scenes().activeScene(), "GameScene");
        // Each round connects a pad of its own, so this one is removed and a frame is run before
        // the next round begins.
        input.disconnectGamepad(pad);
        steps(1);
    }
}

}  // namespace
