/*
 * Tests the skeleton and its poses: creation and defaults, failed allocations, copying, lookup by
 * ID, and conversion between local and global transforms. The fixture supplies a counting
 * allocator and three members that TearDown frees before it expects no live allocation. The
 * conversion tests build a six-node tree with MakeChain, run the full pass over it, and use that
 * result to judge the partial chain versions. The last test stands outside the fixture and moves a
 * pose into a value array and back through a map of bound slots.
 */
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/Tests/KinetraTestSupport.h"
#include "Runtime/Animation/kinetra/KinetraMath.h"
#include "Runtime/Animation/kinetra/Skeleton.h"
#include "Runtime/Animation/kinetra/SkeletonPoseValues.h"
#include "Runtime/Animation/kinetra/ValueArray.h"

using math::float4;
using math::xform;

namespace
{
// The pointers start as null, so a test fills only those it needs and TearDown destroys the rest
// as null. Records held in a test's own variables must be freed by that test, or the live count in
// TearDown fails.
class SkeletonTest : public testing::Test
{
protected:
    // A chain 0-1-2-3-4 with a branch 5 on node 1.
    void MakeChain()
    {
        skeleton = Skeleton::Create(6, 0, memory.allocator);
        // Each parent has a lower index than its children. Node 5 hangs off node 1, so it is not
        // on the path from node 4 to the root, which the chain tests use to show what stays
        // untouched.
        const int32_t parents[] = {-1, 0, 1, 2, 3, 1};
        for (int32_t i = 0; i < 6; ++i)
        {
            skeleton->m_Node[i].m_ParentId = parents[i];
            skeleton->m_ID[i] = 100 + i;
        }
        local = SkeletonPose::Create(*skeleton, memory.allocator);
        global = SkeletonPose::Create(*skeleton, memory.allocator);
        for (int32_t i = 0; i < 6; ++i)
        {
            // Every node gets its own translation, rotation and non-uniform scale, so a wrong
            // parent or a skipped node changes the result. Node 2, for example, has translation
            // (2.5, 0.5, -0.2) and scale (1.2, 1.5, 0.85).
            xform& x = local->m_X[i];
            x.t = {0.5f + i, 0.25f * i, -0.1f * i, 0};
            x.q = math::normalise(float4{0.1f * i, 0.3f - 0.05f * i, 0.2f, 1});
            x.s = {1.0f + 0.1f * i, 1.5f, 0.75f + 0.05f * i, 1};
        }
    }
    void TearDown() override
    {
        SkeletonPose::Destroy(global, memory.allocator);
        SkeletonPose::Destroy(local, memory.allocator);
        Skeleton::Destroy(skeleton, memory.allocator);
        // Runs after every test of the fixture, so each of them is also a leak check.
        EXPECT_EQ(0, memory.counter.GetLive());
    }

    CountedAllocator memory;
    Skeleton* skeleton = nullptr;
    SkeletonPose* local = nullptr;
    SkeletonPose* global = nullptr;
};

// Makes a transform that can be recognised by its translation: checking t.x alone tells which
// marker a node holds. The rotation also varies with the value and is normalised to stay a unit
// quaternion.
xform Marker(float value)
{
    xform x;
    x.t = {value, value, value, 0};
    x.q = math::normalise(float4{value, 1, 0, 1});
    x.s = {2, 2, 2, 1};
    return x;
}
} // namespace

TEST_F(SkeletonTest, AnEmptySkeletonHasNoArrays)
{
    skeleton = Skeleton::Create(0, 0, memory.allocator);
    ASSERT_NE(nullptr, skeleton);
    EXPECT_EQ(0u, skeleton->m_Count);
    EXPECT_EQ(0u, skeleton->m_AxesCount);
    EXPECT_TRUE(skeleton->m_Node.IsNull() && skeleton->m_ID.IsNull() && skeleton->m_AxesArray.IsNull());
    // A search in an empty skeleton reports -1, the same as an ID that is not found.
    EXPECT_EQ(-1, Skeleton::FindNodeByID(*skeleton, 0));
    local = SkeletonPose::Create(*skeleton, memory.allocator);
    ASSERT_NE(nullptr, local);
    EXPECT_EQ(0u, local->m_Count);
    EXPECT_TRUE(local->m_X.IsNull());
    // One allocation for the skeleton and one for the pose: empty arrays allocate nothing.
    EXPECT_EQ(2, memory.counter.GetLive());
    // Destroying null has to be harmless, since TearDown does it for each member a test left
    // unset, as with global here.
    SkeletonPose::Destroy(nullptr, memory.allocator);
    Skeleton::Destroy(nullptr, memory.allocator);
}

