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

    platform::Ref<platform::Joystick> controlOfPlayer;           ///< the movement joystick
    platform::Event actionPlayCharacterAi;                       ///< 0.1 s after a match starts: every character starts
    platform::Event actionCharacterInvisible;                    ///< kept for the game's event set; nothing raises it
    platform::Event endGame;                                     ///< a result is decided: every character stops
    platform::Event CharacterWin;                                ///< the win sequence starts
    platform::Event CharacterLose;                               ///< 2 s into the lose sequence
    platform::Event characterAIManHide;                          ///< kept for the game's event set; nothing raises it
    platform::Event turnOnRadaGrubble;                           ///< the hiding countdown ended: seekers' cones on
    platform::Ref<platform::SceneObject> parentCharacterAI;      ///< parent of the level's hiders
    std::vector<platform::Ref<Character>> listCharacter;  ///< every hider of the level
    std::vector<platform::Ref<Character>> listGrubble;    ///< every seeker of the level
    std::vector<platform::Ref<platform::SceneObject>> listTargetOffGrubble;
    platform::Ref<Character> characterIsGrubble;
    int goldGiveRevival = 10;              ///< gold per rescue by the player, and per capture when seeking
    float timeHide = 10;                   ///< hiding countdown [s]
    float timeGame = 60;                   ///< match timer [s]; the level set-up writes it
    bool isPlayGame = false;               ///< a match is running
    int countSeek = 0;                     ///< hiders in cages now
    int offsetWin = 0;                     ///< hiders the seeker side may leave free and still win
    int goldLevelNow = 0;                  ///< gold earned in this match
    float timeStopStep = 3;                ///< footprints go on this long after a puddle [s]
    int goldCollect = 0;                   ///< gold the player picked up this match
    int goldRescued = 0;                   ///< rescues the player made this match
    bool isPlayerInvisible = false;        ///< the player's hider can be neither caught nor pursued
    bool playerIsGrubble = false;          ///< the player plays the seeker
    float timeInvisible = 10;              ///< how long invisibility lasts [s]
    bool grubblePlay = false;              ///< the seekers are hunting
    float distancePlayerWithGrubble = 10;  ///< distance scale of the seeker arrows [world units]
    platform::Ref<Character> characterIsPlayer;
    platform::Ref<platform::TextLabel> txtGold;
    platform::Ref<platform::SceneObject> questionMask;  ///< shown while a seeker pursues the player
    platform::Ref<platform::SceneObject> particalWin;   ///< the win effect
    int lifePlayer = 3;
    platform::Ref<platform::SceneObject> heartPlayer;  ///< parent of the heart icons
    float timeSpeedUp = 10;                            ///< the rewarded speed-up lasts this long [s]
    bool isSpeedUp = false;
    float rangeFoward = 6;                      ///< forward player-spotting cone radius [world units]
    float radiusRadaFollowPlayerOfGrubble = 8;  ///< a pursuit goes on within this radius
    float speedMovePlayer = 5;                  ///< the player's base speed [world units/s]
    float speedMove = 5;                        ///< the player's speed now [world units/s]
    float speedRotatePlayer = 0.25f;            ///< default look sensitivity [degrees per pixel]
    float gravityPlayer = 20;                   ///< downward acceleration on the player [world units/s^2]
    float countDownGrubbleFollowPlayer = 5;     ///< a hider standing still this long gets a seeker sent [s]
    platform::Ref<platform::AnimationController> aniHandPlayer;
    platform::Ref<platform::MeshRenderer> meshRendererHand;
    platform::Ref<platform::MeshRenderer> modelHandPlayer;
    std::shared_ptr<platform::Material> materialPlayerInvisible;
    platform::Ref<platform::Light> lightGame;
    platform::Ref<platform::AudioSource> audioStepPlayer;  ///< the player's footsteps
    bool grubbleBlue = true;                               ///< the player's seeker is the blue one
    platform::Ref<platform::SceneObject> mainCamera;
    platform::Event turnOnOutLine;
    platform::Event turnOffOutLine;
    platform::Ref<platform::Image> imgOnOffOutLine;
    platform::Sprite sprOnOutLine;
    platform::Sprite sprOffOutLine;
    bool isOnOutLine = true;  ///< character outlines are shown
    int levelLogNow = 0;      ///< level number of the last start-of-level event sent this run

    void onCreate() override;
    void onStart() override;

    void PlayGame();
    void ChacracterPlayeGame();
    /// The match timer ran out: decide by time.
    void CheckEndTimeGamePlay();
    void CountSeek(bool isPlus);
    void SetGold(int gold);
    /// Decides the match. Only the first decision of a match counts.
    void ShowWinLose(bool isWin);
    platform::Routine DelayShowWinLose(bool isWin);
    void InvisibleStarGame();
    void CallBackReloadWithInvisible(bool completed);
    /// False only when every seeker already heads to `target` (or there is none).
    bool CheckDuplicateTargetOfGrubble(platform::Vec3 target) const;
    void OnOffOutLine();

    /// The capture goal of a hiding player: hiders in the level minus offsetWin.
    int captureGoal() const { return static_cast<int>(listCharacter.size()) - offsetWin; }
    /// A result of this match has been decided.
    bool resultDecided() const { return resultDecided_; }

    static const platform::OperationTable& operationTable();

private:
    void showGold();
    bool resultDecided_ = false;
};
