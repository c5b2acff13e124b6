// The test occlusion kit's reader: what its writer makes loads and comes back byte for byte;
// a block whose counts or contents do not fit is refused.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "Runtime/Graphics/Scene/Testing/TestOcclusionKit.h"

namespace
{
// Builds a block with two objects, one gate and one cell that sees both objects. The user IDs 7, 9
// and 11 differ from the list indices, so a reader that mixed the two up would fail the checks.
TestOcclusionData SmallData()
{
    TestOcclusionData data;
    data.objects = {{7, MinMaxAABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1))},
                    {9, MinMaxAABB(Vector3f(2, 0, 0), Vector3f(3, 1, 1))}};
    data.gateUserIDs = {11};
    TestOcclusionData::Cell cell;
    cell.bounds = MinMaxAABB(Vector3f(-5, -5, -5), Vector3f(5, 5, 5));
    cell.visibleObjects = {0, 1};
    cell.dependencies = {{1, 0}};
    data.cells = {cell};
    return data;
}

// Overwrites one 32-bit word in place: word 17 is bytes 68 to 71. There is no bounds check, so the
// block must already hold the word.
void SetWord(std::vector<uint8_t>& bytes, size_t word, uint32_t value)
{
    std::memcpy(bytes.data() + word * 4, &value, 4);
}

TEST(TestOcclusionKit, WhatItsWriterMakesLoadsAndComesBack)
{
    TestOcclusionKit kit;
    const std::vector<uint8_t> bytes = SmallData().ToBytes();
    OcclusionData* data = kit.LoadData(bytes.data(), bytes.size());
    // Ends the test on a failed load, since the checks below dereference the pointer.
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(kit.GetStatus(*data), 0);
    EXPECT_EQ(kit.GetObjectCount(*data), 2);
    EXPECT_EQ(kit.GetObjectUserID(*data, 1), 9u);
    EXPECT_EQ(kit.GetGateCount(*data), 1);
    EXPECT_EQ(kit.GetGateUserID(*data, 0), 11u);
    EXPECT_EQ(kit.GetGateStateSize(*data), 4u);
    std::vector<uint8_t> written(kit.GetByteSize(*data));
    kit.GetBytes(*data, written.data());
    // Comparing the vectors compares their lengths too, so a wrong byte size also fails here.
    EXPECT_EQ(written, bytes);
    kit.ReleaseData(data);
}

TEST(TestOcclusionKit, BlocksThatDoNotFitAreRefused)
{
    // Words: magic, version, object count (2), 2 x 7 object words, gate count at 17, the gate,
    // cell count at 19, the cell: box 20-25, object bits 26, cell bits 27, dependency count 28.
    const struct
    {
        const char* what;
        // Damages one thing in a good block. An object count of 0x40000000 times 28 bytes is 0 in
        // 32-bit arithmetic, so a size check done in 32 bits would let that case through.
        std::function<void(std::vector<uint8_t>&)> spoil;
    } cases[] = {
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
        {"not whole words", [](std::vector<uint8_t>& b) { b.pop_back(); }},
        {"wrong magic", [](std::vector<uint8_t>& b) { b[0] ^= 1; }},
        {"wrong version", [](std::vector<uint8_t>& b) { SetWord(b, 1, 2); }},
        {"object count past the end", [](std::vector<uint8_t>& b) { SetWord(b, 2, 0x40000000u); }},
        {"gate count past the end", [](std::vector<uint8_t>& b) { SetWord(b, 17, 1000); }},
        {"cell count past the end", [](std::vector<uint8_t>& b) { SetWord(b, 19, 0xFFFFFFFFu); }},
        {"an object bit past the count", [](std::vector<uint8_t>& b) { SetWord(b, 26, 7); }},
        {"a dependency on a gate it lacks", [](std::vector<uint8_t>& b) { SetWord(b, 30, 1); }},
        {"a dependency on an object it lacks", [](std::vector<uint8_t>& b) { SetWord(b, 29, 2); }},
        {"dependencies past the end", [](std::vector<uint8_t>& b) { SetWord(b, 28, 2); }},
        {"truncated", [](std::vector<uint8_t>& b) { b.resize(b.size() - 4); }},
        {"bytes after the last cell", [](std::vector<uint8_t>& b) { b.resize(b.size() + 4, 0); }},
    };
    TestOcclusionKit kit;
    for (const auto& c : cases)
    {
        std::vector<uint8_t> bytes = SmallData().ToBytes();
        // 3 header words, 14 for the objects, 2 for the gates, the cell count and 11 for the cell
        // make 31. The word numbers in the cases hold only for this layout, so a block of another
        // size stops the test.
        ASSERT_EQ(bytes.size(), 31u * 4);
        c.spoil(bytes);
        EXPECT_EQ(kit.LoadData(bytes.data(), bytes.size()), nullptr) << c.what;
    }
}
} // namespace
