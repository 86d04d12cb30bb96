#pragma once
// The match manager: the state of the current match, its tuning values, the shared events
// every character follows, the match start, the result decision and the staged result.
// Captures and rescues are decided by the characters, which call back here to count.
//
// Result timing: a win shows its screen 2 s after the decision, a loss 4 s after it
// (the lose jingle and the characters' lose animations come 2 s in).

#include <memory>
#include <vector>

#include "characters/Character.h"
#include "platform/animation/AnimationController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Game.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/TextLabel.h"

class MatchManager : public platform::Behaviour<MatchManager> {
public:
    static constexpr const char* kClassName = "MatchManager";
    static MatchManager* instance(platform::Game& game);

    platform::Ref<platform::Joystick> moveJoystick;           ///< the movement joystick
    platform::Event charactersStart;                       ///< 0.1 s after a match starts: every character starts
    platform::Event actionCharacterInvisible;                    ///< kept for the game's event set; nothing raises it
    platform::Event matchEnded;                                     ///< a result is decided: every character stops
    platform::Event winAnimationsStart;                                ///< the win sequence starts
    platform::Event loseAnimationsStart;                               ///< 2 s into the lose sequence
    platform::Event characterAIManHide;                          ///< kept for the game's event set; nothing raises it
    platform::Event hidingOver;                           ///< the hiding countdown ended: seekers' cones on
    platform::Ref<platform::SceneObject> hidersRoot;      ///< parent of the level's hiders
    std::vector<platform::Ref<Character>> hiders;  ///< every hider of the level
    std::vector<platform::Ref<Character>> seekers;    ///< every seeker of the level
    std::vector<platform::Ref<platform::SceneObject>> listTargetOffGrubble;
    platform::Ref<Character> characterIsGrubble;
    int goldPerRescue = 10;              ///< gold per rescue by the player, and per capture when seeking
    float hidingTime = 10;                   ///< hiding countdown [s]
    float matchTime = 60;                   ///< match timer [s]; the level set-up writes it
    bool matchRunning = false;               ///< a match is running
    int caughtCount = 0;                     ///< hiders in cages now
    int hidersSpared = 0;                     ///< hiders the seeker side may leave free and still win
    int matchGold = 0;                  ///< gold earned in this match
    float footprintTime = 3;                ///< footprints go on this long after a puddle [s]
    int pickedUpGold = 0;                   ///< gold the player picked up this match
    int rescueCount = 0;                   ///< rescues the player made this match
    bool playerInvisible = false;        ///< the player's hider can be neither caught nor pursued
    bool playerIsSeeker = false;          ///< the player plays the seeker
    float invisibleTime = 10;              ///< how long invisibility lasts [s]
    bool seekersHunting = false;              ///< the seekers are hunting
    float arrowScaleDistance = 10;  ///< distance scale of the seeker arrows [world units]
    platform::Ref<Character> playerCharacter;
    platform::Ref<platform::TextLabel> goldLabel;
    platform::Ref<platform::SceneObject> questionMark;  ///< shown while a seeker pursues the player
    platform::Ref<platform::SceneObject> winEffect;   ///< the win effect
    int livesLeft = 3;
    platform::Ref<platform::SceneObject> heartIcons;  ///< parent of the heart icons
    float speedUpTime = 10;                            ///< the rewarded speed-up lasts this long [s]
    bool speedUpActive = false;
    float pursuitConeRange = 6;                      ///< forward player-spotting cone radius [world units]
    float pursuitRadius = 8;  ///< a pursuit goes on within this radius
    float baseMoveSpeed = 5;                  ///< the player's base speed [world units/s]
    float moveSpeed = 5;                        ///< the player's speed now [world units/s]
    float defaultLookSensitivity = 0.25f;            ///< default look sensitivity [degrees per pixel]
    float playerGravity = 20;                   ///< downward acceleration on the player [world units/s^2]
    float idleTimeBeforeSeekerSent = 5;     ///< a hider standing still this long gets a seeker sent [s]
    platform::Ref<platform::AnimationController> handsAnimation;
    platform::Ref<platform::MeshRenderer> handsRenderer;
    platform::Ref<platform::MeshRenderer> modelHandPlayer;
    std::shared_ptr<platform::Material> invisibleHandsMaterial;
    platform::Ref<platform::Light> levelLight;
    platform::Ref<platform::AudioSource> footstepAudio;  ///< the player's footsteps
    bool blueSeekerChosen = true;                               ///< the player's seeker is the blue one
    platform::Ref<platform::SceneObject> mainCamera;
    platform::Event outlinesOn;
    platform::Event outlinesOff;
    platform::Ref<platform::Image> outlineToggleIcon;
    platform::Sprite outlinesOnSprite;
    platform::Sprite outlinesOffSprite;
    bool outlinesShown = true;  ///< character outlines are shown
    int lastLoggedStartLevel = 0;      ///< level number of the last start-of-level event sent this run

    void onCreate() override;
    void onStart() override;

    void startMatch();
    void startCharacters();
    /// The match timer ran out: decide by time.
    void onTimeUp();
    void updateCaughtCount(bool isPlus);
    void addMatchGold(int gold);
    /// Decides the match. Only the first decision of a match counts.
    void decide(bool isWin);
    platform::Routine resultSequence(bool isWin);
    void startInvisible();
    void onInvisibleVideoDone(bool completed);
    /// False only when every seeker already heads to `target` (or there is none).
    bool someSeekerHeadsElsewhere(platform::Vec3 target) const;
    void toggleOutlines();

    /// The capture goal of a hiding player: hiders in the level minus offsetWin.
    int captureGoal() const { return static_cast<int>(hiders.size()) - hidersSpared; }
    /// A result of this match has been decided.
    bool resultDecided() const { return resultDecided_; }

    static const platform::OperationTable& operationTable();

private:
    void showGold();
    bool resultDecided_ = false;
};
