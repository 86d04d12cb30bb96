#include "player/EdgeArrowPool.h"

#include "platform/core/Instance.h"
#include "player/EdgeArrow.h"

EdgeArrowPool* EdgeArrowPool::current(platform::Game& game) { return platform::instanceOf<EdgeArrowPool>(game); }

void EdgeArrowPool::onCreate() { platform::setInstance(game(), this); }

void EdgeArrowPool::onStart() {
    for (int i = 0; i < pooledAmount; ++i)
        makeCopy();
}

EdgeArrow* EdgeArrowPool::GetPooledObject() {
    for (const auto& arrow : pooledObjects)
        if (arrow && !arrow->object().activeSelf()) return arrow.get();
    return willGrow ? makeCopy() : nullptr;
}

EdgeArrow* EdgeArrowPool::makeCopy() {
    if (!pooledObject || !pooledObject->root) return nullptr;
    platform::SceneObject& copy = game().instantiate(*pooledObject->root, &object());
    EdgeArrow* arrow = copy.getComponent<EdgeArrow>();
    if (!arrow) {
        game().log().warn("ArrowObjectPool: the arrow template carries no Indicator");
        copy.destroy();
        return nullptr;
    }
    copy.setActive(false);
    pooledObjects.emplace_back(arrow);
    return arrow;
}
