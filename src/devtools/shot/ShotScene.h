#pragma once
// Takes the game to one well-known moment for a screenshot (`--shot-scene NAME`), through the
// game's own operations, the same way every time: the lobby, the hiding countdown, a seeker's
// cone in sight, the caught sequence, the win and the lose screen, the shop, the settings
// popup, a rewarded video and the purchase dialog. Once the moment is on screen `ready` turns true and stays so; the app then saves the
// frame. It lives across scene loads (the shop is one).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Game.h"

namespace app {

class ShotScene : public platform::Behaviour<ShotScene> {
public:
    static constexpr const char* kClassName = "ShotScene";

    /// Every name `--shot-scene` takes (app::shotSceneNames()).
    static const std::vector<std::string>& names();
    /// The moment of `name` (one of names()) made ready to drive.
    void choose(const std::string& name);

    bool ready = false;  ///< the moment is on screen

    void onCreate() override;
    void update();

private:
    /// One step: after `wait` seconds (unscaled) since the previous one, `act` runs until it
    /// returns true (a step that waits for a screen returns false until it is there).
    struct Step {
        double wait;
        std::function<bool()> act;
    };
    void add(double wait, std::function<bool()> act) { steps_.push_back({wait, std::move(act)}); }
    void startMatch(bool seeker);
    bool lobbyShown();
    bool capturePlayer();
    bool faceNearestSeeker();

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    double since_ = -1;  // unscaled time the previous step ended [s]
};

}  // namespace app
