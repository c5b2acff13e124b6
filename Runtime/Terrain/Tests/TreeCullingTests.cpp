// The tree bands, the spatial tree and the per-camera classification against a brute force.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <vector>

#include "Runtime/Core/Geometry/Intersection.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Graphics/Camera/CameraProjection.h"
#include "Runtime/Terrain/TreeCulling.h"
#include "Runtime/Terrain/TreeDatabase.h"

namespace
{
// Trees are placed in terrain coordinates from 0 to 1. The terrain starts at -1000 and is 2000
// wide, so 0.5 is world 0 and 0.525 is world 50.
struct Forest
{
    std::vector<TreeInstance> trees;
    std::vector<AABB> bounds{AABB(Vector3f(0.0f, 2.0f, 0.0f), Vector3f(1.0f, 2.0f, 1.0f))};
    // The set borrows the arrays of this forest. Adding a tree can move them and changes the
    // count, so a new set has to be taken after each Add.
    TreeSet Set() const
    {
        TreeSet set;
        set.instances = trees.data();
        set.instanceCount = int32_t(trees.size());
        set.prototypeBounds = bounds.data();
        set.prototypeCount = int32_t(bounds.size());
        set.terrainPosition = Vector3f(-1000.0f, 0.0f, -1000.0f);
        set.terrainSize = Vector3f(2000.0f, 100.0f, 2000.0f);
        return set;
    }
    void Add(float x, float z)
    {
        TreeInstance tree;
        tree.position = Vector3f(x, 0.0f, z);
        tree.widthScale = tree.heightScale = 1.0f;
        trees.push_back(tree);
    }
};

Forest RandomForest(int count, uint32_t seed)
{
    Forest forest;
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < count; ++i)
        forest.Add(unit(random), unit(random));
    return forest;
}

// Visits leaves without any culling, which makes it usable as the independent side of a
// comparison. An inner node is expected to have both children.
void ForEachLeaf(TreeBinaryTree& node, const std::function<void(TreeBinaryTree&)>& f)
{
    if (node.IsLeaf())
        return f(node);
    ForEachLeaf(*node.positive, f);
    ForEachLeaf(*node.negative, f);
}

bool Contains(const AABB& outer, const AABB& inner)
{
    // The tolerance of a thousandth of a unit absorbs float rounding, as world coordinates reach
    // about 1000.
    for (int a = 0; a < 3; ++a)
        if (inner.GetMin()[a] < outer.GetMin()[a] - 1e-3f || inner.GetMax()[a] > outer.GetMax()[a] + 1e-3f)
            return false;
    return true;
}

// Gathers the trees under a node from the bottom up and checks each of them against the node's
// box, so a tree is tested at its leaf and at each ancestor. The indices are appended to the
// caller's list, which lets the caller check that none is lost or repeated.
void ExpectBoundsHoldTrees(TreeBinaryTree& node, const TreeSet& set, std::vector<int32_t>& below)
{
    std::vector<int32_t> own = node.instances;
    if (!node.IsLeaf())
    {
        ExpectBoundsHoldTrees(*node.positive, set, own);
        ExpectBoundsHoldTrees(*node.negative, set, own);
    }
    for (const int32_t i : own)
        EXPECT_TRUE(Contains(node.bounds, set.WorldBox(i))) << i;
    below.insert(below.end(), own.begin(), own.end());
}

TreeCullView RandomView(std::mt19937& random)
{
    // Positions reach 100 units past the terrain's border on each side, so some cameras look from
    // outside. The angles are in radians.
    std::uniform_real_distribution<float> place(-1100.0f, 1100.0f), angle(-3.14f, 3.14f), pitch(-0.6f, 0.6f);
    TreeCullView view;
    view.position = Vector3f(place(random), 30.0f, place(random));
    Matrix4x4f projection, worldToCamera, flip;
    projection.SetPerspective(60.0f, 1.5f, 0.3f, 3000.0f);
    worldToCamera.SetTRInverse(view.position,
                               EulerToQuaternion(Vector3f(pitch(random), angle(random), 0.0f)));
    // The camera looks along its +z while the projection expects -z, so z is mirrored between the
    // two. Since worldToCamera is part of the product, the planes come out in world space.
    flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    ExtractProjectionPlanes(projection * flip * worldToCamera, view.planes);
    return view;
}
} // namespace

