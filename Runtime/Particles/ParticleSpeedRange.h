#pragma once

// The by-speed modules' map from a particle's speed (persistent plus animated velocity) to
// curve time: range.x to 0, range.y to 1, clamped to [0, 1]. The stored range always spans
// at least 0.001, so the scale is finite.

#include <cstdint>

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Particles/ParticleArrays.h"
#include "Runtime/Particles/SolveCubic.h"

struct SpeedRemap
{
    float scale;
    float offset;

    float Apply(const ParticleArrays& store, uint32_t i) const
    {
        const float speed = Magnitude(store.velocities[i] + store.animatedVelocities[i]);
        const float t = speed * scale + offset;
        return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    }
};

inline SpeedRemap MakeSpeedRemap(const Vector2f& range)
{
    const auto [scale, offset] = MakeRangeRemap(range.x, range.y);
    return {scale, offset};
}
