#pragma once

// The humanoid IK pass: look-at (target clamp into a cone about the gaze, then spine, chest,
// neck, head and eyes turned towards it, each by its weight) and the four limb goals
// (position by soft stretch and two-bone IK, then rotation with the end's twist moved into
// the middle bone). Runs on the local pose made by HumanPoseToSkeletonPose from the work
// pose, whose goals and look-at are in the skeleton's global space; the global pose must be
// current on entry and is current afterwards only along the chains last touched.
//
// Goal rotations are axes-frame rotations: the bone's rotation composed with its m_PostQ.

#include <cstdint>

#include "Runtime/Animation/kinetra/AnimatorRecords.h"
#include "Runtime/Animation/kinetra/Human.h"

void HumanIKPass(const Human& human, const HumanPose& workPose, SkeletonPose& localPose,
                 SkeletonPose& globalPose, SkeletonPose& scratchPose);

// The look-at target pulled into the cone of (1 - clampWeight) × 180 degrees about the
// head's gaze (the look-at pass's first phase).
math::float4 HumanLookAtClamp(const Human& human, const SkeletonPose& globalPose, const math::float4& target,
                              float clampWeight);
// The rotation that turns the bone so that the gaze from eye along -rotate(axes, axis)
// passes through target, its vector part shortened by weight.z.
math::float4 LookAtRotation(const math::xform& bone, const math::float4& eye, const math::float4& axes,
                            const math::float4& axis, const math::float4& target, const math::float4& weight);
// normalise(q ⊗ m_PostQ) and back; a node without axes counts as m_PostQ identity.
math::float4 ToAxesFrame(const Human& human, int32_t node, const math::float4& rotation);
math::float4 FromAxesFrame(const Human& human, int32_t node, const math::float4& rotation);
// Makes rotation the global rotation of goal's end bone and moves its twist into the
// middle bone.
void HumanSetGoalRotation(const Human& human, const math::float4& rotation, int32_t goal,
                          SkeletonPose& localPose, SkeletonPose& globalPose, SkeletonPose& scratchPose);
