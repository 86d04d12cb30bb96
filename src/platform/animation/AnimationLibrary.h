#pragma once
// The game's animations, built in code from keyed curves: the figures' locomotion and match-end
// clips, the first-person hands, and the win screen's multiplier needle. Character templates
// name their parts and take a ready graph:
//
//     model.addComponent<AnimationController>(AnimationLibrary::character(CharacterParts::monster()));
//
// Parameters of the character graph: bools "Run" and "LoseAndDie", triggers "Win",
// "LoseAndDie" and "Bite". Events: "FootStep" at each footfall of the run, "Bite" when the
// jaw shuts. Hands: bool "Run", trigger "Revival".
// Needle: event "EventGetNumberX" with the sector's number at the start of each swing and
// whenever the needle enters another sector.

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationGraph.h"

namespace platform {

/// Names of a figure's parts (children of the animated object); an empty name is a part the
/// figure does not have. Parts pivot where they join the body: hips, shoulders, neck, jaw hinge.
struct CharacterParts {
    std::string body = "Body";
    std::string head = "Head";
    std::string jaw;
    std::string leftArm = "ArmL";
    std::string rightArm = "ArmR";
    std::string leftLeg = "LegL";
    std::string rightLeg = "LegR";
    float height = 1.8f;  ///< the figure's height; every offset scales with it [local units]

    /// The small worker figure: head, body, arms, legs.
    static CharacterParts worker() { return {}; }
    /// The big furry monster: a wide mouth with a jaw under its head.
    static CharacterParts monster() {
        CharacterParts p;
        p.jaw = "Jaw";
        p.height = 3.0f;
        return p;
    }
};

/// The first-person hands, children of the hands' object.
struct HandParts {
    std::string left = "HandL";
    std::string right = "HandR";
    float reach = 0.35f;  ///< how far the hands go forward in the revival [local units]
};

/// One sector of the multiplier dial: the needle's roll angles it covers and its multiplier.
struct NeedleSector {
    float fromDegrees;  ///< [deg, Limit: < toDegrees]
    float toDegrees;    ///< [deg]
    int number;         ///< reported with "EventGetNumberX" [Limit: >= 1]
};

class AnimationLibrary {
public:
    // ---- figures ----
    static AnimationClip idle(const CharacterParts& parts);        ///< breathing, loops
    static AnimationClip run(const CharacterParts& parts);         ///< "FootStep" at both footfalls, loops
    static AnimationClip win(const CharacterParts& parts);         ///< hops with arms up, loops
    static AnimationClip loseAndDie(const CharacterParts& parts);  ///< falls over and stays down
    static AnimationClip bite(const CharacterParts& parts);        ///< lunge, "Bite" as the jaw shuts
    /// States Idle, Run, Win, LoseAndDie, Bite. Run follows the bool "Run"; the bool
    /// "LoseAndDie" knocks a standing or running figure down and, once false again with "Run"
    /// true, gets it running; the trigger "LoseAndDie" knocks it down from any state and it
    /// stays down; "Win" cheers from any state; "Bite" bites once and goes back to Idle or Run.
    static std::shared_ptr<const AnimationGraph> character(const CharacterParts& parts);

    // ---- first-person hands ----
    static AnimationClip handsIdle(const HandParts& parts);
    static AnimationClip handsRun(const HandParts& parts);
    static AnimationClip revival(const HandParts& parts);  ///< reach forward
    /// States Idle, Run, Revival: "Run" as for figures, the trigger "Revival" reaches once.
    static std::shared_ptr<const AnimationGraph> hands(const HandParts& parts);

    // ---- win screen needle ----
    /// Swings the `needle` part's roll from the lowest sector edge to the highest and back over
    /// `period` seconds, easing at the ends, reporting sector numbers (see the file comment).
    static AnimationClip needleSwing(const std::string& needle, std::vector<NeedleSector> sectors, float period);
    /// One looping state "Swing" playing needleSwing.
    static std::shared_ptr<const AnimationGraph> needle(const std::string& needle, std::vector<NeedleSector> sectors,
                                                        float period);
};

}  // namespace platform
