/*
 * Checks how a Polygon2D passes through serialization in three ways: the type tree built from it,
 * the exact bytes written and read back, and reading data whose point count cannot be true. The
 * first two tests pin the same layout from two sides, so a change to the transfer code that alters
 * the format should show up in both.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Serialize/Polygon2DTransfer.h"
#include "Runtime/Serialize/Testing/TransferTestSupport.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"

namespace
{
TEST(Polygon2DTransfer, TypeTreeNamesThePathsAndTheirPoints)
{
    Polygon2D polygon;
    TypeTreeNode tree;
    TypeTreeBuilder builder(0, tree, &polygon, static_cast<int32_t>(sizeof(polygon)));
    builder.Transfer(polygon, "Base");
    // Each row starts with the depth, type, name and byte size. Size is -1 where the length
    // varies, and Vector2f is 8 because it holds two 4-byte floats. The fifth value counts the
    // nodes in order from 0 to 9.
    ExpectTree(tree, {
                         {0, "Polygon2D", "Base", -1, 0, 0, 0},
                         {1, "vector", "m_Paths", -1, 1, 0, 0},
                         {2, "Array", "Array", -1, 2, 0, 1},
                         {3, "int", "size", 4, 3, 0, 0},
                         {3, "vector", "data", -1, 4, 0, 0},
                         {4, "Array", "Array", -1, 5, 0, 1},
                         {5, "int", "size", 4, 6, 0, 0},
                         {5, "Vector2f", "data", 8, 7, 0, 0},
                         {6, "float", "x", 4, 8, 0, 0},
                         {6, "float", "y", 4, 9, 0, 0},
                     });
}

TEST(Polygon2DTransfer, PathsRoundTrip)
{
    const Vector2f first[] = {{1, 2}, {3, 4}};
    const Vector2f third[] = {{5, 6}};
    Polygon2D polygon;
    polygon.SetPathCount(3);
    polygon.SetPath(0, first, 2);
    polygon.SetPath(2, third, 1);

    const std::vector<uint8_t> bytes = WriteToBytes(polygon);
    // Each path is its point count followed by its points. The unset path 1 still writes a count
    // of 0, which keeps path 2 at index 2 on reading.
    EXPECT_EQ(bytes, ExpectedBytes()
                         .Int(3)
                         .Int(2)
                         .Float(1)
                         .Float(2)
                         .Float(3)
                         .Float(4)
                         .Int(0)
                         .Int(1)
                         .Float(5)
                         .Float(6)
                         .bytes);

    Polygon2D read;
    EXPECT_EQ(ReadFromBytes(read, bytes), bytes.size());
    ASSERT_EQ(read.GetPathCount(), 3u);
    EXPECT_EQ(read.GetPath(0).size(), 2u);
    EXPECT_EQ(read.GetPath(0)[1].y, 4.0f);
    EXPECT_TRUE(read.GetPath(1).empty());
    EXPECT_EQ(read.GetPath(2)[0].x, 5.0f);
    EXPECT_EQ(read.GetPath(2).get_memory_label(), kMemDynamicArray);
}

// A point count larger than the bytes left reads as no points; nothing is read past the end.
TEST(Polygon2DTransfer, CountsBeyondTheDataReadAsEmpty)
{
    LogCapture capture;
    Polygon2D read;
    // One path claims 1000000 points, yet a single float follows, less than even one 8-byte point.
    // The path itself is kept, empty, and something must be logged.
    const std::vector<uint8_t> bytes = ExpectedBytes().Int(1).Int(1000000).Float(1).bytes;
    ReadFromBytes(read, bytes);
    ASSERT_EQ(read.GetPathCount(), 1u);
    EXPECT_TRUE(read.GetPath(0).empty());
    EXPECT_FALSE(capture.Empty());
}
} // namespace
