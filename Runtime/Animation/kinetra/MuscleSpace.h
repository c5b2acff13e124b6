#pragma once

// From muscle space to a skeleton: muscle values of bones the avatar lacks are folded into
// the bones it has, muscle values become local bone rotations through the bones' axes, and a
// whole human pose becomes a local pose of the human skeleton whose body frame (centre of
// mass, body orientation; BodyFrame.h) equals the pose's root.

#include <cstdint>

#include "Runtime/Animation/kinetra/AnimatorRecords.h"
#include "Runtime/Animation/kinetra/Human.h"

void HumanFoldMissingMuscles(const Human& human, HumanPose& pose);
// The local rotation of bone (1-23) from its muscles; nothing for a missing bone.
void HumanMusclesToBone(const Human& human, const HumanPose& pose, SkeletonPose& localPose, int32_t bone);
// Bones 1 to 23, then the fingers of each hand the human has.
void HumanPoseToLocalRotations(const Human& human, const HumanPose& pose, SkeletonPose& localPose);
void HandPoseToLocalRotations(const Hand& hand, const Skeleton& skeleton, const HandPose& handPose,
                              SkeletonPose& localPose);

// Writes the work pose (the pose's root and goals in avatar space, muscles folded) and the
// local pose of the human skeleton; the global pose is scratch. muscles, when not null,
// supplies the goals and the muscles while the hips are placed from pose's muscles.
void HumanPoseToSkeletonPose(const Human& human, const HumanPose& pose, const HumanPose* muscles,
                             const math::xform& avatarX, HumanPose& workPose, SkeletonPose& localPose,
                             SkeletonPose& globalPose);
