#pragma once

// The answer of the mesh-level point and ray queries; scripts see the same 36 bytes.

#include <cstdint>
#include <limits>

#include "Runtime/Core/Math/Vector3.h"

struct NavMeshHit
{
    Vector3f position;
    Vector3f normal;
    float distance;
    // 1 << the area of the polygon the answer lies on; 0 for none.
    uint32_t mask;
    // A 32-bit boolean.
    int32_t hit;

    // Position and distance +infinity, zero normal and mask, no hit.
    void SetInvalid()
    {
        constexpr float kInfinity = std::numeric_limits<float>::infinity();
        position = Vector3f(kInfinity, kInfinity, kInfinity);
        normal = Vector3f(0.0f, 0.0f, 0.0f);
        distance = kInfinity;
        mask = 0;
        hit = 0;
    }
};
static_assert(sizeof(NavMeshHit) == 36);
