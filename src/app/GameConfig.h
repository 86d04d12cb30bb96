#pragma once
// The match manager's tuning values, read from assets/config/game.json. A missing or bad
// file logs one line naming the file and the value, and the built-in values stand.

#include <string>

namespace platform {
class Game;
}
class MatchManager;

struct GameConfig {
    int goldPerRescue = 10;                ///< gold per rescue by the player, per capture when seeking
    float hidingTime = 10;                     ///< hiding countdown [s]
    float footprintTime = 3;                  ///< footprints last this long after a puddle [s]
    float invisibleTime = 10;                ///< invisibility [s]
    float speedUpTime = 10;                  ///< the rewarded speed-up [s]
    float playerMoveSpeed = 5;               ///< [world units/s]
    float defaultLookSensitivity = 0.25f;         ///< default look sensitivity [degrees per pixel]
    float playerGravity = 20;                ///< [world units/s^2]
    float idleTimeBeforeSeekerSent = 5;  ///< standing still this long sends a seeker [s]
    float arrowScaleDistance = 12;    ///< distance scale of the seeker arrows [world units]

    /// Reads assets/config/game.json of `game`; built-in values for anything it cannot use.
    static GameConfig load(platform::Game& game);
    /// Parses the text of such a file; `error` gets the one line to log, empty when all is well.
    static GameConfig parse(const std::string& text, std::string& error);
    /// Writes the values into the match manager.
    void applyTo(MatchManager& gm) const;
};
