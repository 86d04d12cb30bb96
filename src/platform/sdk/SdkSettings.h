#pragma once
// The build's settings of the outside SDKs, from assets/config/sdk.json: the ad-mediation
// key and ad unit ids, the attribution app token, the purchase catalogue and
// the social SDK's behaviour. Read once per game: game.slot<SdkSettings>().
// The key and the token are secrets of the build: nothing ever logs or sends them.

#include <string>
#include <vector>

#include "platform/sdk/Purchases.h"

namespace platform {

class Game;

struct SdkSettings {
    explicit SdkSettings(Game& game);

    std::string sdkKey;  ///< the ad-mediation SDK key
    std::string bannerAdUnitId;
    std::string interstitialAdUnitId;
    std::string rewardAdUnitId;
    std::string appToken;           ///< the attribution SDK's app token
    std::vector<Product> products;  ///< the purchase catalogue
    bool socialInitialises = true;  ///< false plays the social SDK's failed start-up
};

}  // namespace platform
