#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Serialize/BlobWriter.h"

namespace
{
std::vector<uint8_t> Bytes(const dynamic_array<uint8_t>& output, uint32_t start, uint32_t count)
{
    return std::vector<uint8_t>(output.begin() + start, output.begin() + start + count);
}

int32_t Word(const dynamic_array<uint8_t>& output, uint32_t position)
{
    int32_t value = 0;
    std::memcpy(&value, output.data() + position, sizeof(value));
    return value;
}

TEST(BlobWriter, PlacesSubObjectsAtTheirAlignmentOverZeros)
{
    dynamic_array<uint8_t> output(20, 0xAA, kMemTempAlloc);
    BlobWriter writer(output, 0, 0);
    writer.PushSubObject(12, nullptr, 16);
    EXPECT_FALSE(writer.IsPointerPending());
    ASSERT_EQ(output.size(), 44u);
    EXPECT_EQ(Bytes(output, 20, 24), std::vector<uint8_t>(24, 0));
    EXPECT_EQ(output[19], 0xAA);
}

TEST(BlobWriter, ANullPointerStoresZeroAndANullRecordThatFoldingIgnores)
{
    dynamic_array<uint8_t> output(kMemTempAlloc);
    BlobWriter writer(output, 0, 0);
    writer.SetFoldDuplicateArrays(true);
    writer.PushSubObject(8, nullptr, 4);
    const uint32_t before[2] = {7, 7};
    std::memcpy(output.data(), before, sizeof(before));
    BlobWriter::OffsetPointerRecord record;
    record.slot = 1;
    writer.ReserveOffsetPointer(false, record, 4);
    EXPECT_FALSE(writer.IsPointerPending());
    EXPECT_EQ(Word(output, 0), 0);
    EXPECT_EQ(record.slot, kBlobNullRecordValue);
    EXPECT_EQ(record.target, kBlobNullRecordValue);
    EXPECT_EQ(record.size, kBlobNullRecordValue);
    writer.FoldDuplicateArray(record, 4);
    EXPECT_EQ(output.size(), 8u);
}

// A root holding two pointers to arrays of eight floats, the same values each time.
void WriteTwoEqualArrays(BlobWriter& writer, BlobWriter::OffsetPointerRecord records[2])
{
    const float values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    writer.PushSubObject(16, nullptr, 4);
    for (int i = 0; i < 2; ++i)
    {
        writer.ReserveOffsetPointer(true, records[i], 4);
        EXPECT_TRUE(writer.IsPointerPending());
        writer.PushSubObject(sizeof(values), values, 4);
        writer.WriteField(values, sizeof(values));
        writer.PopSubObject();
        writer.FoldDuplicateArray(records[i], 4);
    }
}

TEST(BlobWriter, FoldingStoresAnArrayOnceAndPointsBackToIt)
{
    dynamic_array<uint8_t> output(kMemTempAlloc);
    BlobWriter writer(output, 0, 0);
    writer.SetFoldDuplicateArrays(true);
    BlobWriter::OffsetPointerRecord records[2];
    WriteTwoEqualArrays(writer, records);
    // The root (16 bytes) and one copy of the array (32).
    ASSERT_EQ(output.size(), 48u);
    EXPECT_EQ(records[0].slot, 0u);
    EXPECT_EQ(records[0].target, 16u);
    EXPECT_EQ(Word(output, 0), 16);
    EXPECT_EQ(records[1].slot, 4u);
    EXPECT_EQ(Word(output, 4), 12);

    dynamic_array<uint8_t> unfolded(kMemTempAlloc);
    BlobWriter plain(unfolded, 0, 0);
    WriteTwoEqualArrays(plain, records);
    EXPECT_EQ(unfolded.size(), 80u);
    EXPECT_EQ(Word(unfolded, 4), 44);
}

TEST(BlobWriter, FoldingPointsBackwardsWithANegativeDistance)
{
    dynamic_array<uint8_t> output(kMemTempAlloc);
    BlobWriter writer(output, 0, 0);
    writer.SetFoldDuplicateArrays(true);
    const uint32_t values[2] = {5, 6};
    // An array first, then a root whose pointer's array repeats it.
    writer.PushSubObject(sizeof(values), values, 4);
    writer.WriteField(values, sizeof(values));
    writer.PopSubObject();
    writer.PushSubObject(4, nullptr, 4);
    BlobWriter::OffsetPointerRecord record;
    writer.ReserveOffsetPointer(true, record, 4);
    writer.PushSubObject(sizeof(values), values, 4);
    writer.WriteField(values, sizeof(values));
    writer.FoldDuplicateArray(record, 4);
    EXPECT_EQ(output.size(), 12u);
    EXPECT_EQ(Word(output, 8), -8);
}

TEST(BlobWriter, AFoldNeverPointsIntoTheBytesItCuts)
{
    dynamic_array<uint8_t> output(kMemTempAlloc);
    BlobWriter writer(output, 0, 0);
    writer.SetFoldDuplicateArrays(true);
    const uint32_t zeros[4] = {};
    // The root's zeros run into the array of zeros: a match overlapping the array is no copy.
    writer.PushSubObject(8, nullptr, 4);
    BlobWriter::OffsetPointerRecord record;
    writer.ReserveOffsetPointer(true, record, 4);
    writer.PushSubObject(sizeof(zeros), zeros, 4);
    writer.FoldDuplicateArray(record, 4);
    EXPECT_EQ(output.size(), 24u);
    EXPECT_EQ(Word(output, 0), 8);
}

struct OffsetCase
{
    int32_t target;
    bool swap;
    std::vector<uint8_t> slot;
    uint32_t cursorAdvance;
};

TEST(BlobWriter, OffsetPointersFollowTheTargetAndTheByteOrder)
{
    const OffsetCase cases[] = {
        {0, false, {0x10, 0, 0, 0}, 4},
        {0, true, {0, 0, 0, 0x10}, 4},
        {19, false, {0x10, 0, 0, 0, 0, 0, 0, 0}, 8},
        {20, true, {0, 0, 0, 0, 0, 0, 0, 0x10}, 8},
        {22, false, {0x10, 0, 0, 0, 0, 0, 0, 0}, 8},
        {24, false, {0x10, 0, 0, 0, 0, 0, 0, 0}, 8},
        {25, false, {0x10, 0, 0, 0, 0, 0, 0, 0}, 8},
        {21, false, {0x10, 0, 0, 0}, 4},
        {kBlobTargetSelf, false, {0x10, 0, 0, 0, 0, 0, 0, 0}, 8},
    };
    for (const OffsetCase& test : cases)
    {
        dynamic_array<uint8_t> output(kMemTempAlloc);
        BlobWriter writer(output, test.swap ? TransferInstructionFlags(kTransferSwapBytes) : 0u, test.target);
        writer.PushSubObject(16, nullptr, 4);
        BlobWriter::OffsetPointerRecord record;
        writer.ReserveOffsetPointer(true, record, 4);
        EXPECT_EQ(record.target, 16u) << test.target;
        EXPECT_EQ(Bytes(output, 0, static_cast<uint32_t>(test.slot.size())), test.slot) << test.target;
        // The next pointer follows the first one's words (this system's high word holds
        // the sign of a forward offset: 0).
        writer.ReserveOffsetPointer(true, record, 4);
        EXPECT_EQ(record.slot, test.cursorAdvance) << test.target;
        if (test.target == kBlobTargetSelf)
        {
            EXPECT_EQ(Word(output, 4), 0);
        }
    }
}

TEST(BlobWriter, EightByteOffsetsCarryTheSignInTheirHighWord)
{
    dynamic_array<uint8_t> output(16, 0, kMemTempAlloc);
    BlobWriter writer(output, 0, 19);
    writer.WriteOffsetPointer(0, static_cast<uint32_t>(-8), 0xFFFFFFFFu);
    EXPECT_EQ(Word(output, 0), -8);
    EXPECT_EQ(Word(output, 4), -1);
    BlobWriter swapped(output, kTransferSwapBytes, 19);
    swapped.WriteOffsetPointer(8, 16, 0);
    EXPECT_EQ(Bytes(output, 8, 8), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0x10}));
}

