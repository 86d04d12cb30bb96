/*
 * Lends out edge arrows from a list of copies made under the pool's own object. onStart makes the
 * first ones, and lend reuses the first inactive copy or, if canGrow allows, adds another through
 * makeCopy.
 */
#include "player/EdgeArrowPool.h"

#include "platform/core/Instance.h"
#include "player/EdgeArrow.h"

EdgeArrowPool* EdgeArrowPool::current(platform::Game& game) { return platform::instanceOf<EdgeArrowPool>(game); }

void EdgeArrowPool::onCreate() { platform::setInstance(game(), this); }

void EdgeArrowPool::onStart() {
    for (int i = 0; i < initialCount; ++i)
        makeCopy();
}

EdgeArrow* EdgeArrowPool::lend() {
    // The active flag alone tells free from used, so the borrower must show the arrow to keep it
    // and hide it to give it back.
    for (const auto& arrow : arrows)
        if (arrow && !arrow->object().activeSelf()) return arrow.get();
    return canGrow ? makeCopy() : nullptr;
}

EdgeArrow* EdgeArrowPool::makeCopy() {
    if (!arrowTemplate || !arrowTemplate->root) return nullptr;
    platform::SceneObject& copy = game().instantiate(*arrowTemplate->root, &object());
    EdgeArrow* arrow = copy.getComponent<EdgeArrow>();
    if (!arrow) {
        game().log().warn("ArrowObjectPool: the arrow template carries no Indicator");
        copy.destroy();
        return nullptr;
    }
    // Starts inactive so that lend can find it.
    copy.setActive(false);
    arrows.emplace_back(arrow);
    return arrow;
}
