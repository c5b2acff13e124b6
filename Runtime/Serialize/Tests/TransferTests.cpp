#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Serialize/Testing/TransferTestSupport.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"

namespace
{
struct TwoBoolsAndAnInt
{
    DECLARE_SERIALIZE(TwoBoolsAndAnInt)
    bool m_A = false;
    bool m_B = false;
    int32_t m_Value = 0;
};

template <class TransferFunction> void TwoBoolsAndAnInt::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_A);
    TRANSFER(m_B);
    transfer.Align();
    TRANSFER(m_Value);
}

struct Arrays
{
    DECLARE_SERIALIZE(Arrays)
    core::vector<int32_t> m_Ints;
    dynamic_array<float> m_Floats;
    core::vector<core::string> m_Names;
    core::vector<uint8_t> m_Bytes;
    dynamic_array<bool> m_Flags;
    core::vector<TwoBoolsAndAnInt> m_Groups;
    int16_t m_Short = 0;
    double m_Double = 0;
};

template <class TransferFunction> void Arrays::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Ints);
    TRANSFER(m_Floats);
    TRANSFER(m_Names);
    TRANSFER(m_Bytes);
    TRANSFER(m_Flags);
    TRANSFER(m_Groups);
    TRANSFER(m_Short);
    transfer.Align();
    TRANSFER(m_Double);
}

struct Blob
{
    DECLARE_SERIALIZE(Blob)
    dynamic_array<uint8_t> m_Data;
};

template <class TransferFunction> void Blob::Transfer(TransferFunction& transfer)
{
    uint32_t size = m_Data.size();
    transfer.TransferTypelessDataHeader(&size, "m_Data");
    if constexpr (TransferFunction::IsReading())
        m_Data.resize_uninitialized(size);
    transfer.TransferTypelessData(size, m_Data.data());
}

template <class T> void AppendWord(std::vector<uint8_t>& bytes, T value)
{
    const size_t at = bytes.size();
    bytes.resize(at + sizeof(T));
    std::memcpy(bytes.data() + at, &value, sizeof(T));
}
} // namespace

TEST(BinaryTransfer, TwoBoolsAlignedThenAnIntTakeEightBytes)
{
    TwoBoolsAndAnInt value;
    value.m_A = true;
    value.m_Value = 0x11223344;
    EXPECT_EQ((std::vector<uint8_t>{1, 0, 0, 0, 0x44, 0x33, 0x22, 0x11}), WriteToBytes(value));
}

