/*
 * Runs the store through its whole sequence: set the network state, initialize, step, open the
 * purchase dialog, press a button, step again for the answer. Both initialize and buyProduct
 * report through callbacks that are delivered in a later step, so the tests check that nothing has
 * arrived before stepping. The network state comes from a fake interface list, and presses are
 * aimed at the rectangles that Purchases itself computes.
 */
#include <gtest/gtest.h>

#include "SdkTestSupport.h"
#include "platform/sdk/NetworkReachability.h"
#include "platform/sdk/Purchases.h"

using namespace platform;
using namespace sdktest;

namespace {

const Vec2 kScreen{1280, 720};

// The status starts as Failure, so on its own it cannot tell a refusal from no answer; calls has
// to be checked with it.
struct Bought {
    int calls = 0;
    PurchaseStatus status = PurchaseStatus::Failure;
    std::string message;
    Product product;
};

// The callback writes through a reference, so the Bought must outlive any answer still to come.
// Counting calls also exposes an answer that is delivered twice.
Purchases::BuyCallback into(Bought& b) {
    return [&b](PurchaseStatus s, const std::string& m, const Product& p) {
        ++b.calls;
        b.status = s;
        b.message = m;
        b.product = p;
    };
}

// One interface that is not loopback, either up and running or down, which makes the game online
// or offline.
void online(Game& game, bool up) {
    game.slot<NetworkReachability>().setSource([up] { return std::vector<NetworkInterface>{{"eth0", up, up, false}}; });
}

TEST(Purchases, InitialisesWithTheConfiguredCatalogue) {
    for (bool up : {true, false}) {
        Game game(quiet());
        online(game, up);
        Purchases& store = game.slot<Purchases>();
        // Stays empty until the callback runs, which separates "not answered yet" from a reported
        // failure.
        std::optional<PurchaseStatus> status;
        std::vector<Product> products;
        store.initialize([&](PurchaseStatus s, const std::string&, const std::vector<Product>& p) {
            status = s;
            products = p;
        });
        EXPECT_FALSE(status) << "answers on the game thread, in a frame";
        game.step(kDt);
        ASSERT_TRUE(status);
        EXPECT_EQ(*status, up ? PurchaseStatus::Success : PurchaseStatus::Failure);
        // The catalogue is handed over in the offline case too, together with the Failure status.
        ASSERT_EQ(products.size(), 1u);
        EXPECT_EQ(products[0].id, "removeads");
        EXPECT_EQ(products[0].kind, ProductKind::Consumable);
        EXPECT_EQ(store.initialized(), up);
    }
}

TEST(Purchases, TheDialogBuysOrCancelsThroughItsButtons) {
    struct Case {
        const char* what;
        bool pressBuy;
        PurchaseStatus expect;
    };
    for (const Case& c : {Case{"buy", true, PurchaseStatus::Success}, Case{"cancel", false, PurchaseStatus::Failure}}) {
        SCOPED_TRACE(c.what);
        Game game(quiet());
        online(game, true);
        Purchases& store = game.slot<Purchases>();
        // An empty callback is accepted when the caller does not need the answer.
        store.initialize({});
        game.step(kDt);
        Bought b;
        store.buyProduct("removeads", into(b));
        ASSERT_TRUE(store.dialogShowing());
        EXPECT_EQ(store.dialogProduct()->id, "removeads");
        // The centre of the panel lies on neither button: the press is consumed, but the dialog
        // stays open.
        EXPECT_TRUE(store.pointerDown(Purchases::panelRect(kScreen).center(), kScreen))
            << "the dialog takes every press";
        EXPECT_TRUE(store.dialogShowing());
        const ScreenRect button = c.pressBuy ? Purchases::buyButtonRect(kScreen) : Purchases::cancelButtonRect(kScreen);
        EXPECT_TRUE(store.pointerDown(button.center(), kScreen));
        EXPECT_FALSE(store.dialogShowing());
        // The press closes the dialog at once, while the answer waits for the next step.
        EXPECT_EQ(b.calls, 0);
        game.step(kDt);
        EXPECT_EQ(b.calls, 1);
        EXPECT_EQ(b.status, c.expect);
        EXPECT_EQ(b.product.id, "removeads");
        EXPECT_EQ(b.product.kind, ProductKind::Consumable);
    }
}

TEST(Purchases, RefusesWithoutAnInitialisedStoreAnUnknownProductOrAnOpenDialog) {
    Game game(quiet());
    online(game, true);
    Purchases& store = game.slot<Purchases>();
    Bought early;
    // Asked before initialize, so this request is refused even though the same product can be
    // bought later.
    store.buyProduct("removeads", into(early));
    store.initialize({});
    game.step(kDt);
    Bought unknown, first, second;
    store.buyProduct("gold", into(unknown));
    // This request opens the dialog, and the open dialog is what makes the following one fail.
    store.buyProduct("removeads", into(first));
    store.buyProduct("removeads", into(second));
    game.step(kDt);
    // A refusal is answered once and carries a message, just as a finished purchase is answered
    // once.
    for (const Bought* b : {&early, &unknown, &second}) {
        EXPECT_EQ(b->calls, 1);
        EXPECT_EQ(b->status, PurchaseStatus::Failure);
        EXPECT_FALSE(b->message.empty());
    }
    EXPECT_EQ(first.calls, 0) << "still open";
    EXPECT_TRUE(store.dialogShowing());
}

}  // namespace
