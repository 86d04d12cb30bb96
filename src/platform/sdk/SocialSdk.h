#pragma once
// The local social SDK: initialised once, reports app activations, and tells the game when
// it is hidden and shown again. One per game: game.slot<SocialSdk>(). Whether initialisation
// succeeds comes from assets/config/sdk.json ("social.initialises"), so both branches of the
// game's start-up can be played. Callbacks run on the game thread.

#include <functional>

namespace platform {

class Game;

class SocialSdk {
public:
    explicit SocialSdk(Game& game);

    bool isInitialized() const { return initialized_; }
    /// Starts the SDK; `onInitComplete` runs on the game thread once it has tried.
    /// `onVisibilityChanged(isGameShown)` runs each time the game is hidden or shown again.
    void init(std::function<void()> onInitComplete, std::function<void(bool)> onVisibilityChanged);
    /// Reports that the app was activated.
    void activateApp();

    // ---- the stand-in's own controls ----
    /// The app calls this when its window is hidden (minimised) or shown again.
    void setGameVisible(bool shown);
    int activations() const { return activations_; }

private:
    Game& game_;
    bool initialises_;
    bool initialized_ = false;
    int activations_ = 0;
    std::function<void(bool)> visibility_;
};

}  // namespace platform
