/*
 * Plays a social SDK's start-up, activation count and visibility events, posting its callbacks
 * through the game.
 */
#include "platform/sdk/SocialSdk.h"

#include "platform/core/Game.h"
#include "platform/sdk/SdkJournal.h"
#include "platform/sdk/SdkSettings.h"

namespace platform {

SocialSdk::SocialSdk(Game& game) : game_(game), initialises_(game.slot<SdkSettings>().socialInitialises) {}

void SocialSdk::init(std::function<void()> onInitComplete, std::function<void(bool)> onVisibilityChanged) {
    noteSdkCall(game_, "social.init");
    visibility_ = std::move(onVisibilityChanged);
    game_.post([this, done = std::move(onInitComplete)] {
        // Set only when the posted function runs, just before the callback, which runs on failure
        // too; the game must ask isInitialized().
        initialized_ = initialises_;
        if (done) done();
    });
}

void SocialSdk::activateApp() {
    noteSdkCall(game_, "social.activateApp");
    // Activations before a successful start are journalled but not counted.
    if (initialized_) ++activations_;
}

void SocialSdk::setGameVisible(bool shown) {
    game_.post([this, shown] {
        if (visibility_) visibility_(shown);
    });
}

}  // namespace platform
