/*
 * Keeps hidden arrow copies and lends them out, using the copy's own active flag as the only
 * record of whether it is free. onStart fills the pool through makeCopy, and GetPooledObject falls
 * back on the same method when its scan finds nothing hidden.
 */
#include "player/ArrowObjectPool.h"

#include "platform/core/Instance.h"
#include "player/Indicator.h"

ArrowObjectPool* ArrowObjectPool::current(platform::Game& game) { return platform::instanceOf<ArrowObjectPool>(game); }

void ArrowObjectPool::onCreate() { platform::setInstance(game(), this); }

void ArrowObjectPool::onStart() {
    for (int i = 0; i < pooledAmount; ++i)
        makeCopy();
}

Indicator* ArrowObjectPool::GetPooledObject() {
    // Nothing is marked as lent here: until the caller activates the arrow, the next request
    // returns the same one.
    for (const auto& arrow : pooledObjects)
        if (arrow && !arrow->object().activeSelf()) return arrow.get();
    return willGrow ? makeCopy() : nullptr;
}

Indicator* ArrowObjectPool::makeCopy() {
    if (!pooledObject || !pooledObject->root) return nullptr;
    platform::SceneObject& copy = game().instantiate(*pooledObject->root, &object());
    Indicator* arrow = copy.getComponent<Indicator>();
    if (!arrow) {
        game().log().warn("ArrowObjectPool: the arrow template carries no Indicator");
        copy.destroy();
        return nullptr;
    }
    copy.setActive(false);
    pooledObjects.emplace_back(arrow);
    return arrow;
}
