#pragma once

// The second phase of a humanoid's frame: the blended human pose becomes the avatar's human
// skeleton pose (with the feet held when the states ask for foot IK), the IK goals are solved
// on it, and the result with its twists distributed is written into the avatar's skeleton
// pose under the avatar's root. Nothing happens for an avatar without a human or without a
// controller; nothing allocates.

#include "Runtime/Animation/kinetra/AvatarRuntime.h"

struct ControllerConstant;

void RetargetHumanPose(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                       AvatarMemory& memory, AvatarWorkspace& workspace,
                       const ControllerConstant* controller);
// Once per IK pass, after the goals were set; the caller runs it only on the pass it means.
void ApplyIKGoals(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                  AvatarMemory& memory, AvatarWorkspace& workspace, const ControllerConstant* controller);
void WriteSkeletonPoseOutput(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                             AvatarMemory& memory, AvatarWorkspace& workspace,
                             const ControllerConstant* controller);
