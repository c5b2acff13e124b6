#pragma once

// A small human avatar constant made by hand, as the avatar builder would lay it out: for
// the avatar's tests, its fuzz target's seed and benchmarks.
//
// Avatar skeleton: nodes 0 root, 1 hips, 2 left foot (IDs 10, 11, 12; name IDs 20, 21, 22).
// Human skeleton: the same three nodes, with two axes: the hips' (length 1) and the foot's
// (length 0.08). Hips = node 1, LeftFoot = node 2; left hand bone 0 = node 2, right hand
// bone 14 = node 1. Root-motion bone 1, with a one-node root-motion skeleton. Every pointer
// is set, so a stored copy reads back into exactly the blob's bytes.

#include "Runtime/Animation/Avatar.h"

// The root and every record below it, from the allocator.
AvatarConstant* BuildSampleAvatarConstant(zarvik::memory::Allocator& allocator);
// The sample constant through SetAsset, with a table of the three node paths.
void BuildSampleAvatar(Avatar& avatar);
