#pragma once
// The tuning of a match: the game's values, read once from assets/config/game.json, and the
// level's values, which each level template sets when it is placed. The built-in values are
// the shipped ones. A missing file, or one that is no JSON object, logs one line and the
// built-in values stand; a bad value logs one line with its JSON path and keeps its built-in
// value alone, while the rest of the file applies.
//
// Each key of game.json stands beside the field it feeds.

#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Game;
}

struct MatchTuning {
    // ---- from assets/config/game.json ----
    static constexpr std::string_view kGoldPerRescueKey = "goldGiveRevival";
    int goldPerRescue = 10;  ///< gold per rescue by the player, and per capture when seeking
    static constexpr std::string_view kHidingTimeKey = "timeHide";
    float hidingTime = 10;  ///< hiding countdown [s]
    static constexpr std::string_view kFootprintTimeKey = "timeStopStep";
    float footprintTime = 3;  ///< footprints go on this long after a puddle [s]
    static constexpr std::string_view kInvisibleTimeKey = "timeInvisible";
    float invisibleTime = 10;  ///< how long invisibility lasts [s]
    static constexpr std::string_view kSpeedUpTimeKey = "timeSpeedUp";
    float speedUpTime = 10;  ///< the rewarded speed-up lasts this long [s]
    static constexpr std::string_view kBaseMoveSpeedKey = "speedMovePlayer";
    float baseMoveSpeed = 5;  ///< the player's speed without a boost [world units/s]
    static constexpr std::string_view kDefaultLookSensitivityKey = "speedRotatePlayer";
    float defaultLookSensitivity = 8;  ///< look sensitivity until the player sets one [degrees per pixel]
    static constexpr std::string_view kPlayerGravityKey = "gravityPlayer";
    float playerGravity = 20;  ///< downward acceleration on the player [world units/s^2]; read as its size, either sign
    static constexpr std::string_view kIdleTimeBeforeSeekerSentKey = "countDownGrubbleFollowPlayer";
    float idleTimeBeforeSeekerSent = 5;  ///< a hider standing still this long gets a seeker sent [s]
    static constexpr std::string_view kArrowScaleDistanceKey = "distancePlayerWithGrubble";
    float arrowScaleDistance = 12;  ///< distance scale of the seeker arrows [world units]

    // ---- from the level template placed last (see LevelTemplateData) ----
    float matchTime = 60;        ///< match timer [s]
    int hidersSpared = 0;        ///< hiders the hiding player's side may lose and still win; 0 when seeking
    float pursuitConeRange = 6;  ///< forward player-spotting cone radius [world units]
    float pursuitRadius = 8;     ///< a pursuit goes on within this radius [world units]

    /// Reads assets/config/game.json of `game`; built-in values for anything it cannot use.
    static MatchTuning load(platform::Game& game);
    /// Parses the text of such a file; `errors` gets one line to log per value it could not
    /// use, none when all is well.
    static MatchTuning parse(const std::string& text, std::vector<std::string>& errors);
};
