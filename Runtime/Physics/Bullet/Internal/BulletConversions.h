#pragma once

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>

#include "Runtime/Physics/PhysKit.h"

namespace PhysKit
{
inline btVector3 ToBullet(const Vector3f& v)
{
    return btVector3(v.x, v.y, v.z);
}

inline Vector3f FromBullet(const btVector3& v)
{
    return Vector3f(v.x(), v.y(), v.z());
}

// Shape groups: the collision matrix and the broadphase filter hold one bit per group.
constexpr int32_t kGroupCount = 32;
} // namespace PhysKit