TEST(BlobWriter, FoldedOffsetsOfTheOwnLayoutReadBackNegative)
{
    // The root points at an array and at a record whose pointer names an equal array: that
    // one is folded onto the first copy, which lies before the record's slot.
    dynamic_array<uint8_t> output(kMemTempAlloc);
    BlobWriter writer(output, 0, kBlobTargetSelf);
    writer.SetFoldDuplicateArrays(true);
    writer.PushSubObject(16, nullptr, 4);
    const uint32_t values[2] = {0x11111111u, 0x22222222u};
    const auto writeArray = [&]
    {
        BlobWriter::OffsetPointerRecord record;
        writer.ReserveOffsetPointer(true, record, 4);
        writer.PushSubObject(8, values, 4);
        writer.WriteField(values, 8);
        writer.PopSubObject();
        writer.FoldDuplicateArray(record, 4);
        return record.slot;
    };
    EXPECT_EQ(0u, writeArray());
    BlobWriter::OffsetPointerRecord recordSlot;
    writer.ReserveOffsetPointer(true, recordSlot, 4);
    writer.PushSubObject(8, nullptr, 4);
    const uint32_t innerSlot = writeArray();
    writer.PopSubObject();
    EXPECT_EQ(24u, innerSlot);
    EXPECT_EQ(32u, output.size());
    int64_t offset = 0;
    std::memcpy(&offset, output.data() + innerSlot, 8);
    EXPECT_EQ(-8, offset);

    dynamic_array<uint8_t> words(16, 0, kMemTempAlloc);
    BlobWriter self(words, 0, kBlobTargetSelf);
    self.WriteOffsetPointer(8, static_cast<uint32_t>(-8), 0xFFFFFFFFu);
    int64_t backward = 0;
    std::memcpy(&backward, words.data() + 8, 8);
    EXPECT_EQ(-8, backward);
    BlobWriter swapped(words, kTransferSwapBytes, kBlobTargetSelf);
    swapped.WriteOffsetPointer(0, 16, 0);
    EXPECT_EQ(Bytes(words, 0, 8), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0x10}));
}

TEST(BlobWriter, ResizeBufferDoublesWhenAskedAndFills)
{
    dynamic_array<uint8_t> array(kMemTempAlloc);
    array.reserve(8);
    BlobWriter::ResizeBuffer(array, 10, 0x5A, true);
    EXPECT_EQ(array.capacity(), 16u);
    EXPECT_EQ(array.size(), 10u);
    EXPECT_EQ(array[9], 0x5A);
    BlobWriter::ResizeBuffer(array, 40, 0, true);
    EXPECT_EQ(array.capacity(), 40u);
    BlobWriter::ResizeBuffer(array, 50, 0, false);
    EXPECT_EQ(array.capacity(), 50u);
    EXPECT_EQ(array[10], 0);
}
} // namespace