TEST(BinaryTransfer, ArraysRoundTripWithTheirCountsAndAlignment)
{
    Arrays value;
    value.m_Ints = {1, -2, 3};
    value.m_Floats = {0.5f, -1.25f};
    value.m_Names = {"ab", "c"};
    value.m_Bytes = {7, 8, 9};
    value.m_Flags = {true, false, true, true, true};
    TwoBoolsAndAnInt group;
    group.m_B = true;
    group.m_Value = 42;
    value.m_Groups = {group, group};
    value.m_Short = -3;
    value.m_Double = 2.5;

    std::vector<uint8_t> expected;
    AppendWord<int32_t>(expected, 3);
    AppendWord<int32_t>(expected, 1);
    AppendWord<int32_t>(expected, -2);
    AppendWord<int32_t>(expected, 3);
    AppendWord<int32_t>(expected, 2);
    AppendWord<float>(expected, 0.5f);
    AppendWord<float>(expected, -1.25f);
    // Each string is aligned after its characters.
    AppendWord<int32_t>(expected, 2);
    AppendWord<int32_t>(expected, 2);
    expected.insert(expected.end(), {'a', 'b', 0, 0});
    AppendWord<int32_t>(expected, 1);
    expected.insert(expected.end(), {'c', 0, 0, 0});
    // Byte arrays are aligned after their bytes.
    AppendWord<int32_t>(expected, 3);
    expected.insert(expected.end(), {7, 8, 9, 0});
    AppendWord<int32_t>(expected, 5);
    expected.insert(expected.end(), {1, 0, 1, 1, 1, 0, 0, 0});
    AppendWord<int32_t>(expected, 2);
    for (int i = 0; i < 2; ++i)
    {
        expected.insert(expected.end(), {0, 1, 0, 0});
        AppendWord<int32_t>(expected, 42);
    }
    AppendWord<int16_t>(expected, -3);
    expected.insert(expected.end(), {0, 0});
    AppendWord<double>(expected, 2.5);

    const std::vector<uint8_t> bytes = WriteToBytes(value);
    EXPECT_EQ(expected, bytes);

    Arrays back;
    EXPECT_EQ(bytes.size(), ReadFromBytes(back, bytes));
    EXPECT_EQ(value.m_Ints, back.m_Ints);
    EXPECT_EQ(std::vector<float>(value.m_Floats.begin(), value.m_Floats.end()),
              std::vector<float>(back.m_Floats.begin(), back.m_Floats.end()));
    EXPECT_EQ(value.m_Names, back.m_Names);
    EXPECT_EQ(value.m_Bytes, back.m_Bytes);
    EXPECT_EQ(std::vector<bool>(value.m_Flags.begin(), value.m_Flags.end()),
              std::vector<bool>(back.m_Flags.begin(), back.m_Flags.end()));
    ASSERT_EQ(2u, back.m_Groups.size());
    EXPECT_TRUE(back.m_Groups[1].m_B);
    EXPECT_EQ(42, back.m_Groups[1].m_Value);
    EXPECT_EQ(-3, back.m_Short);
    EXPECT_EQ(2.5, back.m_Double);
}

TEST(BinaryTransfer, StoredBoolBytesOtherThanOneReadAsTrue)
{
    TwoBoolsAndAnInt value;
    EXPECT_EQ(8u, ReadFromBytes(value, {2, 0xFF, 0, 0, 5, 0, 0, 0}));
    EXPECT_TRUE(value.m_A);
    EXPECT_TRUE(value.m_B);
    EXPECT_EQ(5, value.m_Value);
}

TEST(BinaryTransfer, CountsThatCannotFitInTheObjectReadAsEmpty)
{
    struct Case
    {
        int32_t count;
        const char* message;
    };
    // The elements of a count need 4 bytes each; the object, the whole source, has 4 bytes
    // after the count. Passing the source's end and the object's end log a line each.
    const Case cases[] = {
        {2, "The file 'MemoryStream' is corrupted! Remove it and launch vexel again!\n"
            "[Position out of bounds! 12 > 8]"},
        {-1, "The file 'MemoryStream' is corrupted! Remove it and launch vexel again!\n"
             "[Position out of bounds! 17179869184 > 8]"},
        {0x40000000, "The file 'MemoryStream' is corrupted! Remove it and launch vexel again!\n"
                     "[Position out of bounds! 4294967300 > 8]"},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes;
        AppendWord<int32_t>(bytes, c.count);
        AppendWord<int32_t>(bytes, 9);
        core::vector<int32_t> ints;
        LogCapture capture;
        ReadFromBytes(ints, bytes);
        EXPECT_TRUE(ints.empty()) << c.count;
        EXPECT_EQ((std::vector<std::string>{c.message, c.message}), capture.Texts()) << c.count;
    }
}

