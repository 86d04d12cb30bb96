#pragma once
// The one component of every character, hider or seeker, AI-driven or the player's. The role
// flags set in the level template (and, for the player, by the level set-up) decide which of
// its behaviours run:
//
//   every character   registers with the match manager on its first frame, follows the
//                     match events, plays the match-end animations, shows its outline
//   AI hider          wanders from patrol point to patrol point, pausing 3 s at each
//   any hider         is caged by a seeker's cone (capture) and freed by a touch
//   AI seeker         hunts once the hiding countdown is over: turns for 1 s to a chosen
//                     point, walks there, and breaks off to pursue the player
//   any character     leaves coloured footprints for a while after walking out of a puddle
//
// The match manager, the vision cones, the player movement and the look camera call in through
// the public operations below; everything a level reload destroys is held through Refs.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "characters/CharacterAnimation.h"
#include "characters/StuckProbe.h"
#include "platform/animation/AnimationController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Game.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionLayers.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleEffect.h"
#include "platform/tween/Tween.h"

class MatchManager;

class Character : public platform::Behaviour<Character> {
public:
    static constexpr const char* kClassName = "Character";

    static constexpr float kArrivalDistance = 0.3f;  ///< a destination this near is reached [world units]
    /// A walk on which the character has stood this long, held by another body, ends as an
    /// arrival [s].
    static constexpr float kBlockedTime = 0.5f;
    /// A character that has stood this long meaning to walk, over one walk or several given up
    /// on the same spot, is boxed in: the cages beside it let it squeeze past [s].
    static constexpr float kBoxedTime = 1.5f;
    static constexpr float kPauseAtPoint = 3.0f;       ///< an AI hider stands this long at a patrol point [s]
    static constexpr float kTurnTime = 1.0f;           ///< a seeker turns this long before it walks [s]
    static constexpr float kPursuitStepPeriod = 0.1f;  ///< a pursuit re-aims this often [s]
    static constexpr int kMaxPatrolDraws = 32;         ///< a patrol draw gives up after this many
    /// A body this near a character whose walk was held may be what held it [world units].
    static constexpr float kHolderReach = 2.5f;
    /// A route passing a holder nearer than this goes through the gap it fills [world units].
    static constexpr float kHolderClearance = 1.5f;
    /// A route coming this much nearer a holder than the character stands closes in on it [world units].
    static constexpr float kCloser = 0.1f;
    /// A fleeing hider runs for a point more than this far round from the seeker's way: the
    /// cosine of 90 degrees.
    static constexpr float kFleeCosine = 0.0f;
    static constexpr int kFreeHiderLayer = platform::layers::FreeHider;
    static constexpr int kCaughtHiderLayer = platform::layers::CaughtHider;

    // ---- fields, as the level templates configure them ----
    platform::Ref<platform::NavAgent> navAgent;  ///< moves an AI character; off for the player's
    platform::Ref<platform::SceneObject> seekerModel;
    platform::Ref<platform::SceneObject> hiderModel;
    platform::Ref<platform::AnimationController> seekerAnimation;  ///< the seeker model's controller
    platform::Ref<platform::AnimationController> hiderAnimation;   ///< the hider model's controller
    platform::Ref<platform::AnimationController> activeAnimation;  ///< the one in use, from PlayGame on
    platform::Ref<platform::SceneObject> visibleModel;             ///< the visible model
    platform::Ref<platform::SceneObject> cage;                     ///< encloses a caught AI hider
    platform::Ref<platform::SceneObject> playerCage;               ///< encloses the player's caught hider
    platform::Ref<platform::SceneObject> seekerCones;              ///< holder of a seeker's cones
    bool isRunning = false;                                        ///< in the run state; seekers go for running hiders
    bool inMatch = false;                                          ///< takes part in the match now
    platform::Ref<platform::ParticleEffect> runDust;               ///< dust when a run starts
    platform::Ref<platform::AudioSource> captureRescueAudio;       ///< capture and rescue sounds
    platform::Ref<platform::ParticleEffect> freedEffect;           ///< sparkles when freed
    platform::Ref<platform::ParticleEffect> rescueGoldEffect;      ///< gold burst when the player frees this hider
    bool inCaptureCone = false;                                    ///< a seeker's capture cone sees this character now
    bool isFree = false;                                           ///< can be captured (not caught)
    platform::Color32 footprintColor;                              ///< colour of the footprints this character leaves
    bool leavesFootprints = false;                                 ///< leaves footprints now
    float timeStopShowStep = 0;                                    // [s]
    bool isDie = false;
    bool isPlayer = false;         ///< the character the player controls
    bool isHider = false;          ///< a hider
    bool isSeeker = false;         ///< a seeker
    bool isBlueSeeker = false;     ///< the blue seeker, which wears the selected seeker skin
    platform::Vec3 walkTarget{0};  ///< where the character walks; arrival is tested against it
    platform::Vec3 posNowAI{0};
    platform::Ref<platform::Transform> transformCameraPlayer;
    float footprintTimeLeft = 0;                       ///< footprint time left [s]
    platform::Ref<platform::MeshRenderer> hiderBody;   ///< the hider's body; wears the hider skin
    platform::Ref<platform::MeshRenderer> seekerBody;  ///< the seeker's body; the blue one wears the seeker skin
    std::vector<platform::Ref<platform::Collider>> nearbyHiders;  ///< hiders near the seeker, this frame
    std::vector<platform::Ref<platform::Collider>> playerNearby;  ///< the player near the seeker, this frame
    float hiderSearchRadius = 6;                                  ///< a seeker looks this far for hiders [world units]
    float pursuitRadius = 8;  ///< a pursuit goes on within this radius; copied from the match [world units]
    platform::LayerMask hiderLayers = platform::layerBit(platform::layers::FreeHider);  ///< layers searched for hiders
    platform::LayerMask playerLayers =
        platform::layerBit(platform::layers::Player);  ///< layers searched for the player
    platform::Ref<platform::Transform> seekerFace;     ///< the seeker's face, where the caught player's camera turns
    bool chasingNearbyHiders = false;                  ///< a decision taken because hiders were near is under way
    bool isPursuing = false;                           ///< the seeker pursues the player
    bool goingToPlayer = false;                        ///< the seeker heads for where the player stood still
    float pursuitDuration = 5;                         ///< longest pursuit of the player [s]
    platform::Ref<platform::Outline> seekerOutline;
    platform::Ref<platform::Outline> hiderOutline;
    platform::Vec3 seekerGoal{0};  ///< the point a seeker turns to and then walks to
    bool patrolling = false;       ///< the seeker walks to a patrol point since no hider was near
    bool walkPending = false;      ///< a destination was set and its arrival is not handled yet
    platform::Ref<platform::Transform> firstPersonCameraPose;  ///< the first-person camera point
    float pursuitTimeLeft = 0;                                 ///< pursuit time left [s]

