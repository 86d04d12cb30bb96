#pragma once
// The player's side of "GameScene": the look camera, the first-person hands, the
// footsteps, the match-start set-up that gives the player's character its movement and marks
// the seekers, and the off-screen indicator with its arrow pool.
//
// Call once per scene build, after the main camera, the match manager and the screens exist
// and before the first frame:
//
//     app::ui::GameScreens screens = app::ui::buildGameScreens(game, canvasObject, gm, &loader);
//     app::player::PlayerRig rig = app::player::buildPlayerRig(game, camera, gm, screens);
//
// What it wires itself: Look (instance, listening to screens.lookArea), FirstPersonHands (instance,
// hiderHands, seekerHands, hiderHandsRenderer), both pairs of hands under the main
// camera, switched off; the match manager's hands animation, hands renderer, invisible
// hands material and footstep audio; OffScreenIndicator and EdgeArrowPool
// under the in-match screen (so the arrows go away with it). The level set-up does the rest
// through Look::instance and FirstPersonHands::instance.

namespace platform {
class AudioSource;
class Game;
class SceneObject;
}  // namespace platform
namespace app::ui {
struct GameScreens;
}
class EdgeArrowPool;
class MatchManager;
class HandSkin;
class FirstPersonHands;
class LookCamera;
class OffScreenIndicator;
class PlayerMatchSetup;

namespace app::player {

struct PlayerRigOptions {
    int arrows = 4;                     ///< arrows made at start (one per seeker is enough; the pool grows)
    float arrowSize = 64;               ///< [reference units]
    float arrowFullScaleDistance = 12;  ///< distancePlayerWithGrubble at which the arrows have scale 1 [world units]
    float arrowMinScale = 0.6f;
    float arrowMaxScale = 1.2f;
};

struct PlayerRig {
    platform::SceneObject* root = nullptr;  ///< holds Look, FirstPersonHands and PlayerMatchSetup
    LookCamera* look = nullptr;
    FirstPersonHands* hands = nullptr;
    PlayerMatchSetup* matchSetup = nullptr;
    HandSkin* hiderHands = nullptr;   ///< the hider's gloves
    HandSkin* seekerHands = nullptr;  ///< the seeker's paws
    platform::AudioSource* footsteps = nullptr;
    OffScreenIndicator* indicator = nullptr;
    EdgeArrowPool* arrows = nullptr;
};

/// Builds the player's pieces. `mainCamera` is the object carrying the main Camera.
PlayerRig buildPlayerRig(platform::Game& game, platform::SceneObject& mainCamera, MatchManager& gm,
                         const app::ui::GameScreens& screens, const PlayerRigOptions& options = {});

}  // namespace app::player