TEST(BinaryTransfer, TypelessDataRoundTripsPaddedAndCanBeSkipped)
{
    Blob blob;
    blob.m_Data = {9, 8, 7, 6, 5};
    const std::vector<uint8_t> bytes = WriteToBytes(blob);
    EXPECT_EQ((std::vector<uint8_t>{5, 0, 0, 0, 9, 8, 7, 6, 5, 0, 0, 0}), bytes);

    Blob back;
    EXPECT_EQ(bytes.size(), ReadFromBytes(back, bytes));
    EXPECT_EQ((std::vector<uint8_t>{9, 8, 7, 6, 5}),
              std::vector<uint8_t>(back.m_Data.begin(), back.m_Data.end()));

    dynamic_array<uint8_t> stored;
    stored.assign(bytes.begin(), bytes.end());
    MemoryCacheReader source(stored);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().InitRead(source, 0, stored.size());
    uint32_t size = 0;
    transfer.TransferTypelessDataHeader(&size);
    EXPECT_EQ(5u, size);
    transfer.TransferTypelessData(size, nullptr);
    EXPECT_EQ(12u, transfer.GetCachedReader().End());
}

TEST(BinaryTransfer, TypelessDataLargerThanTheObjectReadsAsEmpty)
{
    std::vector<uint8_t> bytes;
    AppendWord<uint32_t>(bytes, 100);
    bytes.resize(12);
    Blob back;
    LogCapture capture;
    ReadFromBytes(back, bytes);
    EXPECT_EQ(0u, back.m_Data.size());
    EXPECT_EQ(2, capture.Count("The file 'MemoryStream' is corrupted! Remove it and launch vexel again!\n"
                               "[Position out of bounds! 104 > 12]"));
}

namespace
{
template <class T> void BuildTree(T& value, TypeTreeNode& tree, TransferInstructionFlags flags = 0)
{
    TypeTreeBuilder builder(flags, tree, &value, sizeof(T));
    builder.Transfer(value, "Base");
}

struct Debuggable
{
    DECLARE_SERIALIZE(Debuggable)
    int32_t m_Seen = 0;
    int32_t m_DebugOnly = 0;
    float m_After = 0;
};

template <class TransferFunction> void Debuggable::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    TRANSFER(m_Seen);
    transfer.Transfer(m_DebugOnly, "m_DebugOnly", kMetaDebugOnly);
    TRANSFER(m_After);
}

int32_t g_Global = 0;

struct Mixed
{
    DECLARE_SERIALIZE(Mixed)
    int32_t m_Int = 0;
    core::vector<int32_t> m_Values;
    core::string m_Name;
    Blob m_Blob;
};

template <class TransferFunction> void Mixed::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Int);
    TRANSFER(m_Values);
    TRANSFER(m_Name);
    TRANSFER(m_Blob);
}

struct ElementMarked
{
    DECLARE_SERIALIZE(ElementMarked)
    core::vector<int32_t> m_Marked;
    core::vector<int32_t> m_Plain;
};

template <class TransferFunction> void ElementMarked::Transfer(TransferFunction& transfer)
{
    TransferWithElementMetaFlags(transfer, m_Marked, "m_Marked", kMetaDebugOnly, kMetaCompactStyle);
    TRANSFER(m_Plain);
}

struct PointsOutside
{
    DECLARE_SERIALIZE(PointsOutside)
    int32_t m_Inside = 0;
};

template <class TransferFunction> void PointsOutside::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Inside);
    transfer.Transfer(g_Global, "m_Global");
}
} // namespace

TEST(TypeTreeBuilder, DescribesFieldsWithSizesIndicesAndAlignment)
{
    TwoBoolsAndAnInt value;
    TypeTreeNode tree;
    BuildTree(value, tree);
    ExpectTree(tree, {
                         {0, "TwoBoolsAndAnInt", "Base", 6, 0, kMetaChildAligns, 0},
                         {1, "bool", "m_A", 1, 1, 0, 0},
                         {1, "bool", "m_B", 1, 2, kMetaAlignAfter, 0},
                         {1, "int", "m_Value", 4, 3, 0, 0},
                     });
    EXPECT_EQ(0, tree.byteOffset);
    EXPECT_EQ(static_cast<int32_t>(offsetof(TwoBoolsAndAnInt, m_Value)), tree.children.back().byteOffset);
    EXPECT_EQ(&value.m_Value, tree.children.back().directData);
}

