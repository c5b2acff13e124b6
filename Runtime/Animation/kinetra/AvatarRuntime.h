#pragma once

// The avatar side of one animator's run-time records: what the animator tells the evaluation
// each frame (AvatarInput), what the evaluation hands back (AvatarOutput) and its scratch
// (AvatarWorkspace), plus the avatar constant the animator builds when it has no avatar.
// Which records exist follows the kind of avatar: a human (a Human whose skeleton has nodes)
// gets human poses and the human skeleton's work poses, a generic avatar with a root-motion
// bone gets motion output and the root-motion chain's poses, one without gets neither.
//
// Creators take the allocator last and answer null when it fails, having freed what they
// made; destroyers accept null and half-made records.

#include <cstdint>

#include "Runtime/Animation/AvatarConstant.h"
#include "Runtime/Animation/ChainedAllocator.h"
#include "Runtime/Animation/kinetra/AnimatorRecords.h"
#include "Runtime/Animation/kinetra/StateMachine.h"

struct ControllerWorkspace;

struct AvatarInput
{
    // One per layer, made when a controller is bound.
    GotoStateInfo* m_GotoStateInfos = nullptr;
    // Seconds times the animator's speed.
    float m_DeltaTime = 0.0f;
    // The body part target matching drives, -1 none.
    int32_t m_TargetIndex = -1;
    float m_TargetTime = 1.0f;
    float m_FeetPivotActive = 1.0f;
    bool m_StabilizeFeet = false;
    bool m_LayersAffectMassCenter = false;
};

struct AvatarOutput
{
    // The evaluated controller values; set by the animator when it binds the controller.
    ValueArray* m_Values = nullptr;
    SkeletonPose* m_SkeletonPose = nullptr;
    MotionOutput* m_Motion = nullptr;
    // A: the layers that move the body; B: all layers, read by IK and retargeting.
    HumanPose* m_HumanPoseA = nullptr;
    HumanPose* m_HumanPoseB = nullptr;
};

struct alignas(16) AvatarWorkspace
{
    // The human skeleton's local, global and scratch poses.
    SkeletonPose* m_HumanPoses[3] = {nullptr, nullptr, nullptr};
    // The root-motion chain's local and global poses.
    SkeletonPose* m_RootMotionPoses[2] = {nullptr, nullptr};
    HumanPose* m_HumanPose = nullptr;
    // Set by the animator when it binds the controller; freed with the controller side.
    ControllerWorkspace* m_ControllerWorkspace = nullptr;
    math::xform m_AvatarX;
    float m_LeftFootSpeedT = 0.0f;
    float m_LeftFootSpeedQ = 0.0f;
    float m_RightFootSpeedT = 0.0f;
    float m_RightFootSpeedQ = 0.0f;
    bool m_IKOnFeet = false;
};

// A Human with a skeleton of at least one node.
bool AvatarIsHuman(const AvatarConstant& avatar);
bool AvatarHasRootMotionBone(const AvatarConstant& avatar);

// Points at the given blobs (any may be null) and builds the maps between the human or the
// root-motion skeleton and the avatar skeleton. The destroyer frees the maps and the record.
AvatarConstant* CreateAvatarConstant(Skeleton* avatarSkeleton, SkeletonPose* avatarSkeletonPose,
                                     SkeletonPose* defaultPose, Human* human, Skeleton* rootMotionSkeleton,
                                     int32_t rootMotionBoneIndex, const math::xform& rootMotionBoneX,
                                     zarvik::memory::Allocator& allocator);
void DestroyAvatarConstant(AvatarConstant* avatar, zarvik::memory::Allocator& allocator);

AvatarInput* CreateAvatarInput(const AvatarConstant& avatar, zarvik::memory::Allocator& allocator);
// Also frees the go-to requests.
void DestroyAvatarInput(AvatarInput* input, zarvik::memory::Allocator& allocator);

// Identities, pivot weight 0.5, first evaluation pending, no controller memory.
AvatarMemory* CreateAvatarMemory(const AvatarConstant& avatar, zarvik::memory::Allocator& allocator);
void DestroyAvatarMemory(AvatarMemory* memory, zarvik::memory::Allocator& allocator);

// The skeleton pose exists when the avatar skeleton has nodes and either no transform
// hierarchy is kept or the avatar has a Human. Values stay null.
AvatarOutput* CreateAvatarOutput(const AvatarConstant& avatar, bool hasTransformHierarchy,
                                 zarvik::memory::Allocator& allocator);
// Frees the values too.
void DestroyAvatarOutput(AvatarOutput* output, zarvik::memory::Allocator& allocator);

// Not the controller workspace, which the controller side frees.
AvatarWorkspace* CreateAvatarWorkspace(const AvatarConstant& avatar, zarvik::memory::Allocator& allocator);
void DestroyAvatarWorkspace(AvatarWorkspace* workspace, zarvik::memory::Allocator& allocator);