// Creation must fill in the arrays, since the defaults are not all zero: links are -1, rotations
// are identity and scales are 1.
TEST_F(SkeletonTest, NewRecordsHoldTheirDefaults)
{
    skeleton = Skeleton::Create(3, 2, memory.allocator);
    ASSERT_NE(nullptr, skeleton);
    // The transform and axes arrays must start on a 16-byte boundary.
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(skeleton->m_AxesArray.Get()) % 16);
    for (uint32_t i = 0; i < 3; ++i)
    {
        // -1 stands for no parent and no axes; 0 would be a valid index.
        EXPECT_EQ(-1, skeleton->m_Node[i].m_ParentId);
        EXPECT_EQ(-1, skeleton->m_Node[i].m_AxesId);
    }
    const Axes& axes = skeleton->m_AxesArray[1];
    EXPECT_TRUE(SameBytes(float4{0, 0, 0, 1}, axes.m_PreQ));
    EXPECT_TRUE(SameBytes(float4{0, 0, 0, 1}, axes.m_PostQ));
    EXPECT_TRUE(SameBytes(float4{1, 1, 1, 1}, axes.m_Sgn));
    // The default limit has its minimum above its maximum, 1 against -1.
    EXPECT_TRUE(SameBytes(float4{1, 1, 1, 1}, axes.m_Limit.m_Min));
    EXPECT_TRUE(SameBytes(float4{-1, -1, -1, -1}, axes.m_Limit.m_Max));
    EXPECT_EQ(1.0f, axes.m_Length);
    EXPECT_EQ(3, axes.m_Type);
    local = SkeletonPose::Create(*skeleton, memory.allocator);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(local->m_X.Get()) % 16);
    EXPECT_TRUE(SameBytes(float4{0, 0, 0, 1}, local->m_X[2].q));
    EXPECT_TRUE(SameBytes(float4{1, 1, 1, 1}, local->m_X[2].s));
    // A count of zero gives null rather than an empty block.
    EXPECT_EQ(nullptr, CreateXformArray(memory.allocator, 0, 16));
    EXPECT_EQ(nullptr, CreateAxesArray(memory.allocator, 0, 16));
}

TEST_F(SkeletonTest, AFailedAllocationFailsTheWholeCreation)
{
    // Four allocations make up this skeleton: the record, the nodes, the IDs and the axes. Failing
    // after 0, 1, 2 and 3 successes hits each in turn, and whatever was already allocated must be
    // released.
    for (int32_t n = 0; n < 4; ++n)
    {
        SCOPED_TRACE(n);
        memory.counter.FailAllocationAfter(n);
        EXPECT_EQ(nullptr, Skeleton::Create(4, 2, memory.allocator));
        EXPECT_EQ(0, memory.counter.GetLive());
    }
    // Nothing disarms the counter first, so the failure set in the last pass must have been used
    // up by then.
    skeleton = Skeleton::Create(4, 2, memory.allocator);
    ASSERT_NE(nullptr, skeleton);
    // A pose takes two allocations, the record and its transforms. The 4 still live are those of
    // the skeleton.
    for (int32_t n = 0; n < 2; ++n)
    {
        memory.counter.FailAllocationAfter(n);
        EXPECT_EQ(nullptr, SkeletonPose::Create(*skeleton, memory.allocator));
        EXPECT_EQ(4, memory.counter.GetLive());
    }
}

