#pragma once

// A node's local rotation as three limit-normalised axis values (the muscle values of a
// humanoid) and back, through the node's Axes (Skeleton.h); and the set-up of those Axes
// from a bone's constant description and the avatar's default pose.
//
// Axis values are a float4 whose x, y, z are the twist, y and z values; w is 0 on output
// and ignored on input. A node without axes converts between its rotation and the half-angle
// tangents (x/w, y/w, z/w).

#include <cstdint>

#include "Runtime/Animation/BlobTypes.h"
#include "Runtime/Animation/kinetra/KinetraMath.h"

struct Axes;
struct AxesDefault;
struct Skeleton;
struct SkeletonPose;

// The node's Axes; null for node -1 and for a node without axes.
const Axes* NodeAxes(const Skeleton& skeleton, int32_t node);

// Writes the axis values of node's rotation in the local pose.
void ToAxes(math::float4& axes, const Skeleton& skeleton, const SkeletonPose& local, int32_t node);
// Writes the rotation of node's xform in the local pose; its translation and scale stay.
void FromAxes(const Skeleton& skeleton, SkeletonPose& local, const math::float4& axes, int32_t node);

// Fills node's Axes from the description and the global default pose: the twist axis points
// to the reference node (-1 for none) or along the description's fallback axis, the length
// is |lengthFactor| × the distance to the reference (|lengthFactor| without one), and
// left = 0 mirrors the description for the right side of a shared table (x and z signs and
// the pre-rotation inverted). A node without axes is left alone.
void SetupAxes(Skeleton& skeleton, const SkeletonPose& globalPose, const AxesDefault& description,
               int32_t node, int32_t reference, int32_t left, float lengthFactor);

namespace math
{
// tan(h) as h (1 + C1 h²) / (1 + C2 h² + C3 h⁴) in every lane, for h already clamped to
// about ±π/2; close to tanf near 0 and finite at the clamp.
vec4 RationalTan(vec4 h);
// The unit quaternion of the rotation whose matrix has the columns x, y, z (trace-based,
// with the largest-diagonal fallbacks).
vec4 FrameToQuat(const float4& x, const float4& y, const float4& z);
} // namespace math
