#pragma once
// Between the game's maths types and the collision library's. Private to the physics module.

#include <btBulletCollisionCommon.h>

#include "platform/core/Math.h"

namespace platform::detail {

inline btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 vec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion bt(Quat q) { return {q.x, q.y, q.z, q.w}; }

}  // namespace platform::detail
