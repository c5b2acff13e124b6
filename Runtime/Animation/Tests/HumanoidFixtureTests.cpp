/*
 * Checks the synthetic humanoid skeleton that other tests build on: node counts, unique IDs,
 * parent links, paths, left-right symmetry and agreement between its local and global poses. It
 * also builds variants without chest, neck or shoulders and checks that the remaining bones attach
 * to the closest ancestor that exists.
 */
#include <set>

#include <gtest/gtest.h>

#include "Runtime/Animation/Testing/HumanoidFixture.h"
#include "Runtime/Animation/Tests/KinetraTestSupport.h"

TEST(HumanoidFixtureTest, TheFullSkeletonMapsEveryBone)
{
    CountedAllocator memory;
    {
        // The inner scope ends the fixture's life before the live allocation count is read at the
        // end of the test.
        HumanoidFixture humanoid(memory.allocator);
        const Skeleton& skeleton = *humanoid.skeleton;
        // One root, the body bones and two hands. The root alone has no axes, which makes the axes
        // count one smaller.
        ASSERT_EQ(1u + human::kBoneCount + 2 * human::kHandBoneCount, skeleton.m_Count);
        EXPECT_EQ(skeleton.m_Count - 1, skeleton.m_AxesCount);
        EXPECT_EQ(-1, skeleton.m_Node[0].m_AxesId);
        EXPECT_EQ(1, humanoid.Node(human::kHips));
        EXPECT_EQ(0, skeleton.m_Node[humanoid.Node(human::kHips)].m_ParentId);
        // A set drops duplicates, so equal sizes mean that no two nodes share an ID.
        std::set<uint32_t> ids(skeleton.m_ID.Get(), skeleton.m_ID.Get() + skeleton.m_Count);
        EXPECT_EQ(size_t(skeleton.m_Count), ids.size());
        for (int32_t bone = 0; bone < human::kBoneCount; ++bone)
            EXPECT_GT(humanoid.Node(bone), 0) << HumanBoneName(bone);
        for (int32_t i = 0; i < human::kHandBoneCount; ++i)
        {
            const int32_t left = humanoid.HandNode(true, i), right = humanoid.HandNode(false, i);
            EXPECT_EQ(humanoid.Position(left).y, humanoid.Position(right).y);
            EXPECT_EQ(humanoid.Position(left).x, -humanoid.Position(right).x);
            const int32_t parent = skeleton.m_Node[left].m_ParentId;
            // Bones come in threes per finger. The first of each three hangs from the hand and the
            // others from the bone before: bone 3 has the hand as parent, bone 5 has bone 4.
            EXPECT_EQ(i % 3 == 0 ? humanoid.Node(human::kLeftHand) : humanoid.HandNode(true, i - 1), parent);
        }
        // Paths leave out the root node and start at the hips. Bone 5 is the third bone of the
        // second finger, 3 * 1 + 2.
        EXPECT_EQ("Hips/Spine/Chest/LeftShoulder/LeftUpperArm/LeftLowerArm/LeftHand/Left Index Proximal/"
                  "Left Index Intermediate/Left Index Distal",
                  humanoid.paths[humanoid.HandNode(true, 5)]);
        EXPECT_EQ(humanoid.Node(human::kLeftLowerLeg),
                  skeleton.m_Node[humanoid.Node(human::kLeftFoot)].m_ParentId);

        // The local pose composes back into the global one.
        SkeletonPose* global = SkeletonPose::Create(skeleton, memory.allocator);
        SkeletonPose::LocalToGlobal(skeleton, *humanoid.localPose, *global);
        for (uint32_t i = 0; i < skeleton.m_Count; ++i)
            EXPECT_TRUE(NearXform(humanoid.globalPose->m_X[i], global->m_X[i], 1e-6f)) << humanoid.paths[i];
        // This pose was created by the test itself, not by the fixture, so it must be released
        // here for the live count to reach 0.
        SkeletonPose::Destroy(global, memory.allocator);
    }
    EXPECT_EQ(0, memory.counter.GetLive());
}

TEST(HumanoidFixtureTest, VariantsHangChildrenFromTheNearestAncestor)
{
    CountedAllocator memory;
    HumanoidFixture humanoid(memory.allocator, {.chest = false, .neck = false, .shoulders = false});
    const Node* nodes = humanoid.skeleton->m_Node.Get();
    // Three flags remove four bones, since the shoulders are a pair.
    EXPECT_EQ(1u + human::kBoneCount - 4 + 2 * human::kHandBoneCount, humanoid.skeleton->m_Count);
    for (int32_t bone : {human::kChest, human::kNeck, human::kLeftShoulder, human::kRightShoulder})
        EXPECT_EQ(-1, humanoid.Node(bone));
    const int32_t spine = humanoid.Node(human::kSpine);
    // The head would hang from the neck and the neck from the chest; with both gone it climbs two
    // levels to the spine. The upper arm does the same past its shoulder and the chest.
    EXPECT_EQ(spine, nodes[humanoid.Node(human::kHead)].m_ParentId);
    EXPECT_EQ(spine, nodes[humanoid.Node(human::kRightUpperArm)].m_ParentId);

    HumanoidFixture noNeck(memory.allocator, {.neck = false});
    // With the neck alone missing, the head stops at the chest and the arms keep their shoulders.
    EXPECT_EQ(noNeck.Node(human::kChest), noNeck.skeleton->m_Node[noNeck.Node(human::kHead)].m_ParentId);
    EXPECT_EQ(noNeck.Node(human::kLeftShoulder),
              noNeck.skeleton->m_Node[noNeck.Node(human::kLeftUpperArm)].m_ParentId);
}