TEST(TypeTreeBuilder, ArraysStringsAndTypelessDataHaveVariableSize)
{
    Mixed value;
    TypeTreeNode tree;
    BuildTree(value, tree);
    ExpectTree(tree, {
                         {0, "Mixed", "Base", -1, 0, kMetaChildAligns, 0},
                         {1, "int", "m_Int", 4, 1, 0, 0},
                         {1, "vector", "m_Values", -1, 2, 0, 0},
                         {2, "Array", "Array", -1, 3, 0, 1},
                         {3, "int", "size", 4, 4, 0, 0},
                         {3, "int", "data", 4, 5, 0, 0},
                         {1, "string", "m_Name", -1, 6, kMetaChildAligns, 0},
                         {2, "Array", "Array", -1, 7, kMetaAlignAfter, 1},
                         {3, "int", "size", 4, 8, 0, 0},
                         {3, "char", "data", 1, 9, 0, 0},
                         {1, "Blob", "m_Blob", -1, 10, kMetaChildAligns, 0},
                         {2, "TypelessData", "m_Data", -1, 11, kMetaAlignAfter, 1},
                         {3, "int", "size", 4, 12, 0, 0},
                         {3, "UInt8", "data", 1, 13, 0, 0},
                     });
}

TEST(TypeTreeBuilder, AnArrayGivenElementFlagsMarksItsElementOnly)
{
    ElementMarked value;
    value.m_Marked = {1, 2};
    value.m_Plain = {3};
    TypeTreeNode tree;
    BuildTree(value, tree);
    ExpectTree(tree, {
                         {0, "ElementMarked", "Base", -1, 0, 0, 0},
                         {1, "vector", "m_Marked", -1, 1, kMetaDebugOnly, 0},
                         {2, "Array", "Array", -1, 2, kMetaDebugOnly, 1},
                         {3, "int", "size", 4, 3, kMetaDebugOnly, 0},
                         {3, "int", "data", 4, 4, kMetaDebugOnly | kMetaCompactStyle, 0},
                         {1, "vector", "m_Plain", -1, 5, 0, 0},
                         {2, "Array", "Array", -1, 6, 0, 1},
                         {3, "int", "size", 4, 7, 0, 0},
                         {3, "int", "data", 4, 8, 0, 0},
                     });
    // The data visitors move the arrays as any others.
    std::vector<uint8_t> bytes;
    for (const int32_t word : {2, 1, 2, 1, 3})
        AppendWord(bytes, word);
    EXPECT_EQ(bytes, WriteToBytes(value));
}

TEST(TypeTreeBuilder, DebugOnlyFieldsGetNoIndexWhenAsked)
{
    Debuggable value;
    TypeTreeNode tree;
    BuildTree(value, tree, kTransferSkipDebugFieldIndex);
    EXPECT_EQ(2, tree.version);
    ExpectTree(tree, {
                         {0, "Debuggable", "Base", 12, 0, 0, 0},
                         {1, "int", "m_Seen", 4, 1, 0, 0},
                         {1, "int", "m_DebugOnly", 4, -1, kMetaDebugOnly, 0},
                         {1, "float", "m_After", 4, 2, 0, 0},
                     });

    TypeTreeNode indexed;
    BuildTree(value, indexed);
    EXPECT_EQ(2, FindTypeTreeNodeByPath(indexed, "m_DebugOnly")->index);
    EXPECT_EQ(3, FindTypeTreeNodeByPath(indexed, "m_After")->index);
}

TEST(TypeTreeBuilder, FieldOutsideTheObjectKeepsOffsetMinusOne)
{
    PointsOutside value;
    TypeTreeNode tree;
    BuildTree(value, tree);
    EXPECT_EQ(0, FindTypeTreeNodeByPath(tree, "m_Inside")->byteOffset);
    EXPECT_EQ(-1, FindTypeTreeNodeByPath(tree, "m_Global")->byteOffset);
    EXPECT_EQ(&g_Global, FindTypeTreeNodeByPath(tree, "m_Global")->directData);
}

