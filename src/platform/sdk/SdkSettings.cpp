/*
 * Reads the SDK settings once, in the constructor, giving a fallback for each value. Faulty
 * products are reported and skipped one by one, so the rest of the catalogue still loads.
 */
#include "platform/sdk/SdkSettings.h"

#include "platform/sdk/ConfigFile.h"

namespace platform {

SdkSettings::SdkSettings(Game& game) {
    const ConfigFile file(game, "config/sdk.json");
    sdkKey = file.text("/adMediation/sdkKey", "");
    bannerAdUnitId = file.text("/adMediation/bannerAdUnitId", "");
    interstitialAdUnitId = file.text("/adMediation/interstitialAdUnitId", "");
    rewardAdUnitId = file.text("/adMediation/rewardAdUnitId", "");
    appToken = file.text("/attribution/appToken", "");
    // The member's own initial value, true, serves as the fallback.
    socialInitialises = file.flag("/social/initialises", socialInitialises);

    const nlohmann::json* list = file.find("/purchase/products");
    // Without a list products stays empty, and Purchases::initialize() then reports failure.
    if (!list) return;
    if (!list->is_array()) {
        file.complain("/purchase/products", "must be an array of products");
        return;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        // The path of one entry; the third product's id is read from "/purchase/products/2/id".
        const std::string at = "/purchase/products/" + std::to_string(i);
        Product p;
        p.id = file.text(at + "/id", "");
        // A product without a title shows its id in the dialog.
        p.title = file.text(at + "/title", p.id);
        p.price = file.text(at + "/price", "");
        const std::string kind = file.text(at + "/kind", "");
        const std::optional<ProductKind> k = productKindFromName(kind);
        // The id is checked before the kind, so an entry wrong in both gets one complaint.
        if (p.id.empty()) {
            file.complain(at + "/id", "must name the product");
            continue;
        }
        if (!k) {
            file.complain(at + "/kind", "must be \"consumable\", \"nonConsumable\" or \"subscription\"");
            continue;
        }
        p.kind = *k;
        products.push_back(std::move(p));
    }
}

}  // namespace platform
