/*
 * Builds the clips and graphs for character figures, first-person hands and a swinging needle. The
 * clip functions turn part names and sizes into curves and events over normalised time, 0 to 1,
 * and the graph functions add those clips as states and join them with transitions. States are
 * added before the transitions that name them, the first one being the start state, and the order
 * of the transitions decides which wins when several hold. The graphs are returned as shared
 * pointers to const, so controllers can share them.
 */
#include "platform/animation/AnimationLibrary.h"

#include <algorithm>

namespace platform {

namespace {

// Pitch: a positive angle swings a hanging limb backwards, a negative one forwards and up.
using Shape = Curve::Shape;

// Equal first and last keys let a repeating clip wrap without a jump: swing(0, -3) goes 0, -3, 0.
Curve swing(float atStart, float atHalf) { return Curve({{0, atStart}, {0.5f, atHalf}, {1, atStart}}); }

}  // namespace

// ---- figures ---------------------------------------------------------------------------------

AnimationClip AnimationLibrary::idle(const CharacterParts& p) {
    // Body offsets scale with the figure's height so the motion keeps its proportions: at height 2
    // the breathing lift is 0.016.
    const float h = p.height;
    AnimationClip c("Idle", 2.4f, true);
    c.track(p.body, Channel::OffsetY, swing(0, 0.008f * h));
    c.track(p.head, Channel::Pitch, swing(0, -3));
    c.track(p.leftArm, Channel::Roll, swing(-4, -7));
    c.track(p.rightArm, Channel::Roll, swing(4, 7));
    c.track(p.jaw, Channel::Pitch, swing(0, 4));
    return c;
}

AnimationClip AnimationLibrary::run(const CharacterParts& p) {
    const float h = p.height;
    // The left foot lands at 0, the right one at 0.5; the body is lowest on each landing.
    AnimationClip c("Run", 0.6f, true);
    // Negative pitch is forwards, so the left leg is in front at 0 and the right one at 0.5,
    // matching the footsteps. Each arm swings against the leg on its own side.
    c.track(p.leftLeg, Channel::Pitch, swing(-35, 35));
    c.track(p.rightLeg, Channel::Pitch, swing(35, -35));
    c.track(p.leftArm, Channel::Pitch, swing(30, -30));
    c.track(p.rightArm, Channel::Pitch, swing(-30, 30));
    c.track(p.body, Channel::OffsetY,
            Curve({{0, -0.02f * h}, {0.25f, 0.02f * h}, {0.5f, -0.02f * h}, {0.75f, 0.02f * h}, {1, -0.02f * h}}));
    c.track(p.body, Channel::Pitch, Curve::constant(8));
    c.track(p.head, Channel::Pitch, Curve::constant(-6));
    // Event times must stay on the landings at 0 and 0.5. In a 0.6 s clip at normal speed that is
    // a step every 0.3 s.
    c.event(0.0f, "FootStep");
    c.event(0.5f, "FootStep");
    return c;
}

AnimationClip AnimationLibrary::win(const CharacterParts& p) {
    const float h = p.height;
    AnimationClip c("Win", 0.7f, true);
    // The hop stays on the ground up to 0.15, peaks at 0.55 (0.385 s into the clip) and is back at
    // 0 for the next loop.
    c.track(p.body, Channel::OffsetY, Curve({{0, 0}, {0.15f, 0}, {0.55f, 0.12f * h}, {1, 0}}));
    c.track(p.leftArm, Channel::Pitch, swing(-150, -175));
    c.track(p.rightArm, Channel::Pitch, swing(-150, -175));
    c.track(p.leftArm, Channel::Roll, swing(-15, -25));
    c.track(p.rightArm, Channel::Roll, swing(15, 25));
    c.track(p.leftLeg, Channel::Pitch, swing(0, 20));
    c.track(p.rightLeg, Channel::Pitch, swing(0, 20));
    c.track(p.head, Channel::Pitch, Curve::constant(-10));
    c.track(p.jaw, Channel::Pitch, swing(5, 25));
    return c;
}

AnimationClip AnimationLibrary::loseAndDie(const CharacterParts& p) {
    const float h = p.height;
    // A stagger forwards, then backwards onto the ground.
    AnimationClip c("LoseAndDie", 1.0f, false);
    // The last keys are not 0: the clip ends in the lying pose, and the body only starts to sink
    // at 0.2, when the backward fall begins.
    c.track(p.body, Channel::Pitch, Curve({{0, 0}, {0.2f, 12}, {1, -90}}));
    c.track(p.body, Channel::OffsetY, Curve({{0, 0}, {0.2f, 0}, {1, -0.22f * h}}));
    c.track(p.head, Channel::Pitch, Curve({{0, 0}, {0.2f, 15}, {1, -10}}));
    c.track(p.leftArm, Channel::Pitch, Curve({{0, 0}, {0.4f, -80}, {1, -160}}));
    c.track(p.rightArm, Channel::Pitch, Curve({{0, 0}, {0.45f, -90}, {1, -150}}));
    c.track(p.leftLeg, Channel::Pitch, Curve({{0, 0}, {0.6f, -30}, {1, -15}}));
    c.track(p.rightLeg, Channel::Pitch, Curve({{0, 0}, {0.6f, -20}, {1, -5}}));
    c.track(p.jaw, Channel::Pitch, Curve({{0, 0}, {1, 30}}));
    return c;
}

AnimationClip AnimationLibrary::bite(const CharacterParts& p) {
    const float h = p.height;
    // Wind up with the mouth open, lunge, snap shut at 0.6, then draw back.
    AnimationClip c("Bite", 0.8f, false);
    c.track(p.body, Channel::Pitch, Curve({{0, 0}, {0.4f, -6}, {0.6f, 15}, {1, 0}}));
    c.track(p.head, Channel::OffsetZ, Curve({{0, 0}, {0.4f, -0.03f * h}, {0.6f, 0.1f * h}, {1, 0}}));
    c.track(p.head, Channel::Pitch, Curve({{0, 0}, {0.4f, -15}, {0.6f, 10}, {1, 0}}));
    // Linear keeps the jaw strictly between its keys: 40 at 0.4, 20 at 0.5, shut from 0.6 on.
    c.track(p.jaw, Channel::Pitch, Curve({{0, 0}, {0.4f, 40}, {0.6f, 0}, {1, 0}}, Shape::Linear));
    c.track(p.leftArm, Channel::Pitch, Curve({{0, 0}, {0.4f, -60}, {0.6f, -100}, {1, 0}}));
    c.track(p.rightArm, Channel::Pitch, Curve({{0, 0}, {0.4f, -60}, {0.6f, -100}, {1, 0}}));
    // Tied to the 0.6 keys above, where the lunge is furthest and the mouth closes; move them
    // together. It comes 0.48 s into the clip at normal speed.
    c.event(0.6f, "Bite");
    return c;
}

std::shared_ptr<const AnimationGraph> AnimationLibrary::character(const CharacterParts& p) {
    auto g = std::make_shared<AnimationGraph>();
    // Added first, so a controller starts here.
    g->addState("Idle", idle(p));
    g->addState("Run", run(p));
    g->addState("Win", win(p));
    g->addState("LoseAndDie", loseAndDie(p));
    g->addState("Bite", bite(p));
    g->addBool("Run").addBool("LoseAndDie").addTrigger("Win").addTrigger("LoseAndDie").addTrigger("Bite");

    // Any-state transitions are tried in this order, one per frame. If the Win and LoseAndDie
    // triggers are both set, Win fires first and the other trigger stays set for a later frame.
    g->addAnyStateTransition("Win").whenTrigger("Win").blend(0.15f);
    g->addAnyStateTransition("LoseAndDie").whenTrigger("LoseAndDie").blend(0.1f);
    g->addAnyStateTransition("Bite").whenTrigger("Bite").blend(0.05f);
    // Only a standing or running figure falls for the bool, so a caged figure that cheers
    // with the winners is not pulled back down every frame.
    g->addTransition("Idle", "LoseAndDie").whenBool("LoseAndDie", true).blend(0.1f);
    // Has to come before Run to Idle: with LoseAndDie true and Run false both hold, and the figure
    // should fall, not stand.
    g->addTransition("Run", "LoseAndDie").whenBool("LoseAndDie", true).blend(0.1f);
    g->addTransition("Idle", "Run").whenBool("Run", true).blend(0.15f);
    g->addTransition("Run", "Idle").whenBool("Run", false).blend(0.2f);
    // Getting up needs both bools; with Run false the figure stays down. There is no exit time, so
    // it may leave before the fall has finished. Win has no transition of its own, so only the
    // triggers above lead out of it.
    g->addTransition("LoseAndDie", "Run").whenBool("LoseAndDie", false).whenBool("Run", true).blend(0.3f);
    // Must stay ahead of the Idle transition below, which tests no parameter and would otherwise
    // win at the end of each bite, even with Run true.
    g->addTransition("Bite", "Run").exitTime(1.0f).whenBool("Run", true).blend(0.2f);
    g->addTransition("Bite", "Idle").exitTime(1.0f).blend(0.2f);
    return g;
}

// ---- first-person hands ----------------------------------------------------------------------

AnimationClip AnimationLibrary::handsIdle(const HandParts& p) {
    AnimationClip c("Idle", 2.0f, true);
    // Slightly different heights keep the two hands from moving as one.
    c.track(p.left, Channel::OffsetY, swing(0, 0.01f));
    c.track(p.right, Channel::OffsetY, swing(0, 0.012f));
    return c;
}

AnimationClip AnimationLibrary::handsRun(const HandParts& p) {
    AnimationClip c("Run", 0.6f, true);
    // The hands bob in opposite phase, twice per loop, while their pitch swings once.
    c.track(p.left, Channel::OffsetY,
            Curve({{0, -0.02f}, {0.25f, 0.02f}, {0.5f, -0.02f}, {0.75f, 0.02f}, {1, -0.02f}}));
    c.track(p.right, Channel::OffsetY,
            Curve({{0, 0.02f}, {0.25f, -0.02f}, {0.5f, 0.02f}, {0.75f, -0.02f}, {1, 0.02f}}));
    c.track(p.left, Channel::Pitch, swing(12, -12));
    c.track(p.right, Channel::Pitch, swing(-12, 12));
    return c;
}

AnimationClip AnimationLibrary::revival(const HandParts& p) {
    AnimationClip c("Revival", 0.8f, false);
    // Both hands share these curves, so they go out together, are furthest at 0.5 (0.4 s) and
    // return to rest by the end.
    const Curve reach({{0, 0}, {0.5f, p.reach}, {1, 0}});
    const Curve lift({{0, 0}, {0.5f, -35}, {1, 0}});
    c.track(p.left, Channel::OffsetZ, reach);
    c.track(p.right, Channel::OffsetZ, reach);
    c.track(p.left, Channel::Pitch, lift);
    c.track(p.right, Channel::Pitch, lift);
    return c;
}

std::shared_ptr<const AnimationGraph> AnimationLibrary::hands(const HandParts& p) {
    auto g = std::make_shared<AnimationGraph>();
    g->addState("Idle", handsIdle(p));
    g->addState("Run", handsRun(p));
    g->addState("Revival", revival(p));
    g->addBool("Run").addTrigger("Revival");
    // allowSelf stays off, so setting the trigger again during Revival does not restart the clip
    // midway.
    g->addAnyStateTransition("Revival").whenTrigger("Revival").blend(0.05f);
    g->addTransition("Idle", "Run").whenBool("Run", true).blend(0.15f);
    g->addTransition("Run", "Idle").whenBool("Run", false).blend(0.15f);
    // Tried before the plain exit to Idle, so hands that should be running go straight back to
    // Run.
    g->addTransition("Revival", "Run").exitTime(1.0f).whenBool("Run", true).blend(0.15f);
    g->addTransition("Revival", "Idle").exitTime(1.0f).blend(0.15f);
    return g;
}

// ---- win screen needle -----------------------------------------------------------------------

AnimationClip AnimationLibrary::needleSwing(const std::string& needle, std::vector<NeedleSector> sectors,
                                            float period) {
    AnimationClip c("Swing", period, true);
    // Without sectors the clip has no track and no events; front() below needs at least one.
    if (sectors.empty()) return c;
    std::sort(sectors.begin(), sectors.end(),
              [](const NeedleSector& a, const NeedleSector& b) { return a.fromDegrees < b.fromDegrees; });
    // Sorting is by lower edge only, so the first sector gives the low end, but the highest upper
    // edge may belong to any sector and has to be searched for.
    const float low = sectors.front().fromDegrees;
    float high = low;
    for (const NeedleSector& s : sectors)
        high = std::max(high, s.toDegrees);
    const Curve angle({{0, low}, {0.5f, high}, {1, low}});
    c.track(needle, Channel::Roll, angle);

    // Each swing starts in the lowest sector; after that a sector reports itself when the
    // needle comes in over one of its edges.
    c.event(0.0f, "EventGetNumberX", sectors.front().number);
    // Rising over a lower edge or falling over an upper edge enters a sector. With 1 at -60..-20,
    // 2 at -20..20 and 3 at 20..60, one period sends 1, 2, 3, 2, 1. Events are added sector by
    // sector, not in time order.
    for (const NeedleSector& s : sectors) {
        // A sector starting at the low end is not entered over that edge, as the needle turns
        // there; the same goes for the high end below.
        if (s.fromDegrees > low)
            for (const Curve::Crossing& x : angle.crossings(s.fromDegrees))
                if (x.rising) c.event(x.time, "EventGetNumberX", s.number);
        if (s.toDegrees < high)
            for (const Curve::Crossing& x : angle.crossings(s.toDegrees))
                if (!x.rising) c.event(x.time, "EventGetNumberX", s.number);
    }
    return c;
}

std::shared_ptr<const AnimationGraph> AnimationLibrary::needle(const std::string& needle,
                                                               std::vector<NeedleSector> sectors, float period) {
    auto g = std::make_shared<AnimationGraph>();
    // The only state, with no parameters or transitions, so the needle keeps swinging until its
    // controller is frozen or disabled.
    g->addState("Swing", needleSwing(needle, std::move(sectors), period));
    return g;
}

}  // namespace platform
