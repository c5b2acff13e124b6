/*
 * Checks how objects are turned into bytes and back, described by type trees, and copied onto each
 * other. Fill and FixtureBytes belong together: one sets the fields, the other spells out the
 * bytes they must give, with the reference left open because its form depends on the transfer
 * flags. A change to the fixture's fields has to be made in both and in the expected tree. The
 * copy tests look at the destination's values and at the post-load mode it recorded, and the last
 * test cuts the input short.
 */
#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/Testing/TransferTestSupport.h"
#include "Runtime/Serialize/Tests/Support/FixtureClasses.h"
#include "Runtime/Serialize/Tests/Support/ReferenceHooks.h"

namespace
{
// Leaves m_Visible alone, so the tests expect it to be false.
void Fill(TransferFixture& fixture)
{
    fixture.m_Enabled = true;
    fixture.m_Count = 7;
    fixture.m_Values = {1, 2};
    fixture.m_Name = "abc";
    fixture.m_Target.SetInstanceID(20);
    // Five bytes, not a multiple of four, so that padding must follow the blob.
    fixture.m_Blob = {9, 8, 7, 6, 5};
}

// The fixture's bytes around the 8 bytes of its reference.
std::vector<uint8_t> FixtureBytes(const std::vector<uint8_t>& reference)
{
    // Two bools and two bytes of padding, the count 7, the array's length 2 with its values 1 and
    // 2, then the string's length 3 with its characters and one byte of padding: 28 bytes.
    const uint8_t before[] = {1, 0, 0, 0, 7, 0, 0, 0, 2, 0, 0,   0,   1,   0,
                              0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // The blob's length, its five bytes and three of padding.
    const uint8_t after[] = {5, 0, 0, 0, 9, 8, 7, 6, 5, 0, 0, 0};
    std::vector<uint8_t> bytes(std::begin(before), std::end(before));
    for (uint8_t byte : reference)
        bytes.push_back(byte);
    for (uint8_t byte : after)
        bytes.push_back(byte);
    return bytes;
}

// The field must belong to the given object, as the result is the distance between their two
// addresses.
int32_t OffsetIn(const Object& object, const void* field)
{
    return static_cast<int32_t>(static_cast<const uint8_t*>(field) -
                                reinterpret_cast<const uint8_t*>(&object));
}

std::vector<uint8_t> Bytes(const dynamic_array<uint8_t>& bytes)
{
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}
} // namespace

TEST(ObjectTransfer, FixtureWritesReferencesInFileFormWithFileReferences)
{
    // Supplies the mapping between instance IDs and file references, here instance 20 to file 1
    // and path 10, and back again when reading.
    ReferenceHooks hooks;
    TransferFixture fixture(kMemBaseObject);
    Fill(fixture);
    dynamic_array<uint8_t> bytes;
    WriteObjectToMemory(fixture, bytes, kTransferFileReferences);
    EXPECT_EQ(FixtureBytes({1, 0, 0, 0, 10, 0, 0, 0}), Bytes(bytes));

    TransferFixture back(kMemBaseObject);
    ReadObjectFromMemory(back, bytes, kTransferFileReferences);
    EXPECT_TRUE(back.m_Enabled);
    EXPECT_FALSE(back.m_Visible);
    EXPECT_EQ(7, back.m_Count);
    EXPECT_EQ(fixture.m_Values, back.m_Values);
    EXPECT_EQ("abc", back.m_Name);
    EXPECT_EQ(20, back.m_Target.GetInstanceID());
    EXPECT_EQ(Bytes(fixture.m_Blob), Bytes(back.m_Blob));
}

TEST(ObjectTransfer, FixtureWritesInstanceIDsWithoutFileReferences)
{
    ReferenceHooks hooks;
    TransferFixture fixture(kMemBaseObject);
    Fill(fixture);
    dynamic_array<uint8_t> bytes;
    WriteObjectToMemory(fixture, bytes, 0);
    // The instance ID itself fills the first word, and the second is zero. The reference starts at
    // byte 28, so that second word is at byte 32.
    EXPECT_EQ(FixtureBytes({20, 0, 0, 0, 0, 0, 0, 0}), Bytes(bytes));

    // Without the flag the second word is ignored.
    bytes[32] = 0x55;
    TransferFixture back(kMemBaseObject);
    ReadObjectFromMemory(back, bytes, 0);
    EXPECT_EQ(20, back.m_Target.GetInstanceID());
}

TEST(ObjectTransfer, FixtureTypeTree)
{
    TransferFixture fixture(kMemBaseObject);
    TypeTreeNode tree;
    GenerateTypeTree(fixture, tree, 0);
    // The nodes are listed depth first, parents before children, with the depth in front. A size
    // of -1 stands for a node whose length depends on its contents, while m_Target has 8 for its
    // two ints.
    ExpectTree(tree, {
                         {0, "TextAsset", "Base", -1, 0, kMetaChildAligns, 0},
                         {1, "bool", "m_Enabled", 1, 1, 0, 0},
                         {1, "bool", "m_Visible", 1, 2, kMetaAlignAfter, 0},
                         {1, "int", "m_Count", 4, 3, 0, 0},
                         {1, "vector", "m_Values", -1, 4, 0, 0},
                         {2, "Array", "Array", -1, 5, 0, 1},
                         {3, "int", "size", 4, 6, 0, 0},
                         {3, "int", "data", 4, 7, 0, 0},
                         {1, "string", "m_Name", -1, 8, kMetaChildAligns, 0},
                         {2, "Array", "Array", -1, 9, kMetaAlignAfter, 1},
                         {3, "int", "size", 4, 10, 0, 0},
                         {3, "char", "data", 1, 11, 0, 0},
                         {1, "PPtr<Object>", "m_Target", 8, 12, 0, 0},
                         {2, "int", "m_FileID", 4, 13, kMetaReferencePart, 0},
                         {2, "int", "m_PathID", 4, 14, kMetaReferencePart, 0},
                         {1, "TypelessData", "m_Blob", -1, 15, kMetaAlignAfter, 1},
                         {2, "int", "size", 4, 16, 0, 0},
                         {2, "UInt8", "data", 1, 17, 0, 0},
                     });
    // Offsets are relative to the object, so the root is at 0, and m_FileID shares the offset of
    // the reference it begins.
    EXPECT_EQ(0, tree.byteOffset);
    EXPECT_EQ(OffsetIn(fixture, &fixture.m_Count), FindTypeTreeNodeByPath(tree, "m_Count")->byteOffset);
    EXPECT_EQ(OffsetIn(fixture, &fixture.m_Target),
              FindTypeTreeNodeByPath(tree, "m_Target.m_FileID")->byteOffset);

    TypeTreeNode again;
    // The memory-copy flag must not change the tree.
    GenerateTypeTree(fixture, again, kTransferMemoryCopy);
    EXPECT_TRUE(TypeTreesEqual(tree, again));
}

TEST(ObjectTransfer, CopySerializedObjectCopiesAndPostLoadsAsAClone)
{
    IntFixture source(kMemBaseObject);
    source.m_Value = 77;
    IntFixture destination(kMemBaseObject);
    CopySerializedObject(source, destination);
    EXPECT_EQ(77, destination.m_Value);
    // The destination is also post-loaded, with the mode for objects created at run time rather
    // than for loaded ones.
    EXPECT_EQ(kPostLoadCreatedAtRunTime, destination.postLoadMode);
}

TEST(ObjectTransfer, CopySerializedObjectRefusesAnotherClass)
{
    IntFixture mesh(kMemBaseObject);
    mesh.m_Value = 5;
    TransferFixture text(kMemBaseObject);
    text.m_Count = 9;
    LogCapture capture;
    // Tried in both directions, since neither class may be copied onto the other.
    CopySerializedObject(mesh, text);
    CopySerializedObject(text, mesh);
    EXPECT_EQ(2, capture.Count("Source and Destination Types do not match"));
    EXPECT_EQ(5, mesh.m_Value);
    // Still the initial value, which shows that a refused copy does not post-load the destination
    // either.
    EXPECT_EQ(-1, mesh.postLoadMode);
    EXPECT_EQ(9, text.m_Count);
}

TEST(ObjectTransfer, CopySerializedObjectComparesTheLayoutsOfScriptBackedObjects)
{
    ScriptFixture source(kMemBaseObject);
    // Only the source is marked; the destination has the same class and fields, so the copy goes
    // through without a message.
    source.scriptBacked = true;
    source.m_Value = 3;
    ScriptFixture destination(kMemBaseObject);
    LogCapture capture;
    CopySerializedObject(source, destination);
    EXPECT_TRUE(capture.Empty());
    EXPECT_EQ(3, destination.m_Value);
}

TEST(ObjectTransfer, ReadingPastTheBytesIsReported)
{
    TransferFixture fixture(kMemBaseObject);
    dynamic_array<uint8_t> bytes;
    // Enough for m_Enabled and nothing else.
    bytes.push_back(1);
    LogCapture capture;
    ReadObjectFromMemory(fixture, bytes, 0);
    EXPECT_TRUE(fixture.m_Enabled);
    // Fields after the failure read as zeros instead of keeping the reader at the bad position.
    EXPECT_EQ(0, fixture.m_Count);
    // The second bool passes both the source's and the object's end.
    EXPECT_EQ(2, capture.Count("The file 'MemoryStream' is corrupted! Remove it and launch vexel again!\n"
                               "[Position out of bounds! 2 > 1]"));
    // One message for each of the two limits, both at 1. The total shows that the many later
    // fields add none.
    EXPECT_EQ(2u, capture.Texts().size());
}
