#pragma once

// A generic clip's root motion carried by the root-motion bone: the chain from the avatar
// root to the bone is re-rooted at the clip's motion xform, so that the bone keeps the world
// xform it had under an identity root, and the chain's local xforms go back into the values.

#include "Runtime/Animation/kinetra/AvatarRuntime.h"

struct BoundOutput;

// The chain (the root-motion skeleton, the bone its last node) re-rooted at motionX.
void RootMotionBoneToMotionSpace(const BoundOutput& bindings, const math::xform& motionX, ValueArray& values,
                                 AvatarWorkspace& workspace);
// For the motion's start, stop and current xforms with the loop start, stop and given values.
void RootMotionToBoneSpace(const BoundOutput& bindings, const MotionOutput& motion, ValueArray& values,
                           AvatarWorkspace& workspace);
