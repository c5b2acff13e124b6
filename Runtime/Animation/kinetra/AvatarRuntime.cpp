/*
 * Builds and frees the records an animator is evaluated with, giving each only the parts its
 * avatar calls for. Creators with several parts make the record first, attach the parts through
 * helpers that report failure, and hand a half-filled record to the matching destroyer when one
 * fails. This relies on parts not yet made being null pointers. Destroyers release the parts
 * before the record that holds their pointers, so both sides must be given the same allocator.
 */
#include "Runtime/Animation/kinetra/AvatarRuntime.h"

#include "Runtime/Animation/kinetra/RecordAllocation.h"
#include "Runtime/Animation/kinetra/ValueArray.h"

using kinetra_records::FreeBlock;
using kinetra_records::NewArray;
using kinetra_records::NewRecord;
using zarvik::memory::Allocator;

namespace
{
uint32_t NodeCount(const OffsetPtr<Skeleton>& skeleton)
{
    return skeleton.IsNull() ? 0 : skeleton->m_Count;
}

// A pose of the skeleton; true (pose left null) without a skeleton or nodes.
bool NewPose(SkeletonPose*& pose, const Skeleton* skeleton, Allocator& allocator)
{
    // Cleared before anything can fail, so a destroyer never meets a stale pointer.
    pose = nullptr;
    if (skeleton == nullptr || skeleton->m_Count == 0)
        return true;
    pose = SkeletonPose::Create(*skeleton, allocator);
    return pose != nullptr;
}

// An unwanted record counts as success and leaves null; false means only that a wanted one could
// not be allocated.
template <class T> bool NewOptional(T*& record, bool wanted, Allocator& allocator)
{
    record = wanted ? NewRecord<T>(allocator) : nullptr;
    return !wanted || record != nullptr;
}
} // namespace

bool AvatarIsHuman(const AvatarConstant& avatar)
{
    // The null test must come first, because the node count is read through m_Human.
    return !avatar.m_Human.IsNull() && NodeCount(avatar.m_Human->m_Skeleton) > 0;
}

bool AvatarHasRootMotionBone(const AvatarConstant& avatar)
{
    return avatar.m_RootMotionBoneIndex != -1;
}

// The record only refers to the skeletons, poses and human passed in, so they must outlive it; the
// index maps are the only parts it owns. A human with a skeleton takes precedence over a
// root-motion bone, so at most one kind of map is built.
AvatarConstant* CreateAvatarConstant(Skeleton* avatarSkeleton, SkeletonPose* avatarSkeletonPose,
                                     SkeletonPose* defaultPose, Human* human, Skeleton* rootMotionSkeleton,
                                     int32_t rootMotionBoneIndex, const math::xform& rootMotionBoneX,
                                     Allocator& allocator)
{
    AvatarConstant* avatar = NewRecord<AvatarConstant>(allocator);
    if (avatar == nullptr)
        return nullptr;
    avatar->m_AvatarSkeleton.Set(avatarSkeleton);
    avatar->m_AvatarSkeletonPose.Set(avatarSkeletonPose);
    avatar->m_DefaultPose.Set(defaultPose);
    avatar->m_Human.Set(human);
    avatar->m_RootMotionSkeleton.Set(rootMotionSkeleton);
    avatar->m_RootMotionBoneIndex = rootMotionBoneIndex;
    avatar->m_RootMotionBoneX = rootMotionBoneX;
    // The reverse map has one entry per avatar node, hence none without an avatar skeleton.
    const uint32_t avatarNodes = avatarSkeleton == nullptr ? 0 : avatarSkeleton->m_Count;
    if (human != nullptr && !human->m_Skeleton.IsNull())
    {
        const Skeleton& humanSkeleton = *human->m_Skeleton.Get();
        avatar->m_HumanSkeletonIndexCount = humanSkeleton.m_Count;
        avatar->m_HumanSkeletonReverseIndexCount = avatarNodes;
        // If the second array fails, the first is already attached to the record, so the destroyer
        // frees it.
        if (!NewArray(avatar->m_HumanSkeletonIndexArray, humanSkeleton.m_Count, allocator) ||
            !NewArray(avatar->m_HumanSkeletonReverseIndexArray, avatarNodes, allocator))
        {
            DestroyAvatarConstant(avatar, allocator);
            return nullptr;
        }
        // Without an avatar skeleton no human node has a counterpart.
        for (uint32_t i = 0; i < humanSkeleton.m_Count; ++i)
            avatar->m_HumanSkeletonIndexArray.Get()[i] = -1;
        if (avatarSkeleton != nullptr)
        {
            // The forward map must be filled before it is inverted. If human node 2 matches avatar
            // node 7, the forward map holds 7 at index 2 and the reverse map holds 2 at index 7.
            Skeleton::MapNodesByID(avatar->m_HumanSkeletonIndexArray.Get(), humanSkeleton, *avatarSkeleton);
            Skeleton::InvertNodeMap(avatar->m_HumanSkeletonReverseIndexArray.Get(),
                                    avatar->m_HumanSkeletonIndexArray.Get(), humanSkeleton, *avatarSkeleton);
        }
    }
    else if (rootMotionBoneIndex != -1 && rootMotionSkeleton != nullptr)
    {
        // This map runs one way only, from root-motion node to avatar node; no reverse is kept for
        // a generic avatar.
        avatar->m_RootMotionSkeletonIndexCount = rootMotionSkeleton->m_Count;
        if (!NewArray(avatar->m_RootMotionSkeletonIndexArray, rootMotionSkeleton->m_Count, allocator))
        {
            DestroyAvatarConstant(avatar, allocator);
            return nullptr;
        }
        for (uint32_t i = 0; i < rootMotionSkeleton->m_Count; ++i)
            avatar->m_RootMotionSkeletonIndexArray.Get()[i] = -1;
        if (avatarSkeleton != nullptr)
            Skeleton::MapNodesByID(avatar->m_RootMotionSkeletonIndexArray.Get(), *rootMotionSkeleton,
                                   *avatarSkeleton);
    }
    return avatar;
}