TEST(TreeDistancesTest, BandsFollowTheSettings)
{
    // The first four fields are the settings and the last three the expected bands. The fade is
    // cut to the room left, 5000 - 50 = 4950, and a negative one becomes 0. Without imposters the
    // trees end at the billboard distance of 50. A billboard start of 6000 is pulled back to the
    // tree distance of 5000, which leaves no room to fade.
    struct Case
    {
        float billboard, tree, fade;
        bool imposter;
        float start, crossFade, treeDistance;
    } cases[] = {
        {50, 5000, 5, true, 50, 5, 5000},     {50, 5000, 10000, true, 50, 4950, 5000},
        {50, 5000, -1, true, 50, 0, 5000},    {50, 5000, 5, false, 50, 0, 50},
        {6000, 5000, 5, true, 5000, 0, 5000},
    };
    for (const Case& c : cases)
    {
        const TreeDistances d = ComputeTreeDistances(c.billboard, c.tree, c.fade, c.imposter);
        EXPECT_FLOAT_EQ(d.start, c.start);
        EXPECT_FLOAT_EQ(d.crossFadeLength, c.crossFade);
        EXPECT_FLOAT_EQ(d.sqrTreeDistance, c.treeDistance * c.treeDistance);
        // The fade end is squared after adding: for the first case (50 + 5)² = 3025.
        EXPECT_FLOAT_EQ(d.sqrFadeEndDistance, (c.start + c.crossFade) * (c.start + c.crossFade));
    }
}

TEST(TreeBinaryTreeTest, LeavesStayWithinTheLimit)
{
    const Forest forest = RandomForest(10000, 7);
    const TreeSet set = forest.Set();
    auto root = BuildTreeBinaryTree(set);
    ASSERT_NE(root, nullptr);
    std::vector<int32_t> all;
    int leaves = 0;
    ForEachLeaf(*root,
                [&](TreeBinaryTree& leaf)
                {
                    ++leaves;
                    EXPECT_LE(leaf.instances.size(), 500u);
                    EXPECT_EQ(leaf.prototypes, std::vector<int32_t>{0});
                });
    ExpectBoundsHoldTrees(*root, set, all);
    // Once sorted, the gathered indices must read 0 to 9999, which proves that each tree is in the
    // hierarchy exactly once.
    std::sort(all.begin(), all.end());
    ASSERT_EQ(all.size(), 10000u);
    for (int i = 0; i < 10000; ++i)
        ASSERT_EQ(all[size_t(i)], i);
    // At no more than 500 trees per leaf, 10000 trees need at least 10000 / 500 = 20 leaves.
    EXPECT_GE(leaves, 20);
}

TEST(TreeBinaryTreeTest, TreesAtOnePointStayOneLeafAndAFullLeafRebuilds)
{
    Forest forest;
    // One more than the limit of 500, but no plane can separate trees at the same point, so the
    // build has to accept an oversized leaf instead of splitting for ever.
    for (int i = 0; i < 501; ++i)
        forest.Add(0.5f, 0.5f);
    auto root = BuildTreeBinaryTree(forest.Set());
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->IsLeaf());
    EXPECT_EQ(root->instances.size(), 501u);

    while (forest.trees.size() < 1001)
        forest.Add(0.5f, 0.5f);
    root = BuildTreeBinaryTree(forest.Set());
    ASSERT_TRUE(root->IsLeaf());
    root->instances.pop_back(); // a leaf of 1000, and the last tree to insert
    // A leaf that already holds 1000 trees refuses another one, and so does a missing root. False
    // tells the caller that the tree is not in the hierarchy.
    EXPECT_FALSE(InsertIntoTreeBinaryTree(root.get(), forest.Set(), 1000, nullptr));
    EXPECT_FALSE(InsertIntoTreeBinaryTree(nullptr, forest.Set(), 1000, nullptr));
}

