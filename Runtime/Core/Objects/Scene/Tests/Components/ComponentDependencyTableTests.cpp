/*
 * Pins down the answers of the component dependency table by querying it directly, without a game
 * object or a running scene. The first tests compare the required and conflicting lists with a
 * hand-written table and check that a repeated query returns the same list object. The rest cover
 * the permission for several components of one class, class IDs outside the registry, and queries
 * that must not allocate. The allocation test makes one query before it starts counting, so its
 * order of calls matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/Scene/ComponentDependencyTable.h"
#include "Runtime/Core/Testing/AllocationCounter.h"

namespace
{
// Copies the list into a vector so that EXPECT_EQ can compare it by value and print both sides
// when they differ.
std::vector<int32_t> ToVector(const ComponentClassList& list)
{
    return std::vector<int32_t>(list.begin(), list.end());
}
} // namespace

// Inherited entries, sorted by class ID whatever order the pairs were entered in.
TEST(ComponentDependencyTable, ListsAreInheritedAndSorted)
{
    struct Case
    {
        int32_t classID;
        std::vector<int32_t> required;
        std::vector<int32_t> conflicting;
    };
    using namespace ClassID;
    // Conflicts are spelled out from both sides: SpriteRenderer names MeshRenderer and MeshFilter,
    // and each of those names SpriteRenderer. An entry changed on one side needs its counterpart
    // changed too.
    const Case cases[] = {
        {Transform, {}, {}},
        {BoxCollider, {Transform}, {Rigidbody2D, Collider2D, Joint2D}},
        {HingeJoint2D, {Transform, Rigidbody2D}, {Rigidbody, Collider, Joint, ConstantForce}},
        {AudioEchoFilter, {AudioBehaviour}, {}},
        {TextMesh, {Transform, MeshRenderer}, {}},
        {SpriteRenderer, {Transform}, {MeshRenderer, MeshFilter}},
        {MeshFilter, {Transform}, {SpriteRenderer}},
        {MeshRenderer, {Transform}, {SpriteRenderer}},
        {AudioSource, {Transform}, {}},
        {FlareLayer, {Camera}, {}},
        {PolygonCollider2D, {Transform}, {Rigidbody, Collider, Joint, ConstantForce}},
        {CharacterController, {Transform}, {Rigidbody2D, Collider2D, Joint2D}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.classID);
        // Vector equality also checks order and length, so an unsorted list or a duplicated class
        // ID fails here.
        EXPECT_EQ(c.required, ToVector(FindRequiredComponentClasses(c.classID)));
        EXPECT_EQ(c.conflicting, ToVector(FindConflictingComponentClasses(c.classID)));
    }
}

TEST(ComponentDependencyTable, AskingAgainGivesTheSameEntry)
{
    const ComponentClassList& first = FindRequiredComponentClasses(ClassID::Transform);
    EXPECT_TRUE(first.empty());
    // Compares addresses, not contents: a repeated query has to hand out the same list, not an
    // equal copy.
    EXPECT_EQ(&first, &FindRequiredComponentClasses(ClassID::Transform));
    EXPECT_EQ(&FindConflictingComponentClasses(ClassID::Rigidbody),
              &FindConflictingComponentClasses(ClassID::Rigidbody));
}

// Only the listed classes themselves: neither their bases nor classes derived from a
// listed class inherit the permission.
TEST(ComponentDependencyTable, MultipleInclusionCoversExactlyTheListedClasses)
{
    using namespace ClassID;
    for (int32_t classID : {HingeJoint2D, SpringJoint2D, AudioSource, MonoBehaviour, BoxCollider,
                            PolygonCollider2D, CircleCollider2D, NetworkView, Skybox})
        EXPECT_TRUE(AllowsMultipleComponentsOfClass(classID)) << classID;
    // The bases are the interesting cases: HingeJoint2D is allowed several times while Joint2D and
    // AnchoredJoint2D are not, and BoxCollider is allowed while Collider is not.
    for (int32_t classID : {Joint2D, AnchoredJoint2D, Collider, Collider2D, PolygonColliderBase2D, Rigidbody,
                            Transform, AudioBehaviour, Camera, CharacterController})
        EXPECT_FALSE(AllowsMultipleComponentsOfClass(classID)) << classID;
}

TEST(ComponentDependencyTable, ClassIDsOutsideTheRegistryHaveNoEntries)
{
    // One ID below the range, the first one past its end, and one far away.
    for (int32_t classID : {-1, kClassIDCount, 5000})
    {
        EXPECT_TRUE(FindRequiredComponentClasses(classID).empty());
        EXPECT_TRUE(FindConflictingComponentClasses(classID).empty());
        EXPECT_FALSE(AllowsMultipleComponentsOfClass(classID));
    }
}

TEST(ComponentDependencyTable, QueriesAllocateNothing)
{
    if (!AllocationCountingAvailable())
        GTEST_SKIP() << "allocation counting is not available in this build";
    // Anything the table sets up on its first use happens here, before the counter is read, and is
    // not charged to the loop.
    FindRequiredComponentClasses(ClassID::Transform);
    const uint64_t before = GetAllocationCount();
    size_t total = 0;
    // Runs from -1 up to and including kClassIDCount, so the out-of-range paths are covered by the
    // allocation check as well.
    for (int32_t classID = -1; classID <= kClassIDCount; ++classID)
    {
        total += FindRequiredComponentClasses(classID).size();
        total += FindConflictingComponentClasses(classID).size();
        total += AllowsMultipleComponentsOfClass(classID) ? 1 : 0;
    }
    EXPECT_EQ(before, GetAllocationCount());
    // A sum above zero shows that the loop reached real entries and did not merely measure empty
    // answers.
    EXPECT_GT(total, 0u);
}
