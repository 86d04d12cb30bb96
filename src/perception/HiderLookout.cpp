/*
 * Turns what an AI hider sees into flight. A named routine, started on the first frame and ended
 * by setSearching(false), waits and then calls searchAndFlee, which refills visibleTargets and may
 * start a destination change. The same search can be run once by operation name, without touching
 * the routine.
 */
#include "perception/HiderLookout.h"

#include "characters/Character.h"
#include "perception/SightTest.h"
#include "platform/core/Instance.h"

HiderLookout* HiderLookout::instance(platform::Game& game) { return platform::instanceOf<HiderLookout>(game); }

const platform::OperationTable& HiderLookout::operationTable() {
    static const platform::OperationTable table = platform::OperationTable::of<HiderLookout>({
        {"setSearching", &HiderLookout::setSearching},
        {"FindVisibleTargets", &HiderLookout::searchAndFlee},
    });
    return table;
}

// ---- lifecycle -------------------------------------------------------------------------------

void HiderLookout::onCreate() { platform::setInstance(game(), this); }

void HiderLookout::onStart() { setSearching(true); }

// ---- operations ------------------------------------------------------------------------------

void HiderLookout::setSearching(bool on) {
    if (on) {
        // Switched on twice, it still searches five times a second, not ten.
        stopRoutine("FindTargetsWithDelay");
        startRoutine("FindTargetsWithDelay", searchLoop(kSearchPeriod));
        return;
    }
    // Only switching off empties the list; switching on keeps the old sightings until the first
    // search replaces them.
    visibleTargets.clear();
    stopRoutine("FindTargetsWithDelay");
}

platform::Routine HiderLookout::searchLoop(float delay) {
    for (;;) {
        // The wait comes first, so the first search runs one full delay after the start.
        co_await platform::seconds(delay);
        searchAndFlee();
    }
}

void HiderLookout::searchAndFlee() {
    Character* character = hider.get();
    if (!character || character->isPlayer) return;
    SightTest sight;
    sight.radius = viewRadius;
    sight.angle = viewAngle;
    sight.candidates = fleeFromMask;
    sight.obstacles = obstacleMask;
    sight.aimHeight = aimHeight;
    sight.find(transform(), visibleTargets);
    // The hider runs from the nearest seeker it sees, once a search: a second draw would pay
    // no heed to the first seeker.
    const platform::Transform* nearest = nullptr;
    const platform::Vec3 here = transform().position();
    // References that no longer resolve are passed over. The comparison is strict, so of two
    // targets equally far away the one listed first is kept.
    for (const auto& target : visibleTargets)
        if (target && (!nearest || platform::math::distance(target->position(), here) <
                                       platform::math::distance(nearest->position(), here)))
            nearest = target.get();
    // fleeFrom is asked only when something was seen, and its answer decides whether the routine
    // starts.
    if (nearest && character->fleeFrom(nearest->position())) startRoutine(character->chooseDestination(0));
}
