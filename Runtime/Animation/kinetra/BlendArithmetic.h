#pragma once

// The per-element arithmetic that value arrays and human poses blend with: quaternions
// summed in the accumulator's hemisphere, rotations shortened towards the identity, and
// scales multiplied as signed powers.

#include <cmath>

#include "Runtime/Animation/kinetra/KinetraMath.h"

namespace math
{
// value × sign(factor) × |factor|^weight per component: the value keeps its own sign.
inline float4 MulSignedPower(const float4& value, const float4& factor, float weight)
{
    auto one = [weight](float v, float f) { return v * std::copysign(std::pow(std::fabs(f), weight), f); };
    return {one(value.x, factor.x), one(value.y, factor.y), one(value.z, factor.z), one(value.w, factor.w)};
}

// accumulator ± weight × q, turned to the accumulator's hemisphere.
inline vec4 AddQuat(vec4 accumulator, vec4 q, float weight)
{
    const vec4 scaled = _mm_mul_ps(Splat(weight), q);
    return _mm_cvtss_f32(Dot4(accumulator, q)) < 0.0f ? _mm_sub_ps(accumulator, scaled)
                                                      : _mm_add_ps(accumulator, scaled);
}

// The rotation q scaled toward the identity: normalise(w x, w y, w z, q.w).
inline vec4 WeightQuat(vec4 q, float weight)
{
    return normalise(SelectW(_mm_mul_ps(Splat(weight), q), q));
}

// |base|^(1 - weight) × |value|^weight with the sign of the nearer side.
inline float LayerScaleOverride(float base, float value, float weight)
{
    const float magnitude = std::pow(std::fabs(base), 1.0f - weight) * std::pow(std::fabs(value), weight);
    return std::copysign(magnitude, weight > 0.5f ? value : base);
}
} // namespace math