TEST(TreeBinaryTreeTest, InsertsGrowTheBoundsOnTheWay)
{
    Forest forest = RandomForest(3000, 11);
    // Room for the 100 additions keeps the tree array in place during the loop.
    forest.trees.reserve(3100);
    auto root = BuildTreeBinaryTree(forest.Set());
    std::mt19937 random(5);
    // The range is wider than the terrain on purpose: after clamping, about two in seven
    // coordinates land exactly on a border, where a tree's box is likely to stick out of the
    // bounds built so far.
    std::uniform_real_distribution<float> unit(-0.2f, 1.2f);
    for (int k = 0; k < 100; ++k)
    {
        forest.Add(std::clamp(unit(random), 0.0f, 1.0f), std::clamp(unit(random), 0.0f, 1.0f));
        // The tree must be in the set before its index, the last one, is inserted.
        ASSERT_TRUE(
            InsertIntoTreeBinaryTree(root.get(), forest.Set(), int32_t(forest.trees.size()) - 1, nullptr));
    }
    std::vector<int32_t> all;
    ExpectBoundsHoldTrees(*root, forest.Set(), all);
    EXPECT_EQ(all.size(), 3100u);
}

// A classification from the leaves' and trees' distances alone, without the walk.
TEST(TreeCullTest, EqualsABruteForceClassification)
{
    Forest forest = RandomForest(10000, 3);
    const TreeSet set = forest.Set();
    auto root = BuildTreeBinaryTree(set);
    // The fade ends at 50 + 5 = 55 units and trees end at 500, so both the per-tree bands and
    // whole distant leaves occur on a terrain 2000 wide.
    const TreeDistances d = ComputeTreeDistances(50.0f, 500.0f, 5.0f, true);
    std::mt19937 random(17);
    TreeCullResult result;
    std::vector<TreeBinaryTree*> previous;
    size_t seenNear = 0, seenBillboards = 0, seenLeaves = 0;
    for (int pose = 0; pose < 50; ++pose)
    {
        const TreeCullView view = RandomView(random);
        // Culling writes temporaryDistance into the trees, hence the writable pointer beside the
        // set, which views the same array. The leaves of the last pose are passed in so that those
        // no longer visible can be released.
        CullTrees(*root, set, forest.trees.data(), d, view, previous, result);
        previous = result.visibleLeaves;
        // The near list is trimmed to the fade end before it is compared with the expected one.
        FilterNearTrees(result.nearTrees, forest.trees.data(), d.sqrFadeEndDistance);

        std::set<int32_t> nearTrees, billboards, leafTrees;
        std::set<TreeBinaryTree*> leaves;
        ForEachLeaf(*root,
                    [&](TreeBinaryTree& leaf)
                    {
                        const float d2 = SqrHorizontalDistanceToBox(view.position, leaf.bounds);
                        if (d2 > d.sqrTreeDistance)
                            return;
                        // A leaf wholly past the fade end is drawn as one batch, so one frustum
                        // test of its box decides for all its trees.
                        if (d2 > d.sqrFadeEndDistance)
                        {
                            if (IntersectAABBFrustum(leaf.bounds, view.planes))
                            {
                                leaves.insert(&leaf);
                                leafTrees.insert(leaf.instances.begin(), leaf.instances.end());
                            }
                            return;
                        }
                        // The leaf reaches into the fade distance, so its trees are sorted one by
                        // one. Near trees are kept without a frustum test, while billboards must
                        // also be in view.
                        for (const int32_t i : leaf.instances)
                        {
                            const float t2 = SqrHorizontalDistance(view.position, set.WorldPosition(i));
                            if (t2 < d.sqrFadeEndDistance)
                                nearTrees.insert(i);
                            else if (t2 < d.sqrTreeDistance &&
                                     IntersectAABBFrustum(set.WorldBox(i), view.planes))
                                billboards.insert(i);
                        }
                    });
        EXPECT_EQ(std::set<int32_t>(result.nearTrees.begin(), result.nearTrees.end()), nearTrees) << pose;
        // The sets above would hide duplicates; comparing the sizes reveals a tree listed twice.
        EXPECT_EQ(result.nearTrees.size(), nearTrees.size());
        EXPECT_EQ(std::set<int32_t>(result.billboards.begin(), result.billboards.end()), billboards) << pose;
        EXPECT_EQ(result.billboards.size(), billboards.size());
        // Billboards must be ordered from far to near.
        for (size_t k = 1; k < result.billboards.size(); ++k)
            EXPECT_GE(forest.trees[size_t(result.billboards[k - 1])].temporaryDistance,
                      forest.trees[size_t(result.billboards[k])].temporaryDistance);
        EXPECT_EQ(std::set<TreeBinaryTree*>(result.visibleLeaves.begin(), result.visibleLeaves.end()),
                  leaves);
        std::set<int32_t> drawnLeafTrees;
        for (TreeBinaryTree* leaf : result.visibleLeaves)
        {
            EXPECT_EQ(leaf->visibleState, 1);
            drawnLeafTrees.insert(leaf->instances.begin(), leaf->instances.end());
        }
        EXPECT_EQ(drawnLeafTrees, leafTrees);
        for (TreeBinaryTree* leaf : result.releasedLeaves)
            EXPECT_EQ(leaf->visibleState, 0);
        // Totals over the poses guard against a test that passes because a band was empty
        // throughout.
        seenNear += nearTrees.size();
        seenBillboards += billboards.size();
        seenLeaves += leaves.size();
    }
    // The poses reach every form.
    EXPECT_GT(seenNear, 0u);
    EXPECT_GT(seenBillboards, 100u);
    EXPECT_GT(seenLeaves, 10u);
}

