#pragma once
// The match manager: the state of the current match, its tuning, the shared events every
// character and screen follows, the match start, the result decision and the staged result.
// Captures and rescues are decided by the characters, which call back here to count.
//
// Core comes before the characters, the levels and the screens: it knows Character by name
// only and never reaches up. What a higher layer does in answer to the match (the level
// marking the player's hider, the display painting a dot, the loader placing the level
// again) it does from one of the events below.
//
// Result timing: a win shows its screen 2 s after the decision, a loss 4 s after it
// (the lose jingle and the characters' lose animations come 2 s in).

#include <memory>
#include <vector>

#include "core/MatchOutcome.h"
#include "core/MatchTuning.h"
#include "platform/animation/AnimationController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Game.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Joystick.h"

class Character;

enum class PlayerSide { Hider, Seeker };

class MatchManager : public platform::Behaviour<MatchManager> {
public:
    static constexpr const char* kClassName = "MatchManager";
    /// Hiders in cages that win the seeker side the match when the time runs out.
    static constexpr int kSeekerTimeUpGoal = 4;
    static MatchManager* instance(platform::Game& game);

    // ---- events ----
    platform::Event matchStarting;        ///< a match starts, before its characters: the level marks the player's hider
    platform::Event charactersStart;      ///< 0.1 s after a match starts: every character starts
    platform::Event hidingOver;           ///< the hiding countdown ended: seekers' cones on
    platform::Event matchEnded;           ///< a result is decided: every character stops
    platform::Event winAnimationsStart;   ///< the win sequence starts
    platform::Event loseAnimationsStart;  ///< 2 s into the lose sequence
    platform::Event captureCounted;       ///< caughtCount() went up by one
    platform::Event rescueCounted;        ///< caughtCount() went down by one
    platform::Event matchGoldChanged;     ///< gold was added to matchGold()
    platform::Event pursuitStarted;       ///< a seeker started pursuing the player
    platform::Event pursuitEnded;         ///< a seeker's pursuit of the player ended
    platform::Event outlinesOn;           ///< the player switched the character outlines on
    platform::Event outlinesOff;          ///< the player switched the character outlines off
    platform::Event outlineSettingChanged;  ///< outlinesShown() changed or was reset
    platform::Event levelReloadRequested;   ///< the level is to be placed afresh (an invisible start)

    void onCreate() override;
    void onStart() override;

    // ---- tuning ----
    const MatchTuning& tuning() const { return tuning_; }
    /// Takes the game's tuning; the player's speed starts from its base.
    void useTuning(const MatchTuning& tuning);
    /// The placed level's values. The seeker side spares no hider, so `hidersSpared` counts
    /// only when the player hides.
    void applyLevelTuning(float matchTime, int hidersSpared, float pursuitConeRange, float pursuitRadius);

    // ---- the match ----
    bool matchRunning() const { return matchRunning_; }
    /// A result of this match has been decided.
    bool resultDecided() const { return resultDecided_; }
    bool seekersHunting() const { return seekersHunting_; }
    /// Resets the match's state for a new match: running, undecided, base speed, the seekers
    /// waiting, no gold, rescues or pick-ups yet. startMatch() does this first.
    void openMatch();
    /// Opens the match and starts it: the level marks the player's hider, the characters start
    /// 0.1 s later, the display shows.
    void startMatch();
    void startCharacters();
    /// The hiding countdown is over: the seekers hunt.
    void startHunt();
    /// The match timer ran out: decide by time.
    void onTimeUp();
    /// Decides the match. Only the first decision of a match counts.
    void decide(MatchOutcome outcome);
    /// Decides the match as won or lost; the cause is read from the count and the side played
    /// (a hider's loss short of the goal is its own capture).
    void decide(bool isWin);
    /// Why the match ended; Undecided until it has.
    MatchOutcome outcome() const { return outcome_; }
    /// Hiders in cages when the match was decided (an AI seeker may have freed some of those
    /// the player's seeker caught).
    int caughtAtDecision() const { return caughtAtDecision_; }
    platform::Routine resultSequence(bool isWin);

    // ---- the side played ----
    bool playerIsSeeker() const { return side_ == PlayerSide::Seeker; }
    void setPlayerSide(PlayerSide side) { side_ = side; }
    /// The player's seeker is the blue one.
    bool blueSeekerChosen() const { return blueSeekerChosen_; }
    void chooseBlueSeeker(bool blue) { blueSeekerChosen_ = blue; }

    // ---- the characters ----
    /// Every hider of the level, in the order they registered.
    const std::vector<platform::Ref<Character>>& hiders() const { return cast_.hiders; }
    /// Every seeker of the level.
    const std::vector<platform::Ref<Character>>& seekers() const { return cast_.seekers; }
    /// The player's character, once it joined a match; null before and once it is gone.
    Character* playerCharacter() const { return cast_.player.get(); }
    /// Lists a hider of the level, once: listed twice it would count twice towards the goal.
    void addHider(platform::Ref<Character> hider);
    void addSeeker(platform::Ref<Character> seeker);
    /// The player's character joined the match.
    void setPlayerCharacter(platform::Ref<Character> player);
    /// A level is placed: its characters register afresh and nobody is caught.
    void resetForLevel();

