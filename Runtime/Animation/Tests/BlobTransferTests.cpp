/*
 * Checks the byte layout of blobs built from a small tree of records: the root first, then its
 * pointees appended behind it. Source builds the tree in memory, Write turns it into bytes, and At
 * reads single values back at fixed positions. Those positions follow from the field order and
 * sizes of Root and Leaf, so the records and the numbers in the tests have to change together.
 */
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/BlobSerialize.h"
#include "Runtime/Serialize/SerializeTraits.h"

namespace
{
// The fields take nine bytes and 4-byte alignment pads them to twelve, with id at 0, weight at 4
// and flag at 8.
struct Leaf
{
    uint32_t id = 0;
    float weight = 0.0f;
    bool flag = false;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TRANSFER(id);
        TRANSFER(weight);
        TRANSFER(flag);
    }
};

// In the blob m_XCount is at 0, m_X at 4, m_Leaf at 12, m_EmptyCount at 20, m_Empty at 24 and
// m_Scale at 32, 48 bytes together.
struct Root
{
    uint32_t m_XCount = 0;
    OffsetPtr<math::xform> m_X;
    OffsetPtr<Leaf> m_Leaf;
    uint32_t m_EmptyCount = 0;
    OffsetPtr<uint32_t> m_Empty;
    math::float4 m_Scale{1.0f, 2.0f, 3.0f, 4.0f};

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferManualArray(transfer, m_XCount, m_X, "m_X");
        TRANSFER(m_Leaf);
        TransferManualArray(transfer, m_EmptyCount, m_Empty, "m_Empty");
        TRANSFER(m_Scale);
    }
};

// A source tree: one xform and, when asked, a leaf.
struct Source
{
    // The pointees are members of the same object, so the root can be written for as long as the
    // Source lives. Without the leaf, m_Leaf stays null although the member is still filled.
    explicit Source(bool withLeaf)
    {
        transform.t = {5.0f, 6.0f, 7.0f, 0.0f};
        root.m_XCount = 1;
        root.m_X.Set(&transform);
        leaf.id = 0x01020304u;
        leaf.weight = 0.5f;
        leaf.flag = true;
        if (withLeaf)
            root.m_Leaf.Set(&leaf);
    }
    math::xform transform;
    Leaf leaf;
    Root root;
};

std::vector<uint8_t> Write(Root& root, TransferInstructionFlags flags = 0)
{
    dynamic_array<uint8_t> output(kMemTempAlloc);
    BlobWriter writer(output, flags, kBlobTargetSelf);
    BlobWriteTransfer transfer(writer);
    transfer.TransferRoot(root);
    return std::vector<uint8_t>(output.begin(), output.end());
}

// Copies instead of casting because a position need not suit T: the 8-byte offsets lie at 4 and
// 12. The caller keeps position + sizeof(T) within the bytes.
template <class T> T At(const std::vector<uint8_t>& bytes, size_t position)
{
    T value;
    std::memcpy(&value, bytes.data() + position, sizeof(T));
    return value;
}
} // namespace

TEST(BlobTransfer, TheSizeCounterMatchesTheRecordsAndSkipsPointees)
{
    EXPECT_EQ(12u, BlobSizeCounter::SizeOf<Leaf>());
    EXPECT_EQ(sizeof(Root), BlobSizeCounter::SizeOf<Root>());
    EXPECT_EQ(48u, BlobSizeCounter::SizeOf<math::xform>());
    EXPECT_EQ(8u, BlobSizeCounter::SizeOf<OffsetPtr<Root>>());
}

TEST(BlobTransfer, PointeesAreAppendedDepthFirstAtTheirAlignment)
{
    Source source(true);
    const std::vector<uint8_t> blob = Write(source.root);
    // Root 48, xform 48 and leaf 12 bytes, with no padding after the last one. The reads below
    // reach byte 104, so a wrong size ends the test.
    ASSERT_EQ(108u, blob.size());
    // The array of one xform follows the root, 16-aligned, 48 bytes.
    EXPECT_EQ(1u, At<uint32_t>(blob, 0));
    // An offset counts from the pointer field itself, not from the start of the blob: the field is
    // at 4 and the target at 48, which gives 44.
    EXPECT_EQ(48 - 4, At<int64_t>(blob, 4));
    EXPECT_EQ(5.0f, At<float>(blob, 48));
    EXPECT_EQ(1.0f, At<float>(blob, 48 + 28));
    EXPECT_EQ(1.0f, At<float>(blob, 48 + 32));
    // The leaf follows the array.
    EXPECT_EQ(96 - 12, At<int64_t>(blob, 12));
    EXPECT_EQ(0x01020304u, At<uint32_t>(blob, 96));
    EXPECT_EQ(1, blob[104]);
    // The empty array: count 0, null pointer, nothing appended.
    EXPECT_EQ(0u, At<uint32_t>(blob, 20));
    EXPECT_EQ(0, At<int64_t>(blob, 24));
    EXPECT_EQ(3.0f, At<float>(blob, 40));

    // Every pointer resolves inside the blob, through its offset alone.
    std::vector<uint8_t> copy(blob);
    // The 16-byte alignment matches the one the blob was laid out for, and the new address shows
    // that no pointer depends on where the blob was written.
    alignas(16) uint8_t aligned[128] = {};
    std::memcpy(aligned, copy.data(), copy.size());
    const Root& root = *reinterpret_cast<const Root*>(aligned);
    EXPECT_EQ(7.0f, root.m_X.Get()->t.z);
    EXPECT_EQ(0.5f, root.m_Leaf->weight);
    EXPECT_TRUE(root.m_Empty.IsNull());

    // A null pointer writes offset 0 and appends nothing.
    Source noLeaf(false);
    const std::vector<uint8_t> shorter = Write(noLeaf.root);
    EXPECT_EQ(96u, shorter.size());
    EXPECT_EQ(0, At<int64_t>(shorter, 12));

    // Equal trees give identical bytes.
    Source again(true);
    // This also compares the leaf's padding at 105 to 107, so those bytes must not vary between
    // runs.
    EXPECT_EQ(blob, Write(again.root));
}

TEST(BlobTransfer, SwappedBlobsReverseEveryWordInPlace)
{
    Source source(true);
    const std::vector<uint8_t> plain = Write(source.root);
    const std::vector<uint8_t> swapped = Write(source.root, kTransferSwapBytes);
    ASSERT_EQ(plain.size(), swapped.size());
    // 32-bit scalars: the count, the xform's floats, the leaf's id and weight.
    for (size_t position : {0, 20, 32, 44, 48, 76, 92, 96, 100})
    {
        SCOPED_TRACE(position);
        EXPECT_EQ(__builtin_bswap32(At<uint32_t>(plain, position)), At<uint32_t>(swapped, position));
    }
    // Offsets: all 8 bytes reversed.
    for (size_t position : {4, 12, 24})
        EXPECT_EQ(__builtin_bswap64(At<uint64_t>(plain, position)), At<uint64_t>(swapped, position));
    // The bool keeps its byte.
    EXPECT_EQ(plain[104], swapped[104]);
}
