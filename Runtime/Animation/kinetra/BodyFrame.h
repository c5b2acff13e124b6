#pragma once

// The body frame of a humanoid's global pose: the mass centre of each bone's segment, the
// centre of mass of the present bones, and the body orientation (from hips and shoulders)
// relative to the human's default frame m_RootX.q. Callers ask only for present bones.

#include <cstdint>

#include "Runtime/Animation/kinetra/Human.h"

math::float4 HumanSegmentCenter(const Human& human, const SkeletonPose& globalPose, int32_t bone);
// The zero vector when the present bones' masses sum to 0.
math::float4 HumanCenterOfMass(const Human& human, const SkeletonPose& globalPose);
math::float4 HumanBodyOrientation(const Human& human, const SkeletonPose& globalPose);
