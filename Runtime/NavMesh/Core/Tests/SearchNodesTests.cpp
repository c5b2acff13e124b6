/*
 * Pins the building blocks of the path search: the hash of polygon references, the pool that hands
 * out one node per reference, and the heap that yields the node with the lowest total. The tests
 * expect exact values, including the order among equal totals, so a change that merely reorders
 * ties fails here too. In the heap tests the nodes live in local arrays and the heap hands back
 * pointers to them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/NavMesh/Core/Internal/SearchNodes.h"

namespace
{
TEST(SearchNodePool, TheMixOfAReference)
{
    const struct
    {
        uint32_t ref, mixed;
    } cases[] = {{0u, 0x4636B9C9u}, {1u, 0x62BAF5A0u}};
    for (const auto& c : cases)
        EXPECT_EQ(dtHashRef(c.ref), c.mixed) << c.ref;
    // Its first step, ~(h * 0x7FFF), is h + ~(h << 15) in 32 bits.
    for (uint32_t h : {0u, 1u, 0x12345678u, 0xFFFFFFFFu, 0x80000000u})
        EXPECT_EQ(~(h * 0x7FFFu), h + ~(h << 15)) << h;
}

TEST(SearchNodePool, HashSizeIsAQuarterOfTheNodesAsAPowerOfTwo)
{
    EXPECT_EQ(dtNodePoolHashSize(2048), 512);
    EXPECT_EQ(dtNodePoolHashSize(64), 16);
    // 100 / 4 is 25, which goes up to 32; below, 3 / 4 would leave 0, and one bucket remains.
    EXPECT_EQ(dtNodePoolHashSize(100), 32);
    EXPECT_EQ(dtNodePoolHashSize(3), 1);
}

TEST(SearchNodePool, AcquireFindsTheSameNodeAndAnswersNonePastMaxNodes)
{
    dtSearchNodePool pool;
    ASSERT_TRUE(pool.init(4, 2));
    std::vector<dtSearchNode*> nodes;
    for (dtPolyHandle ref = 1; ref <= 4; ++ref)
        nodes.push_back(pool.acquireNode(ref));
    for (dtPolyHandle ref = 1; ref <= 4; ++ref)
    {
        ASSERT_NE(nodes[ref - 1], nullptr);
        EXPECT_EQ(nodes[ref - 1]->id, ref);
        // The pool is full by now, so this can succeed only by finding the existing node.
        EXPECT_EQ(pool.acquireNode(ref), nodes[ref - 1]);
        EXPECT_EQ(pool.lookupNode(ref), nodes[ref - 1]);
    }
    EXPECT_EQ(pool.acquireNode(5), nullptr);
    EXPECT_EQ(pool.lookupNode(5), nullptr);
    // Clearing forgets the old references and makes room again, so reference 5, refused above, now
    // gets a node.
    pool.clear();
    EXPECT_EQ(pool.lookupNode(1), nullptr);
    EXPECT_NE(pool.acquireNode(5), nullptr);
}

TEST(SearchHeap, PopsByTotalWithTiesInTheHeapsOrder)
{
    // Totals with ties; ids give each node's push position.
    const float totals[10] = {5, 3, 3, 8, 1, 3, 9, 1, 5, 2};
    dtSearchNode nodes[10] = {};
    dtSearchHeap heap;
    ASSERT_TRUE(heap.init(10));
    for (int i = 0; i < 10; ++i)
    {
        nodes[i].total = totals[i];
        nodes[i].id = static_cast<dtPolyHandle>(i);
        heap.push(&nodes[i]);
    }
    std::vector<dtPolyHandle> order;
    while (!heap.empty())
        order.push_back(heap.pop()->id);
    // An equal total stays below its parent and the right child is taken only when strictly
    // smaller: of the ties, 1 comes out before 2, and 8 before 0.
    const std::vector<dtPolyHandle> expected = {4, 7, 9, 1, 2, 5, 8, 0, 3, 6};
    // Read as totals, these ids are 1, 1, 2, 3, 3, 3, 5, 5, 8, 9.
    EXPECT_EQ(order, expected);
}

TEST(SearchHeap, ModifyMovesALoweredNodeUp)
{
    dtSearchNode nodes[4] = {};
    dtSearchHeap heap;
    ASSERT_TRUE(heap.init(4));
    for (int i = 0; i < 4; ++i)
    {
        nodes[i].total = static_cast<float>(i + 1);
        nodes[i].id = static_cast<dtPolyHandle>(i);
        heap.push(&nodes[i]);
    }
    // The total is changed first and the heap told afterwards. Node 3 drops from 4 to 0.5 and so
    // passes node 0, whose total is 1.
    nodes[3].total = 0.5f;
    heap.modify(&nodes[3]);
    EXPECT_EQ(heap.pop()->id, 3u);
    EXPECT_EQ(heap.pop()->id, 0u);
}
} // namespace
