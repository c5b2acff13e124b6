#pragma once

// Creation and set-up of the Human and Hand records (Human.h) for an avatar built at run
// time: the avatar builder calls, in this order, CreateHuman (collider count = the
// skeleton's axes count), CreateHand per mapped hand, fills the bone indices and settings,
// then HumanAdjustMass, HumanSetupAxes, HumanSetupColliders and HandSetupAxes for the left
// hand (left 1) and the right hand (left 0). Loaded avatars arrive set up. "Default global
// pose" is the avatar's default pose of the human skeleton in global space.

#include <cstdint>

#include "Runtime/Animation/ChainedAllocator.h"
#include "Runtime/Animation/kinetra/Human.h"

// A default Hand; null when the allocator fails.
Hand* CreateHand(zarvik::memory::Allocator& allocator);
// Runs the default constructor on storage the caller owns.
void ConstructHuman(Human& human);
// A default Human linked to the skeleton and pose, with handlesCount default handles and
// colliderCount default colliders (arrays null for 0). Null when any allocation fails; what
// was allocated is given back.
Human* CreateHuman(Skeleton* skeleton, SkeletonPose* skeletonPose, uint32_t handlesCount,
                   uint32_t colliderCount, zarvik::memory::Allocator& allocator);

// Moves the masses of missing neck, shoulders, chest and toes onto the bones that carry them.
void HumanAdjustMass(Human& human);
// Body frame and scale from the default pose, the human's local default pose, and the axes
// of every present body bone.
void HumanSetupAxes(Human& human, const SkeletonPose& globalPose);
// One collider per present bone, packed in bone order; reads the axes HumanSetupAxes made.
void HumanSetupColliders(Human& human, const SkeletonPose& globalPose);
// The axes of every present finger bone; left = 0 mirrors the shared table.
void HandSetupAxes(const Hand& hand, const SkeletonPose& globalPose, Skeleton& skeleton, int32_t left);

// The bone's Axes, or the default Axes when the bone or its axes are missing.
void HumanBoneAxes(Axes& axes, const Human& human, int32_t bone);
// The length of the foot's axes: its height above the default pose's ground. 0 for a foot
// that is missing or has no axes (loaded avatars may lack them).
float HumanFootHeight(const Human& human, bool left);
