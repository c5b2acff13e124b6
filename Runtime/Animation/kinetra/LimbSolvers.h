#pragma once

// Skeleton-level solvers under the humanoid IK and the twist distribution: a two-bone limb
// bent and aimed at a goal, the limb's soft stretch near full reach, and the least rotation
// that aims a node's twist axis like a reference rotation's. Node indices of one skeleton;
// the caller keeps the globals of the top node's ancestors current and recomputes the
// limb's globals afterwards.

#include <cstdint>

#include "Runtime/Animation/kinetra/KinetraMath.h"
#include "Runtime/Animation/kinetra/Skeleton.h"

namespace math
{
// The shortest-arc rotation from u to v (x, y, z used), unnormalised. Opposite vectors turn
// by half a turn about an axis perpendicular to u; a zero vector gives a zero quaternion.
vec4 ShortestArc(vec4 u, vec4 v);
// sqrt(x), exactly 0 for 0.
vec4 Sqrt0(vec4 x);
} // namespace math

// Bends the middle joint so that the end lies at the goal's distance from the top, aims the
// top so that the end points at the goal, and blends both with their previous rotations by
// weight. A straight limb bends about the middle joint's frame z axis (it has none to aim
// by its segments); without axes there it is only aimed.
void TwoBoneIK(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, const math::float4& goal,
               float weight, SkeletonPose& localPose, SkeletonPose& globalPose);
// Lengthens both segments by up to k (all lanes equal) when the target lies beyond 1 - k of
// the limb's reach.
void SoftStretch(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end,
                 const math::float4& target, const math::float4& k, SkeletonPose& localPose,
                 SkeletonPose& globalPose);
// Replaces rotation (normalised) so that node's twist axis points as under reference, by
// the least extra rotation; a node without axes leaves it untouched.
void AlignTwistAxis(const Skeleton& skeleton, const math::float4& reference, math::float4& rotation,
                    int32_t node);