TEST_F(SkeletonTest, CopiesTakeTheSmallerCount)
{
    Skeleton* five = Skeleton::Create(5, 0, memory.allocator);
    Skeleton* three = Skeleton::Create(3, 0, memory.allocator);
    SkeletonPose* big = SkeletonPose::Create(*five, memory.allocator);
    SkeletonPose* small = SkeletonPose::Create(*three, memory.allocator);
    for (uint32_t i = 0; i < 5; ++i)
        big->m_X[i] = Marker(float(i + 1));
    // Five nodes into three: only the first three are copied, as more would run past the end of
    // small.
    SkeletonPose::Copy(*big, *small);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(0, std::memcmp(&big->m_X[i], &small->m_X[i], sizeof(xform)));
    for (uint32_t i = 0; i < 3; ++i)
        small->m_X[i] = Marker(10.0f + i);
    // Three nodes into five: nodes 0 to 2 become 10, 11 and 12, while 3 and 4 keep their 4 and 5.
    SkeletonPose::Copy(*small, *big);
    EXPECT_EQ(12.0f, big->m_X[2].t.x);
    EXPECT_EQ(4.0f, big->m_X[3].t.x);
    EXPECT_EQ(5.0f, big->m_X[4].t.x);

    // Entry i names the target node for source node i, so small's 10 goes to node 4, 11 to node 0
    // and 12 to node 2. Node 3 is not listed and keeps its 4.
    const int32_t indices[] = {4, 0, 2};
    SkeletonPose::CopyToIndices(*small, *big, 3, indices);
    EXPECT_EQ(10.0f, big->m_X[4].t.x);
    EXPECT_EQ(11.0f, big->m_X[0].t.x);
    EXPECT_EQ(4.0f, big->m_X[3].t.x);
    for (SkeletonPose* pose : {big, small})
        SkeletonPose::Destroy(pose, memory.allocator);
    for (Skeleton* s : {five, three})
        Skeleton::Destroy(s, memory.allocator);
}

TEST_F(SkeletonTest, NodesAreFoundAndMappedByID)
{
    Skeleton* a = Skeleton::Create(3, 0, memory.allocator);
    Skeleton* b = Skeleton::Create(8, 0, memory.allocator);
    const uint32_t idsA[] = {7, 42, 9};
    // ID 42 occurs twice, at nodes 2 and 7; lookups must settle on the first.
    const uint32_t idsB[] = {1, 2, 42, 3, 4, 5, 6, 42};
    std::memcpy(a->m_ID.Get(), idsA, sizeof(idsA));
    std::memcpy(b->m_ID.Get(), idsB, sizeof(idsB));
    EXPECT_EQ(2, Skeleton::FindNodeByID(*b, 42));
    EXPECT_EQ(-1, Skeleton::FindNodeByID(*b, 77));

    int32_t map[3];
    // Gives for each node of a its index in b. Only ID 42 is in both, so the map is -1, 2, -1.
    Skeleton::MapNodesByID(map, *a, *b);
    EXPECT_EQ((std::vector<int32_t>{-1, 2, -1}), std::vector<int32_t>(map, map + 3));

    Skeleton* three = Skeleton::Create(3, 0, memory.allocator);
    // Nodes 0 and 2 both map to node 1. The inverse can hold just one of them and keeps the later,
    // 2; nodes 0 and 2 of the target are hit by none and get -1.
    const int32_t forward[] = {1, -1, 1};
    int32_t inverse[3];
    Skeleton::InvertNodeMap(inverse, forward, *a, *three);
    EXPECT_EQ((std::vector<int32_t>{-1, 2, -1}), std::vector<int32_t>(inverse, inverse + 3));

    SkeletonPose* poseA = SkeletonPose::Create(*a, memory.allocator);
    SkeletonPose* poseB = SkeletonPose::Create(*b, memory.allocator);
    for (uint32_t i = 0; i < 3; ++i)
        poseA->m_X[i] = Marker(float(i + 1));
    for (uint32_t i = 0; i < 8; ++i)
        poseB->m_X[i] = Marker(100.0f + i);
    // Only the node with ID 42 matches: a's node 1, marker 2, lands in b's node 2. Node 7 has the
    // same ID but keeps its 107, because a match goes to the first node found.
    SkeletonPose::CopyMatchingIDs(*a, *poseA, *b, *poseB);
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(i == 2 ? 2.0f : 100.0f + i, poseB->m_X[i].t.x) << i;
    for (SkeletonPose* pose : {poseA, poseB})
        SkeletonPose::Destroy(pose, memory.allocator);
    for (Skeleton* s : {a, b, three})
        Skeleton::Destroy(s, memory.allocator);
}

