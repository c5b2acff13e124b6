#pragma once

// The blend of an Animation component's states into its bound curves: the layer weights of
// a sorted set of states, the weighted sum written into one bound curve, and the additive
// states applied on top. The component's sampling walks the curves and calls these.

#include <cstddef>
#include <cstdint>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/CurveBinding.h"
#include "Runtime/Core/Memory/dynamic_array.h"

namespace animation_blending
{
// A state takes part in sampling: it has a clip, is enabled, weighs more than the epsilon
// and is not waiting to be freed.
inline bool TakesPart(const AnimationState& state)
{
    return state.GetClip() != nullptr && state.GetEnabled() &&
           state.GetWeight() > Animation::kWeightEpsilon && !state.IsDeleteOnNextUpdate();
}

inline uint32_t Kind(const BoundCurve& bound)
{
    return bound.targetType & kBindKindMask;
}

// The state's lookup holds a curve for bound curve index.
inline bool HasCurve(const AnimationState& state, int32_t index)
{
    const AnimationState::CurveLookup* lookup = state.GetCurveLookup();
    return lookup != nullptr && (*lookup)[index] != nullptr;
}

Transform& TargetTransform(const BoundCurve& bound);
// Normalised; a quaternion shorter than 1e-5 becomes the identity.
Quaternionf NormalizeOrIdentity(const Quaternionf& q);

// Scratch floats on the stack up to the byte budget, beyond it from the heap; zeroed.
class ScratchFloats
{
public:
    static constexpr size_t kStackBytes = 1984;
    explicit ScratchFloats(size_t count);
    float& operator[](size_t i) { return m_Data[i]; }

private:
    float m_Stack[kStackBytes / sizeof(float)];
    dynamic_array<float> m_Heap{kMemTempAlloc};
    float* m_Data = nullptr;
};

// Tells each object whose fields were written directly once per run of its curves.
class FieldWriteNotifier
{
public:
    void Wrote(const BoundCurve& bound);
    void Flush();

private:
    Object* m_Object = nullptr;
};

// Final weights of a sorted set of states; weights[i] is the state's weight, or 0 when it
// takes no part. Higher layers take their share first, the result is normalised.
void ComputeLayerWeights(AnimationState* const* states, int32_t count, const float* weights, float* out);

// Blends the given states (sorted) into one bound curve; curveIndex selects the lookup entry
// and weights are the final ones. With requireContribution a curve no state contributes to
// keeps its value.
void BlendInto(const BoundCurve& bound, int32_t curveIndex, AnimationState* const* states, int32_t count,
               const float* weights, bool requireContribution, FieldWriteNotifier& notifier);

// Adds the additive states' change from their first key onto the transform curve's blended
// value; other curves are left alone.
void BlendAdditive(const BoundCurve& bound, int32_t curveIndex,
                   const dynamic_array<AnimationState*>& additive);
} // namespace animation_blending
