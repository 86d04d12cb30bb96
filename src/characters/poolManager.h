#pragma once
// The object pool. The footprints are taken from it and handed back after 3 s. Its pools are
// filled on its first frame; a pool that runs dry makes extra copies, which it keeps once they
// are handed back, so it grows to what the match needs.

#include <vector>

#include "characters/poolInfo.h"
#include "characters/singleTon.h"

class poolManager : public singleTon<poolManager> {
public:
    static constexpr const char* kClassName = "poolManager";

    std::vector<poolInfo> listOfPool;  ///< the configured pools

    void onStart() override;

    void runPool();
    /// Makes info.amount hidden copies of the blueprint under the container.
    void fillPool(poolInfo& info);
    /// The pool of `type`, or nullptr.
    poolInfo* getPoolByType(PoolObjectType type);
    /// An idle copy (hidden: the caller shows it), or a new one when the pool is empty;
    /// nullptr when no pool of `type` is configured.
    platform::SceneObject* getPoolObject(PoolObjectType type);
    /// Hides `ob` and takes it back; a copy handed back twice is held once.
    void coolObject(platform::SceneObject* ob, PoolObjectType type);

private:
    platform::SceneObject* makeCopy(poolInfo& info);
};
