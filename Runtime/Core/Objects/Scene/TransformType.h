#pragma once

// The classification of a scale, or of the accumulated scale of a world matrix.

#include <cstdint>

#include "Runtime/Core/Math/Vector3.h"

enum TransformType : uint8_t
{
    kNoScaleTransform = 0,
    // Equal positive scale on the three axes, not 1.
    kUniformScaleTransform = 1,
    // Unequal scale, or any uniform negative scale.
    kNonUniformScaleTransform = 2,
    // An odd number of negative factors: the scale mirrors.
    kOddNegativeScaleTransform = 4,
};

// The kind of one scale (tolerance 1e-4, strict comparisons).
uint8_t ComputeScaleKind(const Vector3f& scale);

// Combines the types of a chain of levels: uniform and non-uniform are or-ed, mirroring is
// present when an odd number of levels mirror, and uniform is dropped when non-uniform is
// present. Feed the levels one at a time, then take Get.
class TransformTypeAccumulator
{
public:
    void Add(uint8_t levelType)
    {
        m_Scale |= levelType & (kUniformScaleTransform | kNonUniformScaleTransform);
        m_Mirror ^= levelType & kOddNegativeScaleTransform;
    }
    uint8_t Get() const
    {
        uint8_t type = m_Scale | m_Mirror;
        if ((type & kNonUniformScaleTransform) != 0)
            type &= ~kUniformScaleTransform;
        return type;
    }

private:
    uint8_t m_Scale = 0;
    uint8_t m_Mirror = 0;
};
