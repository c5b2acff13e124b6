/*
 * Fills one avatar constant record by record, with all memory from the caller's allocator, and can
 * hand it to an avatar together with its path table. Each skeleton is made before its pose,
 * because the pose is created from the skeleton.
 */
#include "Runtime/Animation/Testing/AvatarTreeBuilder.h"

#include "Runtime/Animation/Testing/ControllerTreeBuilder.h"

namespace
{
Skeleton* MakeSkeleton(zarvik::memory::Allocator& allocator, uint32_t nodes, uint32_t axes)
{
    Skeleton* skeleton = Skeleton::Create(nodes, axes, allocator);
    for (uint32_t i = 0; i < nodes; ++i)
    {
        // Each node hangs from the one before it: node 0 gets parent -1, which marks the root, and
        // node 2 gets parent 1.
        skeleton->m_Node[i].m_ParentId = static_cast<int32_t>(i) - 1;
        skeleton->m_ID[i] = 10 + i;
    }
    return skeleton;
}
} // namespace

AvatarConstant* BuildSampleAvatarConstant(zarvik::memory::Allocator& allocator)
{
    TreeBuilder make(allocator);
    AvatarConstant& root = *make.Make<AvatarConstant>();
    Skeleton* skeleton = MakeSkeleton(allocator, 3, 0);
    root.m_AvatarSkeleton.Set(skeleton);
    root.m_AvatarSkeletonPose.Set(SkeletonPose::Create(*skeleton, allocator));
    root.m_DefaultPose.Set(SkeletonPose::Create(*skeleton, allocator));
    uint32_t* names = make.Array(root.m_SkeletonNameIDCount, root.m_SkeletonNameIDArray, 3);
    for (uint32_t i = 0; i < 3; ++i)
        names[i] = 20 + i;

    Human& human = *make.Make<Human>();
    root.m_Human.Set(&human);
    Skeleton* humanSkeleton = MakeSkeleton(allocator, 3, 2);
    // Nodes point to axes by index, so the length set on axes 1 below belongs to node 2.
    humanSkeleton->m_Node[1].m_AxesId = 0;
    humanSkeleton->m_Node[2].m_AxesId = 1;
    humanSkeleton->m_AxesArray[1].m_Length = 0.08f;
    human.m_Skeleton.Set(humanSkeleton);
    human.m_SkeletonPose.Set(SkeletonPose::Create(*humanSkeleton, allocator));
    human.m_LeftHand.Set(make.Make<Hand>());
    human.m_RightHand.Set(make.Make<Hand>());
    // The two hands differ in both slot and node, so mixing up left and right changes the result.
    human.m_LeftHand->m_HandBoneIndex[0] = 2;
    human.m_RightHand->m_HandBoneIndex[14] = 1;
    human.m_HasLeftHand = human.m_HasRightHand = true;
    make.Array(human.m_HandlesCount, human.m_Handles, 1);
    make.Array(human.m_ColliderCount, human.m_ColliderArray, 1);
    human.m_HumanBoneIndex[human::kHips] = 1;
    human.m_HumanBoneIndex[human::kLeftFoot] = 2;
    human.m_ColliderIndex[human::kHips] = 0;
    human.m_Scale = 1.5f;

    int32_t* map = make.Array(root.m_HumanSkeletonIndexCount, root.m_HumanSkeletonIndexArray, 3);
    int32_t* reverse =
        make.Array(root.m_HumanSkeletonReverseIndexCount, root.m_HumanSkeletonReverseIndexArray, 3);
    // Both skeletons have the same three nodes in the same order, so the map and its reverse are
    // the identity.
    for (int32_t i = 0; i < 3; ++i)
        map[i] = reverse[i] = i;
    root.m_RootMotionBoneIndex = 1;
    Skeleton* motion = MakeSkeleton(allocator, 1, 0);
    root.m_RootMotionSkeleton.Set(motion);
    root.m_RootMotionSkeletonPose.Set(SkeletonPose::Create(*motion, allocator));
    // The single root-motion node maps to avatar node 1, the same node as m_RootMotionBoneIndex.
    make.Array(root.m_RootMotionSkeletonIndexCount, root.m_RootMotionSkeletonIndexArray, 1)[0] = 1;
    return &root;
}

void BuildSampleAvatar(Avatar& avatar)
{
    // The allocator, and with it the sample tree, lasts only until this function returns.
    zarvik::memory::ChainedAllocator allocator(4096);
    PathTable paths;
    for (const char* path : {"Root", "Root/Hips", "Root/Hips/LeftFoot"})
        AddPathToTOS(paths, path);
    avatar.SetAsset(*BuildSampleAvatarConstant(allocator), paths);
}
