#pragma once

// Shared pieces of the kinetra tests: a counted animation-label allocator and float
// comparisons by units in the last place.

#include <cmath>
#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "Runtime/Animation/BlobTypes.h"
#include "Runtime/Animation/ChainedAllocator.h"
#include "Runtime/Animation/Testing/LabelAllocationCounter.h"

struct CountedAllocator
{
    LabelAllocationCounter counter{kMemAnimation};
    zarvik::memory::ZarvikAllocator allocator{kMemAnimation};
};

// The distance of two finite floats in representable steps.
inline int64_t UlpDistance(float a, float b)
{
    int32_t ia, ib;
    std::memcpy(&ia, &a, 4);
    std::memcpy(&ib, &b, 4);
    const int64_t oa = ia < 0 ? int64_t(INT32_MIN) - ia : ia;
    const int64_t ob = ib < 0 ? int64_t(INT32_MIN) - ib : ib;
    return oa > ob ? oa - ob : ob - oa;
}

inline bool Near4(const math::float4& a, const math::float4& b, float tolerance)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.z - b.z) <= tolerance && std::fabs(a.w - b.w) <= tolerance;
}

// Equal as rotations: q and -q are one.
inline bool SameRotation(const math::float4& a, const math::float4& b, float tolerance)
{
    return Near4(a, b, tolerance) || Near4(a, math::float4{-b.x, -b.y, -b.z, -b.w}, tolerance);
}

inline bool NearXform(const math::xform& a, const math::xform& b, float tolerance)
{
    return Near4(a.t, b.t, tolerance) && Near4(a.q, b.q, tolerance) && Near4(a.s, b.s, tolerance);
}

inline math::float4 Conjugate(const math::float4& q)
{
    return {-q.x, -q.y, -q.z, q.w};
}

// The rotation by angle about the unit axis (x, y, z).
inline math::float4 AxisRotation(float x, float y, float z, float angle)
{
    const float s = std::sin(angle / 2);
    return {x * s, y * s, z * s, std::cos(angle / 2)};
}

inline bool SameBytes(const math::float4& a, const math::float4& b)
{
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

// Runs create with the allocator failing at its first, second, ... allocation: each failure
// must answer null with nothing left live, and the first success is destroyed cleanly.
template <class Create, class Destroy>
void ExpectCleanFailures(CountedAllocator& memory, Create create, Destroy destroy)
{
    const int32_t live = memory.counter.GetLive();
    for (int32_t n = 0; n < 1000; ++n)
    {
        memory.counter.FailAllocationAfter(n);
        auto* record = create();
        memory.counter.FailAllocationAfter(-1);
        if (record != nullptr)
        {
            destroy(record);
            EXPECT_EQ(memory.counter.GetLive(), live);
            return;
        }
        EXPECT_EQ(memory.counter.GetLive(), live) << "failing allocation " << n;
    }
    ADD_FAILURE() << "never succeeded";
}
