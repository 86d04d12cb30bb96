#pragma once
// The object pool. The footprints are taken from it and handed back after 3 s. Its pools are
// filled on its first frame; a pool that runs dry makes extra copies, which it keeps once they
// are handed back, so it grows to what the match needs.

#include <vector>

#include "characters/PoolConfig.h"
#include "characters/SingleInstance.h"

class ObjectPool : public SingleInstance<ObjectPool> {
public:
    static constexpr const char* kClassName = "ObjectPool";

    std::vector<PoolConfig> pools;  ///< the configured pools

    void onStart() override;

    void fillAll();
    /// Makes info.amount hidden copies of the blueprint under the container.
    void fillPool(PoolConfig& info);
    /// The pool of `type`, or nullptr.
    PoolConfig* poolOf(PooledKind type);
    /// An idle copy (hidden: the caller shows it), or a new one when the pool is empty;
    /// nullptr when no pool of `type` is configured.
    platform::SceneObject* take(PooledKind type);
    /// Hides `ob` and takes it back; a copy handed back twice is held once.
    void giveBack(platform::SceneObject* ob, PooledKind type);

private:
    platform::SceneObject* makeCopy(PoolConfig& info);
};
