/*
 * Lays a pooled print at each footfall and starts a timer that returns it. Each print out is also
 * listed in printsOut_, so whichever comes first, the timer or the disabling of the component,
 * hands it back. Both ways end in handBack, which restores the rotation the print had when taken.
 */
#include "characters/Footprints.h"

#include <algorithm>

#include "characters/Character.h"
#include "characters/ObjectPool.h"

const platform::OperationTable& Footprints::operationTable() {
    static const platform::OperationTable table = platform::OperationTable::of<Footprints>({
        {"FootStep", &Footprints::onFootfall},
    });
    return table;
}

void Footprints::onDisable() {
    // A hidden model or a level reload would otherwise leave its last prints on the ground
    // for good, outside the pool.
    std::vector<PrintOut> out = std::move(printsOut_);
    // A moved-from vector has unspecified contents, so it is emptied explicitly.
    printsOut_.clear();
    for (PrintOut& p : out)
        handBack(p.print.get(), p.firstQuaternion);
}

void Footprints::onFootfall() {
    if (!character || !character->leavesFootprints) return;
    platform::SceneObject* step = ObjectPool::instance(game())->take(PooledKind::Footprint);
    if (!step) return;
    platform::Transform& t = step->transform();
    // Read before the turn below, so the next use starts from the same angles.
    const platform::Quat firstQuaternion = t.rotation();
    const platform::Vec3 angles = t.eulerAngles();
    const float heading = characterRoot ? characterRoot->eulerAngles().y : 0.0f;
    // The heading goes into z, negated: a heading of 90 gives z = -90.
    t.setEulerAngles({angles.x, angles.y, -heading});
    if (printPoint) t.setPosition(printPoint->position());
    if (auto* effect = step->getComponentInChildren<platform::ParticleEffect>(true))
        effect->startColor = platform::Color::from(character->footprintColor);
    step->setActive(true);
    printsOut_.push_back({step, firstQuaternion});
    startRoutine(retirePrintLater(step, firstQuaternion));
}

platform::Routine Footprints::retirePrintLater(platform::SceneObject* step, platform::Quat firstQuaternion) {
    // The print may be destroyed during the wait; the Ref then yields null, which handBack
    // ignores.
    const platform::Ref<platform::SceneObject> print(step);
    co_await platform::seconds(kPrintLifetime);
    // Unlisted before the return, so a later onDisable cannot hand back a print already in use
    // again.
    std::erase_if(printsOut_, [&](const PrintOut& p) { return p.print == print; });
    handBack(print.get(), firstQuaternion);
}

void Footprints::handBack(platform::SceneObject* step, platform::Quat firstQuaternion) {
    if (!step) return;
    step->transform().setRotation(firstQuaternion);
    // Only a live pool takes it back: one is never made while a level is being torn down.
    if (ObjectPool* pool = ObjectPool::liveOrNull(game()))
        pool->giveBack(step, PooledKind::Footprint);
    else
        step->setActive(false);
}
