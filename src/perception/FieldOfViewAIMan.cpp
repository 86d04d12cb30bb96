/*
 * Searches periodically for targets in view of a character the player does not drive, and starts
 * that character's reaction. ControlView starts or stops the routine FindTargetsWithDelay, which
 * calls FindVisibleTargets after each wait. The search passes its settings to a SightTest along
 * with visibleTargets; switching off empties that list and the view mesh.
 */
#include "perception/FieldOfViewAIMan.h"

#include "characters/CharaterManager2.h"
#include "perception/SightTest.h"
#include "platform/core/Instance.h"

FieldOfViewAIMan* FieldOfViewAIMan::instance(platform::Game& game) {
    return platform::instanceOf<FieldOfViewAIMan>(game);
}

const platform::OperationTable& FieldOfViewAIMan::operationTable() {
    static const platform::OperationTable table = platform::OperationTable::of<FieldOfViewAIMan>({
        {"ControlView", &FieldOfViewAIMan::ControlView},
        {"FindVisibleTargets", &FieldOfViewAIMan::FindVisibleTargets},
    });
    return table;
}

// ---- lifecycle -------------------------------------------------------------------------------

void FieldOfViewAIMan::onCreate() {
    platform::setInstance(game(), this);
    viewMesh = std::make_shared<platform::Mesh>("View Mesh");
    // The filter shares this mesh, so clearing viewMesh in ControlView also empties what the
    // filter holds.
    if (viewMeshFilter) viewMeshFilter->mesh = viewMesh;
}

void FieldOfViewAIMan::onStart() { ControlView(true); }

// ---- operations ------------------------------------------------------------------------------

void FieldOfViewAIMan::ControlView(bool on) {
    if (on) {
        // Switched on twice, it still searches five times a second, not ten.
        stopRoutine("FindTargetsWithDelay");
        startRoutine("FindTargetsWithDelay", FindTargetsWithDelay(kSearchPeriod));
        return;
    }
    if (viewMesh) viewMesh->clear();
    visibleTargets.clear();
    stopRoutine("FindTargetsWithDelay");
}

platform::Routine FieldOfViewAIMan::FindTargetsWithDelay(float delay) {
    for (;;) {
        // The wait comes first, so the first search happens one period after switching on.
        co_await platform::seconds(delay);
        FindVisibleTargets();
    }
}

void FieldOfViewAIMan::FindVisibleTargets() {
    CharaterManager2* character = charater.get();
    // Tested on each search, so a character that becomes the player's stops searching while the
    // routine runs on; visibleTargets is then left as it was.
    if (!character || character->isPlayer) return;
    SightTest sight;
    sight.radius = viewRadius;
    sight.angle = viewAngle;
    sight.candidates = targetMask;
    sight.obstacles = obstacleMask;
    sight.aimHeight = offset;
    sight.Find(transform(), visibleTargets);
    for (std::size_t i = 0; i < visibleTargets.size(); ++i)
        startRoutine(character->SelectTarget(0));
}
