#pragma once
// The local purchase package: products from assets/config/sdk.json ("purchase.products"),
// an initialisation, and a purchase that shows a dialog with buy and cancel. One per game:
// game.slot<Purchases>(). Callbacks run on the game thread. The dialog is headless-testable:
// pressBuy() and pressCancel() (or pointerDown on the buttons' rectangles) answer it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/sdk/ScreenRect.h"

struct ImDrawList;

namespace platform {

class Game;

enum class PurchaseStatus { Success = 0, Failure = 1 };
enum class ProductKind { Consumable, NonConsumable, Subscription };
/// "consumable", "nonConsumable", "subscription"; nullopt for any other text.
std::optional<ProductKind> productKindFromName(const std::string& name);

struct Product {
    std::string id;  ///< the store's product id ("removeads")
    ProductKind kind = ProductKind::Consumable;
    std::string title;  ///< shown in the dialog
    std::string price;  ///< shown in the dialog, as the store writes it
};

class Purchases {
public:
    using InitCallback = std::function<void(PurchaseStatus, const std::string& message, const std::vector<Product>&)>;
    using BuyCallback = std::function<void(PurchaseStatus, const std::string& message, const Product&)>;

    explicit Purchases(Game& game);

    /// Loads the catalogue; fails with no products configured or no network.
    void initialize(InitCallback done);
    bool initialized() const { return initialized_; }
    /// Opens the purchase dialog for `productId`; `done` runs when the player buys or cancels.
    /// Fails at once (on the game thread) when the package is not initialised, the product is
    /// unknown or another purchase is open.
    void buyProduct(const std::string& productId, BuyCallback done);

    // ---- the dialog ----
    /// True while the purchase dialog covers the game: the game's input must not reach the game.
    bool dialogShowing() const { return open_.has_value(); }
    /// The product of the open dialog, or nullptr.
    const Product* dialogProduct() const { return open_ ? &open_->product : nullptr; }
    void pressBuy();
    void pressCancel();
    /// A press at `pos` on a screen of `screen` pixels; true when the dialog took it (every
    /// press does while it is open).
    bool pointerDown(Vec2 pos, Vec2 screen);
    static ScreenRect panelRect(Vec2 screen);
    static ScreenRect buyButtonRect(Vec2 screen);
    static ScreenRect cancelButtonRect(Vec2 screen);
    void paint(ImDrawList& drawList, Vec2 screen) const;

private:
    struct Open {
        Product product;
        BuyCallback done;
    };
    void answer(PurchaseStatus status, const std::string& message);

    Game& game_;
    std::vector<Product> catalogue_;
    bool initialized_ = false;
    std::optional<Open> open_;
};

}  // namespace platform
