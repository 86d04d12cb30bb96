/*
 * Keeps idle copies per kind and lends them out. Only idle copies are listed: take removes one and
 * giveBack adds it again, so a copy never given back is lost to the pool. An empty list leads to
 * makeCopy.
 */
#include "characters/ObjectPool.h"

#include <algorithm>

void ObjectPool::onStart() { fillAll(); }

void ObjectPool::fillAll() {
    for (PoolConfig& info : pools)
        fillPool(info);
}

void ObjectPool::fillPool(PoolConfig& info) {
    for (int i = 0; i < info.initialCount; ++i) {
        platform::SceneObject* copy = makeCopy(info);
        if (!copy) return;
        copy->setActive(false);
        info.idle.emplace_back(copy);
    }
}

PoolConfig* ObjectPool::poolOf(PooledKind type) {
    // With two pools of one kind, the first serves every request.
    for (PoolConfig& info : pools)
        if (info.kind == type) return &info;
    return nullptr;
}

platform::SceneObject* ObjectPool::take(PooledKind type) {
    PoolConfig* info = poolOf(type);
    if (!info) return nullptr;
    // Copies destroyed with their container (a scene load) are dropped on the way.
    while (!info->idle.empty()) {
        platform::SceneObject* ob = info->idle.back().get();
        info->idle.pop_back();
        if (ob) return ob;
    }
    // Not listed here; it joins the idle copies when given back.
    return makeCopy(*info);
}

void ObjectPool::giveBack(platform::SceneObject* ob, PooledKind type) {
    if (!ob) return;
    ob->setActive(false);
    PoolConfig* info = poolOf(type);
    if (!info) return;
    // A copy listed twice would be lent to two callers at once.
    const bool held = std::any_of(info->idle.begin(), info->idle.end(), [ob](const auto& r) { return r.get() == ob; });
    if (!held) info->idle.emplace_back(ob);
}

platform::SceneObject* ObjectPool::makeCopy(PoolConfig& info) {
    if (!info.blueprint || !info.blueprint->root) return nullptr;
    return &game().instantiate(*info.blueprint->root, info.container.get());
}
