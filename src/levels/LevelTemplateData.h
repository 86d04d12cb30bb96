#pragma once
// A level template as its file describes it (assets/Level/Level<N>.json): the level's tuning
// values, its geometry, puddles, pickups, patrol points, characters and camera points. The
// loader validates everything; an error names the file and the JSON path of the bad value,
// and nothing of a bad file is placed.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/MatchTuning.h"
#include "platform/core/Math.h"

/// A box of geometry (floor or obstacle) with a yaw about its centre. The box is what collides
/// and stops sight; the kind chooses how it is drawn (a pillar round, a shelf as boards, a tree
/// as trunk and crown, a bush as a ball, a table as a top on legs).
struct LevelBox {
    enum class Kind { Floor, Wall, Crate, Pillar, Furniture, Shelf, Tree, Bush, Table };
    Kind kind = Kind::Wall;
    platform::Vec3 center{0};  ///< world units; y is the box's centre height
    platform::Vec3 size{1};    ///< full extents [world units]
    float yaw = 0;             ///< degrees
    platform::Color color;
    bool blocksSight = true;  ///< on the sight-obstacle layer (low furniture may not be)
};

struct LevelPuddle {
    platform::Vec3 center{0};
    float radius = 1;  ///< world units
    platform::Color32 footprintColor{80, 140, 255, 255};
};

struct LevelGold {
    platform::Vec3 position{0};
    int goldValue = 10;
};

struct LevelCharacter {
    platform::Vec3 position{0};
    float yaw = 0;  ///< degrees
};

struct LevelSeeker {
    platform::Vec3 position{0};
    float yaw = 0;
    float searchRadius = 6;     ///< search radius for nearby hiders [world units]
    float pursuitDuration = 5;  ///< longest pursuit of the player [s]
    float visionRange = 6;      ///< drawn cone radius [world units]
    float visionAngle = 30;     ///< full opening angle of the drawn cone [degrees]
    float forwardAngle = 30;    ///< full angle of the forward player-spotting cone [degrees]
};

struct LevelTemplateData {
    std::string file;  ///< the template's file name, for messages
    std::string name;  ///< a title for previews

    // A template that leaves a value out plays the match's built-in one.
    float matchTime = MatchTuning{}.matchTime;                ///< match timer [s]
    int hidersSpared = MatchTuning{}.hidersSpared;            ///< hiders the seeker side may leave free and still win
    platform::Color lightColor;                               ///< the scene light's colour
    float pursuitConeRange = MatchTuning{}.pursuitConeRange;  ///< forward player-spotting cone radius [world units]
    float pursuitRadius = MatchTuning{}.pursuitRadius;        ///< pursuit keeps going within this radius

    std::vector<LevelBox> floors;
    std::vector<LevelBox> obstacles;
    std::vector<LevelPuddle> puddles;
    std::vector<LevelGold> gold;
    std::vector<platform::Vec3> patrolPoints;  ///< children of pointAi, in order
    std::vector<LevelCharacter> hiders;        ///< the first is the one the player drives
    LevelSeeker blueSeeker;
    LevelSeeker pinkSeeker;
    platform::Vec3 overviewCameraPosition{0, 12, -12};  ///< the overview camera point
    platform::Vec3 overviewCameraLookAt{0, 0, 0};

    /// JSON paths of keys the game does not know ("$.gold[0].goldPlu"): read past, but the
    /// level check fails them, since a misspelt key silently keeps its default.
    std::vector<std::string> unknownKeys;
};

/// Why a template was rejected: "Level/Level3.json: $.hiders[2].position: must be an array of 3 numbers".
struct LevelError {
    std::string message;
};

/// Parses and validates a template file's text. `file` names it in messages.
std::variant<LevelTemplateData, LevelError> parseLevelTemplate(std::string_view text, std::string_view file);