TEST(TypeTree, FindByPathFollowsFieldNames)
{
    Arrays value;
    TypeTreeNode tree;
    BuildTree(value, tree);
    const TypeTreeNode* element = FindTypeTreeNodeByPath(tree, "m_Groups.Array.data.m_Value");
    ASSERT_NE(nullptr, element);
    EXPECT_EQ("int", element->typeName);
    EXPECT_EQ(nullptr, FindTypeTreeNodeByPath(tree, "m_Groups.Array.nothing"));
    EXPECT_EQ(nullptr, FindTypeTreeNodeByPath(tree, "Base"));
    EXPECT_EQ(nullptr, FindTypeTreeNodeByPath(tree, "m_Groups."));
    EXPECT_EQ(nullptr, FindTypeTreeNodeByPath(tree, "m_Ints.Arra"));
}

TEST(TypeTree, EqualityIgnoresIndicesArrayFlagsAndOtherMetaflags)
{
    Arrays value;
    TypeTreeNode a;
    BuildTree(value, a);
    TypeTreeNode b(a);
    EXPECT_TRUE(TypeTreesEqual(a, b));

    TypeTreeNode& node = const_cast<TypeTreeNode&>(*FindTypeTreeNodeByPath(b, "m_Ints.Array"));
    node.index = 99;
    node.isArray = 0;
    node.metaFlags |= kMetaDebugOnly;
    EXPECT_TRUE(TypeTreesEqual(a, b));

    struct Change
    {
        const char* path;
        void (*apply)(TypeTreeNode&);
    };
    const Change changes[] = {
        {"m_Ints.Array.size", [](TypeTreeNode& n) { n.version = 2; }},
        {"m_Ints", [](TypeTreeNode& n) { n.byteSize = 4; }},
        {"m_Short", [](TypeTreeNode& n) { n.fieldName = "m_Shorts"; }},
        {"m_Short", [](TypeTreeNode& n) { n.typeName = "UInt16"; }},
        {"m_Short", [](TypeTreeNode& n) { n.metaFlags &= ~TransferMetaFlags(kMetaAlignAfter); }},
        {"m_Groups.Array", [](TypeTreeNode& n) { n.children.pop_back(); }},
    };
    for (const Change& change : changes)
    {
        TypeTreeNode changed(a);
        change.apply(const_cast<TypeTreeNode&>(*FindTypeTreeNodeByPath(changed, change.path)));
        EXPECT_FALSE(TypeTreesEqual(a, changed)) << change.path;
    }
}

TEST(TypeTree, CopyRebuildsParentLinksAndDropsDataPointers)
{
    Arrays value;
    TypeTreeNode tree;
    BuildTree(value, tree);
    TypeTreeNode copy;
    copy = tree;
    const TypeTreeNode* element = FindTypeTreeNodeByPath(copy, "m_Names.Array.data.Array.size");
    ASSERT_NE(nullptr, element);
    const TypeTreeNode* up = element;
    int depth = 0;
    while (up->parent != nullptr)
    {
        up = up->parent;
        ++depth;
    }
    EXPECT_EQ(&copy, up);
    EXPECT_EQ(5, depth);
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, "m_Names.Array.data.Array.size")->index, element->index);
    EXPECT_EQ(-1, FindTypeTreeNodeByPath(copy, "m_Ints")->byteOffset);
    EXPECT_EQ(nullptr, FindTypeTreeNodeByPath(copy, "m_Ints")->directData);

    // Assigning a subtree of itself to a tree.
    copy = *FindTypeTreeNodeByPath(copy, "m_Groups.Array.data");
    EXPECT_EQ("TwoBoolsAndAnInt", copy.typeName);
    EXPECT_EQ(3u, copy.children.size());
    EXPECT_EQ(&copy, copy.children.front().parent);
}
