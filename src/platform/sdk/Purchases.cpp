/*
 * Plays a store purchase locally, with a painted dialog in place of a real shop. A successful
 * initialize() has to come first; buyProduct() then fills open_, which alone decides whether the
 * dialog is painted and takes presses. A press on either button ends in answer(), which empties
 * open_ and posts the buyer's callback. Refusals and initialisation results go through game_.post
 * as well, so no callback is called directly from these methods.
 */
#include "platform/sdk/Purchases.h"

#include <algorithm>

#include "platform/core/Game.h"
#include "platform/sdk/NetworkReachability.h"
#include "platform/sdk/SdkJournal.h"
#include "platform/sdk/SdkPaint.h"
#include "platform/sdk/SdkSettings.h"

namespace platform {

using namespace sdkpaint;

// Matching is exact and case-sensitive, so "Consumable" yields nullopt and the caller has to
// handle it.
std::optional<ProductKind> productKindFromName(const std::string& name) {
    if (name == "consumable") return ProductKind::Consumable;
    if (name == "nonConsumable") return ProductKind::NonConsumable;
    if (name == "subscription") return ProductKind::Subscription;
    return std::nullopt;
}

// Copies the product list, so lookups use it as it stood at construction.
Purchases::Purchases(Game& game) : game_(game), catalogue_(game.slot<SdkSettings>().products) {}

void Purchases::initialize(InitCallback done) {
    noteSdkCall(game_, "purchases.initialize");
    PurchaseStatus status = PurchaseStatus::Success;
    std::string message = "the store is ready";
    if (catalogue_.empty()) {
        status = PurchaseStatus::Failure;
        message = "no products are configured";
    } else if (game_.slot<NetworkReachability>().internetReachability() == Reachability::NotReachable) {
        status = PurchaseStatus::Failure;
        message = "the store cannot be reached";
    }
    // Set before the callback is posted, so buyProduct() is accepted as soon as a successful call
    // returns. A later failing call sets it back to false.
    initialized_ = status == PurchaseStatus::Success;
    game_.post([done = std::move(done), status, message, products = catalogue_] {
        if (done) done(status, message, products);
    });
}

void Purchases::buyProduct(const std::string& productId, BuyCallback done) {
    noteSdkCall(game_, "purchases.buyProduct");
    // A refusal leaves open_ alone, so a dialog already showing stays up. The product handed back
    // carries only the requested id, with the other fields at their defaults.
    auto refuse = [&](const std::string& message) {
        Product unknown;
        unknown.id = productId;
        game_.post([done = std::move(done), message, product = std::move(unknown)] {
            if (done) done(PurchaseStatus::Failure, message, product);
        });
    };
    if (!initialized_) return refuse("the store is not initialised");
    if (open_) return refuse("another purchase is open");
    // The first match wins if two products share an id.
    auto it = std::find_if(catalogue_.begin(), catalogue_.end(), [&](const Product& p) { return p.id == productId; });
    if (it == catalogue_.end()) return refuse("unknown product " + productId);
    open_ = Open{*it, std::move(done)};
}

void Purchases::pressBuy() { answer(PurchaseStatus::Success, "purchase complete"); }

void Purchases::pressCancel() { answer(PurchaseStatus::Failure, "cancelled by the player"); }

void Purchases::answer(PurchaseStatus status, const std::string& message) {
    if (!open_) return;
    // The purchase is moved out and open_ cleared before posting, so a second press finds nothing
    // to answer and the callback is posted once.
    Open o = std::move(*open_);
    open_.reset();
    game_.post([o = std::move(o), status, message] {
        if (o.done) o.done(status, message, o.product);
    });
}

bool Purchases::pointerDown(Vec2 pos, Vec2 screen) {
    if (!open_) return false;
    if (buyButtonRect(screen).contains(pos))
        pressBuy();
    else if (cancelButtonRect(screen).contains(pos))
        pressCancel();
    // Presses beside the buttons are swallowed too, which keeps them from whatever lies under the
    // dialog.
    return true;
}

ScreenRect Purchases::panelRect(Vec2 screen) {
    // On a 1280x720 screen both caps apply: the panel is 520x300, from (380, 210) to (900, 510).
    const Vec2 size{std::min(screen.x * 0.8f, 520.0f), std::min(screen.y * 0.6f, 300.0f)};
    const Vec2 min = (screen - size) * 0.5f;
    return {min, min + size};
}

ScreenRect Purchases::buyButtonRect(Vec2 screen) {
    const ScreenRect p = panelRect(screen);
    const Vec2 size{p.size().x * 0.38f, p.size().y * 0.2f};
    // Measured up from the panel's bottom edge: for that 520x300 panel the button is 197.6x60 with
    // its corner at (421.6, 420).
    const Vec2 min{p.min.x + p.size().x * 0.08f, p.max.y - size.y - p.size().y * 0.1f};
    return {min, min + size};
}

ScreenRect Purchases::cancelButtonRect(Vec2 screen) {
    const ScreenRect p = panelRect(screen);
    const ScreenRect buy = buyButtonRect(screen);
    // Mirrors the buy button at the right margin: 900 - 41.6 - 197.6 = 660.8.
    const Vec2 min{p.max.x - p.size().x * 0.08f - buy.size().x, buy.min.y};
    return {min, min + buy.size()};
}

void Purchases::paint(ImDrawList& dl, Vec2 screen) const {
    if (!open_) return;
    dl.AddRectFilled(ImVec2(0, 0), iv(screen), rgba(0, 0, 0, 160));
    const ScreenRect p = panelRect(screen);
    dl.AddRectFilled(iv(p.min), iv(p.max), rgba(250, 250, 252), p.size().y * 0.06f);
    // Text sizes and rows are fractions of the panel height, so the layout shrinks with the panel.
    const float h = p.size().y;
    centeredText(dl, {p.center().x, p.min.y + h * 0.18f}, h * 0.11f, rgba(30, 30, 40), open_->product.title.c_str());
    centeredText(dl, {p.center().x, p.min.y + h * 0.38f}, h * 0.08f, rgba(70, 70, 80),
                 open_->product.price.empty() ? "Confirm your purchase" : open_->product.price.c_str());
    centeredText(dl, {p.center().x, p.min.y + h * 0.52f}, h * 0.055f, rgba(120, 120, 130), "Grubble test store");
    button(dl, buyButtonRect(screen), rgba(60, 170, 90), rgba(255, 255, 255), "Buy");
    button(dl, cancelButtonRect(screen), rgba(200, 200, 205), rgba(40, 40, 50), "Cancel");
    // For players without a mouse (see sdkKeyDown).
    centeredText(dl, {p.center().x, p.max.y - h * 0.055f}, h * 0.045f, rgba(120, 120, 130),
                 "Enter or A: buy      Esc or B: cancel");
}

}  // namespace platform
