#pragma once

// The fixed humanoid model: 24 body bones driven by 52 muscles, 15 bones per hand driven by
// 20 finger muscles, the four IK goals, and per bone the default joint set-up (AxesDefault)
// and mass. Everything here is constant program data; the lookups never fail, and callers
// keep indices in range unless a function says it tests them.
//
// Axes are numbered 0 = x (the twist, along the bone), 1 = y, 2 = z. A hand bone is
// finger × 3 + phalange; a finger muscle is finger × 4 + finger DoF.

#include <cstdint>

#include "Runtime/Animation/BlobTypes.h"

namespace human
{
enum Bone : int32_t
{
    kHips,
    kLeftUpperLeg,
    kRightUpperLeg,
    kLeftLowerLeg,
    kRightLowerLeg,
    kLeftFoot,
    kRightFoot,
    kSpine,
    kChest,
    kNeck,
    kHead,
    kLeftShoulder,
    kRightShoulder,
    kLeftUpperArm,
    kRightUpperArm,
    kLeftLowerArm,
    kRightLowerArm,
    kLeftHand,
    kRightHand,
    kLeftToes,
    kRightToes,
    kLeftEye,
    kRightEye,
    kJaw,
    kBoneCount
};

enum Goal : int32_t
{
    kLeftFootGoal,
    kRightFootGoal,
    kLeftHandGoal,
    kRightHandGoal,
    kGoalCount
};

constexpr int32_t kMuscleCount = 52;
constexpr int32_t kFingerCount = 5;
constexpr int32_t kPhalangeCount = 3;
constexpr int32_t kFingerDoFCount = 4;
constexpr int32_t kHandBoneCount = kFingerCount * kPhalangeCount;
constexpr int32_t kHandMuscleCount = kFingerCount * kFingerDoFCount;
constexpr float kMassSum = 82.5f;
} // namespace human

// The constant description of one bone's joint, turned into the skeleton's Axes by
// SetupAxes (JointAxes.h).
struct AxesDefault
{
    // Unnormalised quaternion (w = 1).
    math::float4 preRotation;
    // Avatar-space direction that fixes the roll of the joint frame about its twist axis.
    math::float4 boneAxis;
    // Degrees per axis x, y, z.
    math::float4 minimum;
    math::float4 maximum;
    // Per axis x, y, z; w is 1 for body bones and -1 for hand bones.
    math::float4 sign;
    int32_t type;
    // The twist axis: 0 towards the reference node, ±1 ±x, ±2 ±y, 3 +z, anything else -z.
    int32_t fallbackAxis;
};

const char* HumanBoneName(int32_t bone);
const char* MuscleName(int32_t muscle);
const char* FingerName(int32_t finger);
const char* PhalangeName(int32_t phalange);
const char* FingerDoFName(int32_t dof);

// False for any bone that an avatar may lack, and for every value past the last bone.
bool HumanRequiredBone(uint32_t bone);
// -1 when no muscle drives the axis, and for a bone or axis out of range.
int32_t HumanMuscleFromBone(uint32_t bone, uint32_t axis);
// -1 past the last muscle; negative muscles are the caller's to reject.
int32_t HumanBoneFromMuscle(uint32_t muscle);
// -1 when that axis of the phalange has no muscle.
int32_t HandMuscleFromBone(int32_t handBone, int32_t axis);
int32_t HandBoneFromMuscle(int32_t handMuscle);

const AxesDefault& HumanBoneDefaultAxes(int32_t bone);
// One table for both hands; the set-up mirrors it for the right hand.
const AxesDefault& HandBoneDefaultAxes(int32_t handBone);
// The relative mass of the bone; the 24 masses sum to human::kMassSum.
float HumanBoneMass(int32_t bone);

// The next bone down a limb (upper leg to lower leg to foot, shoulder to upper arm to lower
// arm to hand, on the same side); -1 for every other bone.
int32_t HumanLimbChild(int32_t bone);

void HumanGoalOffsetRotation(math::float4& rotation, int32_t goal);
// The limb a goal ends: its end, top and middle bone.
struct HumanGoalChain
{
    int32_t end;
    int32_t top;
    int32_t middle;
};
const HumanGoalChain& HumanGoalBones(int32_t goal);