TEST(TreeCullTest, LeafOrderFollowsTheOctant)
{
    Forest forest;
    std::mt19937 random(23);
    std::uniform_real_distribution<float> unit(0.4f, 0.6f);
    // 200 trees stay under the leaf limit of 500, and positions of 0.4 to 0.6 put them within 200
    // units of the world origin.
    for (int i = 0; i < 200; ++i)
        forest.Add(unit(random), unit(random));
    const TreeSet set = forest.Set();
    auto root = BuildTreeBinaryTree(set);
    ASSERT_TRUE(root->IsLeaf());
    // A copy, because culling reorders the leaf's own list.
    const std::vector<int32_t> built = root->instances;
    TreeCullView view;
    for (Plane& plane : view.planes)
        plane = Plane(Vector3f(0.0f, 1.0f, 0.0f), 1e6f); // everything inside

    // Inside the leaf horizontally: octant 4, the build order.
    const TreeDistances none = ComputeTreeDistances(0.0f, 1e5f, 0.0f, true);
    TreeCullResult result;
    view.position = Vector3f(0.0f, 10.0f, 0.0f);
    EXPECT_EQ(TreeLeafOctant(view.position, root->bounds), 4);
    // d2 is 0 inside: give the band no length so the leaf is still past it.
    TreeDistances inside = none;
    // With a fade end of 0 the test 0 > 0 would fail and send the trees down the per-tree path; 0
    // > -1 keeps the leaf whole.
    inside.sqrFadeEndDistance = -1.0f;
    CullTrees(*root, set, forest.trees.data(), inside, view, {}, result);
    ASSERT_EQ(result.visibleLeaves.size(), 1u);
    EXPECT_EQ(root->instances, built);
    // A leaf that has just become visible is reported as reordered even though its order is
    // unchanged.
    EXPECT_EQ(result.reorderedLeaves.size(), 1u);

    // Past max x and max z: octant 2, the smallest x + z first, the rest ascending.
    view.position = Vector3f(800.0f, 10.0f, 800.0f);
    // Copied first, because the same result object is both the source of the old leaves and the
    // target of the next call.
    std::vector<TreeBinaryTree*> previous = result.visibleLeaves;
    CullTrees(*root, set, forest.trees.data(), none, view, previous, result);
    EXPECT_EQ(root->octant, 2);
    ASSERT_EQ(result.reorderedLeaves.size(), 1u);
    // The leaf was visible in the previous call, so it is reordered but not new.
    EXPECT_TRUE(result.newLeaves.empty());
    // Terrain coordinates serve as well as world ones here, since x and z have the same scale. The
    // smallest sum is the tree farthest from a camera at (800, 800), so the order runs from far to
    // near.
    const auto sum = [&](int32_t i)
    { return forest.trees[size_t(i)].position.x + forest.trees[size_t(i)].position.z; };
    for (size_t k = 1; k < root->instances.size(); ++k)
        EXPECT_LE(sum(root->instances[k - 1]), sum(root->instances[k]));

    // A steady camera reorders nothing; the leaf stays drawn.
    previous = result.visibleLeaves;
    CullTrees(*root, set, forest.trees.data(), none, view, previous, result);
    EXPECT_TRUE(result.reorderedLeaves.empty());
    EXPECT_TRUE(result.releasedLeaves.empty());

    // Turned away (out of the frustum): released after one frame without it.
    for (Plane& plane : view.planes)
        plane = Plane(Vector3f(0.0f, 1.0f, 0.0f), -1e6f);
    previous = result.visibleLeaves;
    CullTrees(*root, set, forest.trees.data(), none, view, previous, result);
    EXPECT_TRUE(result.visibleLeaves.empty());
    ASSERT_EQ(result.releasedLeaves.size(), 1u);
    EXPECT_EQ(root->visibleState, 0);
}