TEST_F(SkeletonTest, LocalToGlobalAndBackRoundTrips)
{
    MakeChain();
    SkeletonPose::LocalToGlobal(*skeleton, *local, *global);
    // Each node is its parent's global composed with its local.
    EXPECT_EQ(0, std::memcmp(&local->m_X[0], &global->m_X[0], sizeof(xform)));
    // Node 5 is checked because its parent is node 1 and not the node before it.
    EXPECT_TRUE(NearXform(math::XformMul(global->m_X[1], local->m_X[5]), global->m_X[5], 0.0f));

    SkeletonPose* back = SkeletonPose::Create(*skeleton, memory.allocator);
    SkeletonPose::GlobalToLocal(*skeleton, *global, *back);
    // Going back multiplies by inverted parents and loses some precision, hence a tolerance of
    // 5e-4 instead of a byte comparison.
    for (uint32_t i = 0; i < 6; ++i)
        EXPECT_TRUE(NearXform(local->m_X[i], back->m_X[i], 1e-4f * 5)) << i;

    // In place, one pose both ways.
    SkeletonPose::Copy(*local, *back);
    // In place, the order of nodes matters. A child needs its parent's finished global here,
    // whereas on the way back it needs the parent's global before that is overwritten by a local.
    SkeletonPose::LocalToGlobal(*skeleton, *back, *back);
    for (uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(0, std::memcmp(&global->m_X[i], &back->m_X[i], sizeof(xform))) << i;
    SkeletonPose::GlobalToLocal(*skeleton, *back, *back);
    for (uint32_t i = 0; i < 6; ++i)
        EXPECT_TRUE(NearXform(local->m_X[i], back->m_X[i], 1e-4f * 5)) << i;
    SkeletonPose::Destroy(back, memory.allocator);
}

// A lone root has no parent to compose with, so its local and global transforms are equal in both
// directions.
TEST_F(SkeletonTest, AOneNodePoseIsCopied)
{
    skeleton = Skeleton::Create(1, 0, memory.allocator);
    local = SkeletonPose::Create(*skeleton, memory.allocator);
    global = SkeletonPose::Create(*skeleton, memory.allocator);
    local->m_X[0] = Marker(3.0f);
    SkeletonPose::LocalToGlobal(*skeleton, *local, *global);
    EXPECT_EQ(0, std::memcmp(&local->m_X[0], &global->m_X[0], sizeof(xform)));
    // A new marker makes sure that the way back really writes local, which still holds 3.
    global->m_X[0] = Marker(4.0f);
    SkeletonPose::GlobalToLocal(*skeleton, *global, *local);
    EXPECT_EQ(4.0f, local->m_X[0].t.x);
}

// The chain runs from node n up to and including the stop node, and builds on whatever global the
// stop node's parent already has.
TEST_F(SkeletonTest, ChainLocalToGlobalStopsAtTheStopNode)
{
    MakeChain();
    SkeletonPose::LocalToGlobal(*skeleton, *local, *global);
    // A parent global the full pass would not give: the chain must build on it as it is.
    const xform planted = Marker(9.0f);
    global->m_X[1] = planted;
    const xform root = global->m_X[0];
    // Converts nodes 2, 3 and 4. Node 1 lies above the stop and must keep the planted value.
    SkeletonPose::ChainLocalToGlobal(*skeleton, *local, *global, 4, 2);
    EXPECT_EQ(0, std::memcmp(&planted, &global->m_X[1], sizeof(xform)));
    const xform g2 = math::XformMul(planted, local->m_X[2]);
    const xform g3 = math::XformMul(g2, local->m_X[3]);
    EXPECT_EQ(0, std::memcmp(&g2, &global->m_X[2], sizeof(xform)));
    EXPECT_EQ(0, std::memcmp(&g3, &global->m_X[3], sizeof(xform)));
    EXPECT_TRUE(NearXform(math::XformMul(g3, local->m_X[4]), global->m_X[4], 0.0f));

    // n = stop: only n, from its parent's current global.
    global->m_X[3] = Marker(5.0f);
    SkeletonPose::ChainLocalToGlobal(*skeleton, *local, *global, 4, 4);
    EXPECT_EQ(5.0f, global->m_X[3].t.x);
    EXPECT_TRUE(NearXform(math::XformMul(Marker(5.0f), local->m_X[4]), global->m_X[4], 0.0f));

    // stop -1: up to the root.
    SkeletonPose::ChainLocalToGlobal(*skeleton, *local, *global, 4, -1);
    SkeletonPose* full = SkeletonPose::Create(*skeleton, memory.allocator);
    SkeletonPose::LocalToGlobal(*skeleton, *local, *full);
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(0, std::memcmp(&full->m_X[i], &global->m_X[i], sizeof(xform))) << i;
    EXPECT_EQ(0, std::memcmp(&root, &global->m_X[0], sizeof(xform)));
    SkeletonPose::Destroy(full, memory.allocator);
}

TEST_F(SkeletonTest, ChainGlobalToLocalConvertsUpToTheStopNode)
{
    MakeChain();
    SkeletonPose::LocalToGlobal(*skeleton, *local, *global);
    SkeletonPose* out = SkeletonPose::Create(*skeleton, memory.allocator);
    for (uint32_t i = 0; i < 6; ++i)
        out->m_X[i] = Marker(50.0f);
    // With n equal to stop, only node 3 is written, its local coming from the inverse of node 2's
    // global times its own.
    SkeletonPose::ChainGlobalToLocal(*skeleton, *global, *out, 3, 3);
    for (uint32_t i = 0; i < 6; ++i)
        if (i != 3)
            EXPECT_EQ(50.0f, out->m_X[i].t.x) << i;
    EXPECT_TRUE(NearXform(math::XformInvMul(global->m_X[2], global->m_X[3]), out->m_X[3], 0.0f));

    // A stop off the chain converts every node up to the root, the root taking its global.
    SkeletonPose::ChainGlobalToLocal(*skeleton, *global, *out, 4, 5);
    EXPECT_EQ(50.0f, out->m_X[5].t.x);
    EXPECT_EQ(0, std::memcmp(&global->m_X[0], &out->m_X[0], sizeof(xform)));
    for (uint32_t i = 1; i < 5; ++i)
        EXPECT_TRUE(NearXform(local->m_X[i], out->m_X[i], 1e-4f * 5)) << i;
    SkeletonPose::Destroy(out, memory.allocator);
}

TEST_F(SkeletonTest, RotationChainsLeaveTranslationAndScale)
{
    MakeChain();
    SkeletonPose::LocalToGlobal(*skeleton, *local, *global);
    SkeletonPose* out = SkeletonPose::Create(*skeleton, memory.allocator);
    // Each node gets a different marker, from 7 to 12, so a translation or scale copied from
    // another node would show as well.
    for (uint32_t i = 0; i < 6; ++i)
        out->m_X[i] = Marker(7.0f + i);
    SkeletonPose::ChainLocalToGlobalRotation(*skeleton, *local, *out, 4, -1);
    for (uint32_t i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_TRUE(SameBytes(Marker(7.0f + i).t, out->m_X[i].t));
        EXPECT_TRUE(SameBytes(Marker(7.0f + i).s, out->m_X[i].s));
        // Node 5 is not on the path from node 4 to the root, so its rotation has no converted
        // value to compare with.
        if (i < 5)
            EXPECT_TRUE(Near4(global->m_X[i].q, out->m_X[i].q, 1e-6f));
    }
    // The first half has overwritten the rotations, so the pose is filled again before the other
    // direction is tried.
    for (uint32_t i = 0; i < 6; ++i)
        out->m_X[i] = Marker(7.0f + i);
    SkeletonPose::ChainGlobalToLocalRotation(*skeleton, *global, *out, 4, -1);
    for (uint32_t i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_TRUE(SameBytes(Marker(7.0f + i).t, out->m_X[i].t));
        EXPECT_TRUE(SameBytes(Marker(7.0f + i).s, out->m_X[i].s));
        if (i < 5)
            EXPECT_TRUE(Near4(local->m_X[i].q, out->m_X[i].q, 1e-5f));
    }
    SkeletonPose::Destroy(out, memory.allocator);
}

TEST(SkeletonPoseValues, ValuesBecomeAPoseWhereBoundAndTheDefaultElsewhere)
{
    CountedAllocator memory;
    auto& allocator = memory.allocator;
    Skeleton* skeleton = Skeleton::Create(3, 0, allocator);
    SkeletonPose* defaults = SkeletonPose::Create(*skeleton, allocator);
    SkeletonPose* source = SkeletonPose::Create(*skeleton, allocator);
    SkeletonPose* pose = SkeletonPose::Create(*skeleton, allocator);
    for (uint32_t i = 0; i < 3; ++i)
    {
        // Only the translation is changed; rotation and scale stay at identity and 1. Both differ
        // from the source, so each component shows which pose it came from.
        defaults->m_X[i].t = {-1, -1, -1, 0};
        source->m_X[i].t = {float(i), 1, 2, 0};
        source->m_X[i].q = {0, 0.6f, 0, 0.8f};
        source->m_X[i].s = {2, 2, 2, 1};
    }
    // Slots are counted per type: two positions, one quaternion and one scale. The map entry {1,
    // 0, 0} thus means position 1, quaternion 0 and scale 0, and -1 means not bound.
    const uint32_t types[] = {ValueTypePosition, ValueTypePosition, ValueTypeQuaternion, ValueTypeScale};
    ValueArrayConstant* constant = CreateValueArrayConstantFromTypes(types, 4, allocator);
    ValueArray* values = CreateValueArray(*constant, allocator);
    // Node 0: position only; node 1: all three; node 2: none.
    const SkeletonTQSMap map[] = {{0, -1, -1}, {1, 0, 0}, {-1, -1, -1}};
    // Writes only bound components, so the rotation and scale of node 0 never reach the array and
    // come from the default pose on the way back.
    SkeletonPoseToValueArray(3, *source, map, *values);

    // The result is 3 although node 2 has nothing bound, as it is still filled from the defaults.
    EXPECT_EQ(ValueArrayToSkeletonPose(3, *defaults, *values, map, *pose, nullptr, 0), 3u);
    EXPECT_TRUE(
        NearXform(pose->m_X[0], math::xform{source->m_X[0].t, defaults->m_X[0].q, defaults->m_X[0].s}, 0));
    EXPECT_TRUE(NearXform(pose->m_X[1], source->m_X[1], 0));
    EXPECT_TRUE(NearXform(pose->m_X[2], defaults->m_X[2], 0));

    // From node 1 on, node 1 skipped: only node 2 is written.
    const int32_t skip[] = {-1, 0, -1};
    SkeletonPose* untouched = SkeletonPose::Create(*skeleton, allocator);
    // Here source serves as the default pose, so the unbound node 2 takes its transform. Nodes 0
    // and 1 keep the identity of a new pose.
    ValueArrayToSkeletonPose(3, *source, *values, map, *untouched, skip, 1);
    EXPECT_TRUE(NearXform(untouched->m_X[0], math::xform(), 0));
    EXPECT_TRUE(NearXform(untouched->m_X[1], math::xform(), 0));
    EXPECT_TRUE(NearXform(untouched->m_X[2], source->m_X[2], 0));

    for (SkeletonPose* p : {defaults, source, pose, untouched})
        SkeletonPose::Destroy(p, allocator);
    DestroyValueArray(values, allocator);
    DestroyValueArrayConstant(constant, allocator);
    Skeleton::Destroy(skeleton, allocator);
}
