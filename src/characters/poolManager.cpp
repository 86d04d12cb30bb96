/*
 * Keeps idle copies of blueprints in one list per configured pool and lends them out. onStart
 * fills the lists, getPoolObject takes a copy out, and coolObject hides it and puts it back. A
 * lent copy is in no list, so the caller must hand it back with the type it was taken under.
 */
#include "characters/poolManager.h"

#include <algorithm>

void poolManager::onStart() { runPool(); }

void poolManager::runPool() {
    for (poolInfo& info : listOfPool)
        fillPool(info);
}

void poolManager::fillPool(poolInfo& info) {
    for (int i = 0; i < info.amount; ++i) {
        platform::SceneObject* copy = makeCopy(info);
        if (!copy) return;
        copy->setActive(false);
        info.pool.emplace_back(copy);
    }
}

poolInfo* poolManager::getPoolByType(PoolObjectType type) {
    for (poolInfo& info : listOfPool)
        if (info.type == type) return &info;
    return nullptr;
}

platform::SceneObject* poolManager::getPoolObject(PoolObjectType type) {
    poolInfo* info = getPoolByType(type);
    if (!info) return nullptr;
    // Copies destroyed with their container (a scene load) are dropped on the way.
    while (!info->pool.empty()) {
        platform::SceneObject* ob = info->pool.back().get();
        info->pool.pop_back();
        if (ob) return ob;
    }
    return makeCopy(*info);
}

void poolManager::coolObject(platform::SceneObject* ob, PoolObjectType type) {
    if (!ob) return;
    ob->setActive(false);
    poolInfo* info = getPoolByType(type);
    if (!info) return;
    // Held twice, one object could be lent to two callers at once, so the pool is searched first.
    const bool held = std::any_of(info->pool.begin(), info->pool.end(), [ob](const auto& r) { return r.get() == ob; });
    if (!held) info->pool.emplace_back(ob);
}

platform::SceneObject* poolManager::makeCopy(poolInfo& info) {
    if (!info.blueprint || !info.blueprint->root) return nullptr;
    return &game().instantiate(*info.blueprint->root, info.contaier.get());
}