    // ---- counting ----
    /// Hiders in cages now.
    int caughtCount() const { return caughtCount_; }
    /// The capture goal of a hiding player: hiders in the level minus the hiders spared.
    int captureGoal() const { return static_cast<int>(cast_.hiders.size()) - tuning_.hidersSpared; }
    void countCapture();
    void countRescue();
    /// Gold earned in this match.
    int matchGold() const { return matchGold_; }
    /// Gold the player picked up this match.
    int pickedUpGold() const { return pickedUpGold_; }
    /// Rescues the player made this match.
    int rescueCount() const { return rescueCount_; }
    /// Captures paid to the player's seeker side this match.
    int paidCaptureCount() const { return paidCaptureCount_; }
    void addMatchGold(int gold);
    /// The player picked up `gold`: it counts as picked up and as match gold.
    void collectGold(int gold);
    /// The player freed a hider: one rescue more, paid at goldPerRescue.
    void countPlayerRescue();
    /// A hider was caught while the player seeks: one paid capture more, at goldPerRescue.
    void countPaidCapture();
    /// The win screen's multiplier. The gold counter shows the result once it is paid.
    void multiplyMatchGold(int factor) { matchGold_ *= factor; }

    // ---- invisibility ----
    /// The player's hider can be neither caught nor pursued.
    bool playerInvisible() const { return playerInvisible_; }
    void startInvisibility() { playerInvisible_ = true; }
    void endInvisibility() { playerInvisible_ = false; }
    /// The lose screen's rewarded video, then an invisible start of the level afresh.
    void startInvisible();
    void onInvisibleVideoDone(bool completed);

    // ---- the speed boost ----
    /// The player's speed now [world units/s].
    float moveSpeed() const { return moveSpeed_; }
    bool speedBoostActive() const { return speedBoostActive_; }
    /// The rewarded boost: twice the speed until endSpeedBoost().
    void startSpeedBoost();
    void endSpeedBoost();

    // ---- pursuits and outlines ----
    void reportPursuitStarted() { pursuitStarted.raise(); }
    void reportPursuitEnded() { pursuitEnded.raise(); }
    /// The character outlines are shown.
    bool outlinesShown() const { return outlinesShown_; }
    void toggleOutlines();
    /// A level is placed: its characters show their outlines.
    void resetOutlines();

    // ---- the player's rig and the scene ----
    platform::Joystick* moveJoystick() const { return moveJoystick_.get(); }
    void setMoveJoystick(platform::Joystick* stick) { moveJoystick_ = stick; }
    /// The shown first-person hands' animation.
    platform::AnimationController* handsAnimation() const { return handsAnimation_.get(); }
    void setHandsAnimation(platform::AnimationController* animation) { handsAnimation_ = animation; }
    /// The main renderer of the hider's first-person hands.
    platform::MeshRenderer* handsRenderer() const { return handsRenderer_.get(); }
    void setHandsRenderer(platform::MeshRenderer* renderer) { handsRenderer_ = renderer; }
    /// What the hider's hands wear while the player is invisible.
    const std::shared_ptr<platform::Material>& invisibleHandsMaterial() const { return invisibleHandsMaterial_; }
    void setInvisibleHandsMaterial(std::shared_ptr<platform::Material> material) {
        invisibleHandsMaterial_ = std::move(material);
    }
    /// The player's footsteps.
    platform::AudioSource* footstepAudio() const { return footstepAudio_.get(); }
    void setFootstepAudio(platform::AudioSource* audio) { footstepAudio_ = audio; }
    /// The scene light, which each level colours.
    void setLevelLight(platform::Light* light) { levelLight_ = light; }
    void colourLevelLight(platform::Color color);

    static const platform::OperationTable& operationTable();

private:
    /// The match's characters. Copying a Ref needs its class's definition, which core does not
    /// see: a copied match manager starts with none, as its events start with no subscribers,
    /// and the characters register again.
    struct Cast {
        Cast() = default;
        Cast(const Cast&) {}
        Cast& operator=(const Cast&) {
            *this = Cast{};
            return *this;
        }
        Cast(Cast&&) noexcept = default;
        Cast& operator=(Cast&&) noexcept = default;

        std::vector<platform::Ref<Character>> hiders;
        std::vector<platform::Ref<Character>> seekers;
        platform::Ref<Character> player;
    };

    static bool listed(const std::vector<platform::Ref<Character>>& list, const platform::Ref<Character>& c);
    void addOnce(std::vector<platform::Ref<Character>>& list, platform::Ref<Character> c);

    MatchTuning tuning_;
    Cast cast_;
    PlayerSide side_ = PlayerSide::Hider;
    bool blueSeekerChosen_ = true;
    bool matchRunning_ = false;
    bool resultDecided_ = false;
    MatchOutcome outcome_ = MatchOutcome::Undecided;
    int caughtAtDecision_ = 0;
    bool seekersHunting_ = false;
    int caughtCount_ = 0;
    int matchGold_ = 0;
    int pickedUpGold_ = 0;
    int rescueCount_ = 0;
    int paidCaptureCount_ = 0;
    bool playerInvisible_ = false;
    float moveSpeed_ = MatchTuning{}.baseMoveSpeed;
    bool speedBoostActive_ = false;
    bool outlinesShown_ = true;
    int lastLoggedStartLevel_ = 0;  ///< level number of the last start-of-level event sent this run

    platform::Ref<platform::Joystick> moveJoystick_;
    platform::Ref<platform::AnimationController> handsAnimation_;
    platform::Ref<platform::MeshRenderer> handsRenderer_;
    std::shared_ptr<platform::Material> invisibleHandsMaterial_;
    platform::Ref<platform::AudioSource> footstepAudio_;
    platform::Ref<platform::Light> levelLight_;
};
