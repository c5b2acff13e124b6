#pragma once

// Feet kept from sliding: after retargeting, a foot's goal in human pose B is limited to move
// (and turn) from where the foot was last frame no faster than the avatar's own motion plus
// the foot's measured speed allow. Time steps may be negative or zero (an animator at time
// scale 0): speeds use |dt| and a zero step keeps the remembered foot.

#include "Runtime/Animation/kinetra/AvatarRuntime.h"

// Goal 0 (left) or 1 (right) of human pose B gets full weights and the limited foot xform,
// its position lifted by the foot's height along the goal rotation. Nothing without a human
// pose B or a human.
void StabilizeFoot(bool isLeft, const AvatarConstant& avatar, const AvatarInput& input, AvatarMemory& memory,
                   const AvatarWorkspace& workspace, AvatarOutput& output);
