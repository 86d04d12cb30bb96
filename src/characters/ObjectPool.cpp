#include "characters/ObjectPool.h"

#include <algorithm>

void ObjectPool::onStart() { runPool(); }

void ObjectPool::runPool() {
    for (PoolConfig& info : listOfPool)
        fillPool(info);
}

void ObjectPool::fillPool(PoolConfig& info) {
    for (int i = 0; i < info.amount; ++i) {
        platform::SceneObject* copy = makeCopy(info);
        if (!copy) return;
        copy->setActive(false);
        info.pool.emplace_back(copy);
    }
}

PoolConfig* ObjectPool::getPoolByType(PooledKind type) {
    for (PoolConfig& info : listOfPool)
        if (info.type == type) return &info;
    return nullptr;
}

platform::SceneObject* ObjectPool::getPoolObject(PooledKind type) {
    PoolConfig* info = getPoolByType(type);
    if (!info) return nullptr;
    // Copies destroyed with their container (a scene load) are dropped on the way.
    while (!info->pool.empty()) {
        platform::SceneObject* ob = info->pool.back().get();
        info->pool.pop_back();
        if (ob) return ob;
    }
    return makeCopy(*info);
}

void ObjectPool::coolObject(platform::SceneObject* ob, PooledKind type) {
    if (!ob) return;
    ob->setActive(false);
    PoolConfig* info = getPoolByType(type);
    if (!info) return;
    const bool held = std::any_of(info->pool.begin(), info->pool.end(), [ob](const auto& r) { return r.get() == ob; });
    if (!held) info->pool.emplace_back(ob);
}

platform::SceneObject* ObjectPool::makeCopy(PoolConfig& info) {
    if (!info.blueprint || !info.blueprint->root) return nullptr;
    return &game().instantiate(*info.blueprint->root, info.contaier.get());
}