TEST(TreeCullTest, BandsSortTreesByHorizontalDistance)
{
    // Billboards from 50, fade 5: distance 0, 50 and 52.5 are mesh trees, 55 a billboard.
    Forest forest;
    // Boxes without size make the frustum test depend on the tree's position alone.
    forest.bounds[0] = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
    // Dividing by the terrain width of 2000 turns world distances into terrain coordinates: 50
    // becomes 0.5 + 0.025 = 0.525.
    for (const float distance : {0.0f, 50.0f, 52.5f, 55.0f, 80.0f})
        forest.Add(0.5f + distance / 2000.0f, 0.5f);
    const TreeSet set = forest.Set();
    auto root = BuildTreeBinaryTree(set);
    TreeCullView view;
    for (Plane& plane : view.planes)
        plane = Plane(Vector3f(0.0f, 1.0f, 0.0f), 1e6f);
    // The camera is 500 units up, far beyond the fade end of 55, yet the tree at the origin must
    // count as distance 0 because height is ignored.
    view.position = Vector3f(0.0f, 500.0f, 0.0f);
    const TreeDistances d = ComputeTreeDistances(50.0f, 5000.0f, 5.0f, true);
    TreeCullResult result;
    CullTrees(*root, set, forest.trees.data(), d, view, {}, result);
    FilterNearTrees(result.nearTrees, forest.trees.data(), d.sqrFadeEndDistance);
    EXPECT_EQ(result.nearTrees, (std::vector<int32_t>{0, 1, 2}));
    // Tree 4 at 80 units comes before tree 3 at 55, the farthest first.
    EXPECT_EQ(result.billboards, (std::vector<int32_t>{4, 3}));
}
