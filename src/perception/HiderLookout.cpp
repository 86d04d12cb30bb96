#include "perception/HiderLookout.h"

#include "characters/Character.h"
#include "perception/SightTest.h"
#include "platform/core/Instance.h"

HiderLookout* HiderLookout::instance(platform::Game& game) {
    return platform::instanceOf<HiderLookout>(game);
}

const platform::OperationTable& HiderLookout::operationTable() {
    static const platform::OperationTable table = platform::OperationTable::of<HiderLookout>({
        {"ControlView", &HiderLookout::ControlView},
        {"FindVisibleTargets", &HiderLookout::FindVisibleTargets},
    });
    return table;
}

// ---- lifecycle -------------------------------------------------------------------------------

void HiderLookout::onCreate() {
    platform::setInstance(game(), this);
    viewMesh = std::make_shared<platform::Mesh>("View Mesh");
    if (viewMeshFilter) viewMeshFilter->mesh = viewMesh;
}

void HiderLookout::onStart() { ControlView(true); }

// ---- operations ------------------------------------------------------------------------------

void HiderLookout::ControlView(bool on) {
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

platform::Routine HiderLookout::FindTargetsWithDelay(float delay) {
    for (;;) {
        co_await platform::seconds(delay);
        FindVisibleTargets();
    }
}

void HiderLookout::FindVisibleTargets() {
    Character* character = charater.get();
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
