#include "characters/Footprints.h"

#include <algorithm>

#include "characters/Character.h"
#include "characters/ObjectPool.h"

const platform::OperationTable& Footprints::operationTable() {
    static const platform::OperationTable table = platform::OperationTable::of<Footprints>({
        {"FootStep", &Footprints::FootStep},
    });
    return table;
}

void Footprints::onDisable() {
    // A hidden model or a level reload would otherwise leave its last prints on the ground
    // for good, outside the pool.
    std::vector<PrintOut> out = std::move(out_);
    out_.clear();
    for (PrintOut& p : out)
        handBack(p.step.get(), p.firstQuaternion);
}

void Footprints::FootStep() {
    if (!characterManager || !characterManager->isShowStep) return;
    platform::SceneObject* step = ObjectPool::Instance(game())->getPoolObject(PooledKind::FootStep);
    if (!step) return;
    platform::Transform& t = step->transform();
    const platform::Quat firstQuaternion = t.rotation();
    const platform::Vec3 angles = t.eulerAngles();
    const float heading = characterRoot ? characterRoot->eulerAngles().y : 0.0f;
    t.setEulerAngles({angles.x, angles.y, -heading});
    if (posFootStep) t.setPosition(posFootStep->position());
    if (auto* effect = step->getComponentInChildren<platform::ParticleEffect>(true))
        effect->startColor = platform::Color::from(characterManager->colorVungNuoc);
    step->setActive(true);
    out_.push_back({step, firstQuaternion});
    startRoutine(WaitHide(step, firstQuaternion));
}

platform::Routine Footprints::WaitHide(platform::SceneObject* step, platform::Quat firstQuaternion) {
    const platform::Ref<platform::SceneObject> print(step);
    co_await platform::seconds(kPrintLifetime);
    std::erase_if(out_, [&](const PrintOut& p) { return p.step == print; });
    handBack(print.get(), firstQuaternion);
}

void Footprints::handBack(platform::SceneObject* step, platform::Quat firstQuaternion) {
    if (!step) return;
    step->transform().setRotation(firstQuaternion);
    // Only a live pool takes it back: one is never made while a level is being torn down.
    if (ObjectPool* pool = ObjectPool::Live(game()))
        pool->coolObject(step, PooledKind::FootStep);
    else
        step->setActive(false);
}