void DestroyAvatarConstant(AvatarConstant* avatar, Allocator& allocator)
{
    if (avatar == nullptr)
        return;
    // At least one of these is null for any avatar, since the human and root-motion maps exclude
    // each other.
    FreeBlock(avatar->m_HumanSkeletonIndexArray.Get(), allocator);
    FreeBlock(avatar->m_HumanSkeletonReverseIndexArray.Get(), allocator);
    FreeBlock(avatar->m_RootMotionSkeletonIndexArray.Get(), allocator);
    allocator.Deallocate(avatar);
}

AvatarInput* CreateAvatarInput(const AvatarConstant&, Allocator& allocator)
{
    // The go-to requests stay null here, as their number depends on the controller's layers.
    return NewRecord<AvatarInput>(allocator);
}

void DestroyAvatarInput(AvatarInput* input, Allocator& allocator)
{
    if (input == nullptr)
        return;
    FreeBlock(input->m_GotoStateInfos, allocator);
    allocator.Deallocate(input);
}

AvatarMemory* CreateAvatarMemory(const AvatarConstant&, Allocator& allocator)
{
    AvatarMemory* memory = NewRecord<AvatarMemory>(allocator);
    // Replaces the record's default of 0, so the pivot starts halfway between its extremes.
    if (memory != nullptr)
        memory->m_PivotWeight = 0.5f;
    return memory;
}

void DestroyAvatarMemory(AvatarMemory* memory, Allocator& allocator)
{
    // Releases the root record without following m_ControllerMemory, so separately allocated
    // controller memory must be released by its owner. A tree written as one block goes as a
    // whole.
    FreeBlock(memory, allocator);
}

AvatarOutput* CreateAvatarOutput(const AvatarConstant& avatar, bool hasTransformHierarchy,
                                 Allocator& allocator)
{
    AvatarOutput* output = NewRecord<AvatarOutput>(allocator);
    if (output == nullptr)
        return nullptr;
    // Tests for a Human alone, whereas AvatarIsHuman also asks for skeleton nodes; the workspace
    // uses that stricter test.
    const bool hasHuman = !avatar.m_Human.IsNull();
    // Only a generic avatar with a transform hierarchy goes without a pose here.
    const bool wantsPose = !hasTransformHierarchy || hasHuman;
    // The chain stops at the first failure, leaving the later members null for the destroyer.
    // Motion is made for a human even without a root-motion bone.
    if (!NewPose(output->m_SkeletonPose, wantsPose ? avatar.m_AvatarSkeleton.Get() : nullptr, allocator) ||
        !NewOptional(output->m_Motion, hasHuman || AvatarHasRootMotionBone(avatar), allocator) ||
        !NewOptional(output->m_HumanPoseA, hasHuman, allocator) ||
        !NewOptional(output->m_HumanPoseB, hasHuman, allocator))
    {
        DestroyAvatarOutput(output, allocator);
        return nullptr;
    }
    return output;
}

void DestroyAvatarOutput(AvatarOutput* output, Allocator& allocator)
{
    if (output == nullptr)
        return;
    DestroyValueArray(output->m_Values, allocator);
    SkeletonPose::Destroy(output->m_SkeletonPose, allocator);
    FreeBlock(output->m_Motion, allocator);
    FreeBlock(output->m_HumanPoseA, allocator);
    FreeBlock(output->m_HumanPoseB, allocator);
    allocator.Deallocate(output);
}

AvatarWorkspace* CreateAvatarWorkspace(const AvatarConstant& avatar, Allocator& allocator)
{
    AvatarWorkspace* workspace = NewRecord<AvatarWorkspace>(allocator);
    if (workspace == nullptr)
        return nullptr;
    const bool isHuman = AvatarIsHuman(avatar);
    // Human work poses need the avatar skeleton as well; without it they stay null, though
    // m_HumanPose is still made.
    const Skeleton* humanSkeleton =
        isHuman && !avatar.m_AvatarSkeleton.IsNull() ? avatar.m_Human->m_Skeleton.Get() : nullptr;
    // Excluding humans means at most one of the two pose families is allocated.
    const Skeleton* rootMotionSkeleton =
        !isHuman && AvatarHasRootMotionBone(avatar) ? avatar.m_RootMotionSkeleton.Get() : nullptr;
    bool made = NewOptional(workspace->m_HumanPose, isHuman, allocator);
    // Iterating by reference stores each pose in the workspace itself. Once made is false, no
    // further allocation is tried. A null skeleton passes as success, so this loop then leaves all
    // three entries null.
    for (SkeletonPose*& pose : workspace->m_HumanPoses)
        made = made && NewPose(pose, humanSkeleton, allocator);
    for (SkeletonPose*& pose : workspace->m_RootMotionPoses)
        made = made && NewPose(pose, rootMotionSkeleton, allocator);
    if (!made)
    {
        DestroyAvatarWorkspace(workspace, allocator);
        return nullptr;
    }
    return workspace;
}

void DestroyAvatarWorkspace(AvatarWorkspace* workspace, Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    // Entries may be null, either because the avatar has no use for them or because creation
    // stopped early.
    for (SkeletonPose* pose : workspace->m_HumanPoses)
        SkeletonPose::Destroy(pose, allocator);
    for (SkeletonPose* pose : workspace->m_RootMotionPoses)
        SkeletonPose::Destroy(pose, allocator);
    FreeBlock(workspace->m_HumanPose, allocator);
    allocator.Deallocate(workspace);
}