    // ---- lifecycle ----
    void onEnable() override;
    void onStart() override;
    void update();
    void onDisable() override;
    /// Touching: a caged hider that another character walks into is freed by it.
    void onTriggerEnter(platform::Collider& other) override;
    /// Walking out of a puddle starts the footprints.
    void onTriggerExit(platform::Collider& other) override;

    // ---- match events ----
    void joinMatch();
    void endMatch();
    void onPlayerWon();
    void onPlayerLost();
    void showOutline();
    void hideOutline();
    void switchConesOn();

    // ---- shared operations ----
    void playAnimation(CharacterAnimation type);
    void hideModel();
    /// Stops the character after its capture.
    void stopAfterCapture();
    /// Waits `timeDelay` seconds, then sends the character running to its next point. Other
    /// components may host it (the hider's field of view does, so Die does not end it there).
    platform::Routine chooseDestination(float timeDelay);
    /// A patrol point: a child of the level's pointAi. A seeker avoids the point every seeker
    /// already heads to. Without patrol points the character's own position.
    platform::Vec3 randomPatrolPoint();
    /// False only when every seeker of `match` already heads to `target` (or there is none).
    static bool someSeekerHeadsElsewhere(const MatchManager& match, platform::Vec3 target);

    // ---- hiders ----
    /// A seeker seen at `threat` by this AI hider's look-out: true when the hider must run
    /// elsewhere (it stands, or its walk heads towards the seeker). The next patrol point is
    /// then drawn away from the seeker.
    bool fleeFrom(platform::Vec3 threat);
    /// A seeker's capture cone sees this hider (it set inCaptureCone first).
    void capture(Character* grubble);
    /// Frees this caged hider; `character` is the one that touched the cage.
    void free(Character* character);

    // ---- seekers ----
    /// 0 go for a random hider, 1 for a random patrol point (both only choose the point),
    /// 2 turn and walk to where the player stands, 3 start or stop pursuing the player.
    void order(int type);
    bool nearbyHiderRuns() const;
    /// Every 0.1 s of a pursuit: follows the player while near and visible, else gives up.
    void pursuitStep();
    platform::Routine pursuitTimer();

    // ---- footprints ----
    platform::Routine footprintTimer();

    static const platform::OperationTable& operationTable();

    /// Whether this character belongs to the level the match plays: a level load empties the
    /// match's lists at once, while the replaced level's characters go only at the end of that
    /// frame and must touch nothing of the new level meanwhile.
    bool inPlayedLevel() const;

private:
    MatchManager* match() const;
    bool inList(const std::vector<platform::Ref<Character>>& list) const;
    void subscribe();
    void unsubscribe();
    void updateHider();
    void updateSeeker();
    void decideOnNearHiders();
    /// Stops, turns to seekerGoal for 1 s, then runs `then` if still in the match.
    void turnAndGo(std::function<void()> then);
    void walkToSeekerGoal() { startRoutine(chooseDestination(0)); }
    void setDestination(platform::Vec3 point);
    void stopWalking();
    void wearSkins();
    platform::Vec3 playerPosition() const;
    /// At walkTarget (within the arrival distance), or held in place on the way there.
    bool arrived(platform::Vec3 position) const;
    /// True while this AI character means to walk: in play, its agent going, a destination ahead.
    bool wantsToMove() const;
    /// After a walk that ended held short of its target, remembers the bodies standing beside
    /// the character (a cage, a hider, a seeker filling a gap of the way), so the next walk
    /// takes a route that does not pass them.
    void noteHolders(platform::Vec3 position);
    /// The cages near a character boxed in step out of the crowd, so it can squeeze past them:
    /// a seeker that caught a hider either side of a doorway stood boxed in between the two
    /// cages for the rest of the match. A freed hider joins the crowd again.
    void releaseCagesBeside(platform::Vec3 position);
    /// Whether the route to `point` stays clear of the bodies that held the last walk.
    bool routeClear(platform::Vec3 point) const;
    static float flatDistanceToSegment(platform::Vec3 p, platform::Vec3 a, platform::Vec3 b);
    /// How far `point` lies towards the seeker fled from, seen from here: the cosine of the
    /// angle between the two ways (1 straight at it, -1 straight away).
    float towardsThreat(platform::Vec3 point) const;

    StuckProbe stuckProbe_;
    std::vector<platform::Vec3> holders_;   // where the bodies beside the last held walk stood
    std::optional<platform::Vec3> threat_;  // the seeker a hider flees from, until its next draw
    bool started_ = false;
    bool subscribed_ = false;
};
