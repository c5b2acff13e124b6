#pragma once

// Twist moved along a humanoid's limb chains without changing the rotation of the lower bone
// relative to the upper bone's parent. Bones are human bones; a is b's ancestor. Only
// rotations change; the scratch pose's rotations of a's parent and of a down to b are
// overwritten.

#include <cstdint>

#include "Runtime/Animation/kinetra/Human.h"

// a keeps factor.x × its twist and passes the rest to b.
void HumanTwistToChild(const Human& human, SkeletonPose& localPose, SkeletonPose& scratchPose, int32_t a,
                       int32_t b, const math::float4& factor);
// a takes b's twist by a turn about a's own twist axis.
void HumanTwistToParent(const Human& human, SkeletonPose& localPose, SkeletonPose& scratchPose, int32_t a,
                        int32_t b);
// Forearms to hands, upper arms to forearms, lower legs to feet, upper legs to lower legs,
// with the human's twist settings.
void HumanTwistSolve(const Human& human, SkeletonPose& localPose, SkeletonPose& scratchPose);
