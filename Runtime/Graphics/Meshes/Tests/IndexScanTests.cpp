#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/Graphics/Meshes/IndexScan.h"

namespace
{
// 37 indices: nine whole vectors of four and a tail; 16-bit runs have four vectors of eight;
// the checked narrowing takes two rounds of sixteen where the processor has AVX2.
constexpr uint32_t kScanCount = 37;

template <class Index> std::vector<Index> Ramp(uint32_t limit)
{
    std::vector<Index> indices(kScanCount);
    for (uint32_t i = 0; i < kScanCount; ++i)
        indices[i] = Index((i * 7) % limit);
    return indices;
}

TEST(IndexScanTest, OneIndexOutsideAnywhereIsFound)
{
    for (uint32_t at : {0u, 5u, 31u, 36u})
    {
        for (uint32_t bad : {100u, 0x8000u, 0xffffu, 0x10000u, 0x80000000u, 0xffffffffu})
        {
            std::vector<uint32_t> wide = Ramp<uint32_t>(100);
            EXPECT_TRUE(AllIndicesBelow(wide.data(), kScanCount, 100));
            wide[at] = bad;
            EXPECT_FALSE(AllIndicesBelow(wide.data(), kScanCount, 100)) << at << " " << bad;
            if (bad > 0xffff)
                continue;
            std::vector<uint16_t> narrow = Ramp<uint16_t>(100);
            EXPECT_TRUE(AllIndicesBelow(narrow.data(), kScanCount, 100));
            narrow[at] = uint16_t(bad);
            EXPECT_FALSE(AllIndicesBelow(narrow.data(), kScanCount, 100)) << at << " " << bad;
        }
    }
    const std::vector<uint16_t> top(kScanCount, 0xffff);
    EXPECT_FALSE(AllIndicesBelow(top.data(), kScanCount, 0xffff));
    EXPECT_TRUE(AllIndicesBelow(top.data(), kScanCount, 0x10000));
    EXPECT_FALSE(AllIndicesBelow(top.data(), 1, 0));
    EXPECT_TRUE(AllIndicesBelow(top.data(), 0, 0));
}

// The checked narrowing against the separate check and narrowing, over windows that start
// and end in the wide vectors, the narrow ones and the tail; the bad values include those
// that turn negative once biased by 0x8000 (0x80008000 and above).
TEST(IndexScanTest, CheckedNarrowingAgreesWithTheSeparateScans)
{
    struct Window
    {
        uint32_t first, count;
    };
    constexpr Window kWindows[] = {{0, kScanCount}, {0, 24}, {5, 16}, {13, 7}, {1, 0}};
    const std::vector<uint32_t> ramp = Ramp<uint32_t>(100);
    for (const Window& window : kWindows)
    {
        std::vector<uint16_t> expected(kScanCount), narrowed(kScanCount);
        uint16_t lowest, highest, expectedLowest, expectedHighest;
        NarrowIndices(ramp.data() + window.first, window.count, expected.data(), expectedLowest,
                      expectedHighest);
        ASSERT_TRUE(NarrowIndicesBelow(ramp.data() + window.first, window.count, 100, narrowed.data(), lowest,
                                       highest));
        EXPECT_EQ(narrowed, expected) << window.first;
        EXPECT_EQ(lowest, expectedLowest) << window.first;
        EXPECT_EQ(highest, expectedHighest) << window.first;
        for (uint32_t at = 0; at < window.count; at += 3)
        {
            for (uint32_t bad : {100u, 0xffffu, 0x10000u, 0x80000000u, 0x80007fffu, 0x80008000u, 0xffffffffu})
            {
                std::vector<uint32_t> wide = ramp;
                wide[window.first + at] = bad;
                EXPECT_FALSE(NarrowIndicesBelow(wide.data() + window.first, window.count, 100,
                                                narrowed.data(), lowest, highest))
                    << window.first << " " << at << " " << bad;
            }
        }
    }
    // The limits at the top of the 16 bits, and beyond them (the values are truncated).
    const std::vector<uint32_t> top(kScanCount, 0xffff);
    std::vector<uint16_t> narrowed(kScanCount);
    uint16_t lowest, highest;
    EXPECT_FALSE(NarrowIndicesBelow(top.data(), kScanCount, 0xffff, narrowed.data(), lowest, highest));
    EXPECT_TRUE(NarrowIndicesBelow(top.data(), kScanCount, 0x10000, narrowed.data(), lowest, highest));
    EXPECT_EQ(lowest, 0xffff);
    EXPECT_EQ(highest, 0xffff);
    const std::vector<uint32_t> beyond(kScanCount, 0x10001);
    EXPECT_TRUE(NarrowIndicesBelow(beyond.data(), kScanCount, 0x20000, narrowed.data(), lowest, highest));
    EXPECT_EQ(narrowed, std::vector<uint16_t>(kScanCount, 1));
    EXPECT_FALSE(NarrowIndicesBelow(top.data(), 1, 0, narrowed.data(), lowest, highest));
    EXPECT_TRUE(NarrowIndicesBelow(top.data(), 0, 0, narrowed.data(), lowest, highest));
}

// The check against held indices answers as the checked narrowing does, and finds them the
// same unless one differs, whether in the wide vectors, the narrow ones or the tail; without
// held indices, or with a bad index, never the same.
TEST(IndexScanTest, CheckAgainstHeldIndicesFindsEveryDifference)
{
    const std::vector<uint32_t> ramp = Ramp<uint32_t>(100);
    std::vector<uint16_t> held(kScanCount);
    uint16_t lowest, highest, expectedLowest, expectedHighest;
    ASSERT_TRUE(
        NarrowIndicesBelow(ramp.data(), kScanCount, 100, held.data(), expectedLowest, expectedHighest));
    for (uint32_t limit : {100u, 0x20000u})
    {
        bool same = false;
        ASSERT_TRUE(CheckIndicesBelow(ramp.data(), kScanCount, limit, held.data(), lowest, highest, same));
        EXPECT_TRUE(same) << limit;
        EXPECT_EQ(lowest, expectedLowest) << limit;
        EXPECT_EQ(highest, expectedHighest) << limit;
        ASSERT_TRUE(CheckIndicesBelow(ramp.data(), kScanCount, limit, nullptr, lowest, highest, same));
        EXPECT_FALSE(same) << limit;
        EXPECT_EQ(lowest, expectedLowest) << limit;
        for (uint32_t at : {0u, 9u, 17u, 31u, 36u})
        {
            std::vector<uint16_t> other = held;
            other[at] ^= 1;
            ASSERT_TRUE(
                CheckIndicesBelow(ramp.data(), kScanCount, limit, other.data(), lowest, highest, same));
            EXPECT_FALSE(same) << limit << " " << at;
        }
    }
    for (uint32_t at : {0u, 17u, 36u})
    {
        std::vector<uint32_t> wide = ramp;
        wide[at] = 100;
        bool same = true;
        EXPECT_FALSE(CheckIndicesBelow(wide.data(), kScanCount, 100, held.data(), lowest, highest, same))
            << at;
    }
}

TEST(IndexScanTest, BoundsAndNarrowingAcrossVectorsAndTail)
{
    std::vector<uint16_t> indices = Ramp<uint16_t>(1000);
    indices[9] = 0xffff;
    indices[34] = 3;
    uint16_t lowest, highest;
    GetIndexBounds(indices.data(), kScanCount, lowest, highest);
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 0xffff);
    GetIndexBounds(indices.data() + 1, kScanCount - 1, lowest, highest);
    EXPECT_EQ(lowest, 3);
    GetIndexBounds(indices.data() + 35, 2, lowest, highest);
    EXPECT_EQ(lowest, *std::min_element(indices.begin() + 35, indices.end()));

    std::vector<uint32_t> wide = Ramp<uint32_t>(1000);
    wide[2] = 0x10001;
    wide[8] = 0x8000;
    wide[20] = 0xffff;
    wide[36] = 0xfffffffe;
    std::vector<uint16_t> narrow(kScanCount);
    NarrowIndices(wide.data(), kScanCount, narrow.data(), lowest, highest);
    for (uint32_t i = 0; i < kScanCount; ++i)
        EXPECT_EQ(narrow[i], uint16_t(wide[i])) << i;
    // The bounds of the narrowed values, in the vectors and in the tail.
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 0xffff);
    NarrowIndices(wide.data() + 1, 7, narrow.data(), lowest, highest);
    EXPECT_EQ(lowest, 1);
    EXPECT_EQ(highest, 49);
    NarrowIndices(wide.data() + 3, kScanCount - 3, narrow.data(), lowest, highest);
    EXPECT_EQ(lowest, 21);
    EXPECT_EQ(highest, 0xffff);
    NarrowIndices(wide.data() + 21, 16, narrow.data(), lowest, highest);
    EXPECT_EQ(lowest, 147);
    EXPECT_EQ(highest, 0xfffe);
    NarrowIndices(wide.data(), 0, narrow.data(), lowest, highest);
    EXPECT_EQ(lowest, 0xffff);
    EXPECT_EQ(highest, 0);
}

// The checked passes at every count around their rounds (four steps of sixteen, single
// steps, eight, single indices), from sources that start off a vector's alignment: they
// answer as the truncating narrowing and a plain scan do, write every narrowed index, find
// each differing held index and refuse each bad one, wherever it lies.
TEST(IndexScanTest, CheckedPassesAgreeWithThePlainScansAtEveryCount)
{
    constexpr uint32_t kLimit = 200;
    std::vector<uint32_t> source(160);
    for (uint32_t i = 0; i < source.size(); ++i)
        source[i] = (i * 37 + 11) % kLimit;
    constexpr uint32_t kCounts[] = {1,  8,  15, 16, 17, 31, 32, 33,  47,  48,  49,
                                    56, 59, 63, 64, 65, 79, 88, 112, 127, 128, 151};
    for (uint32_t first : {0u, 1u, 3u})
    {
        for (uint32_t count : kCounts)
        {
            const uint32_t* indices = source.data() + first;
            std::vector<uint16_t> expected(count), narrowed(count);
            uint16_t expectedLowest = 0xffff, expectedHighest = 0;
            for (uint32_t i = 0; i < count; ++i)
            {
                expected[i] = uint16_t(indices[i]);
                expectedLowest = std::min(expectedLowest, expected[i]);
                expectedHighest = std::max(expectedHighest, expected[i]);
            }
            uint16_t lowest, highest;
            NarrowIndices(indices, count, narrowed.data(), lowest, highest);
            ASSERT_EQ(narrowed, expected) << first << " " << count;
            std::fill(narrowed.begin(), narrowed.end(), uint16_t(0xdead));
            ASSERT_TRUE(NarrowIndicesBelow(indices, count, kLimit, narrowed.data(), lowest, highest));
            EXPECT_EQ(narrowed, expected) << first << " " << count;
            EXPECT_EQ(lowest, expectedLowest) << first << " " << count;
            EXPECT_EQ(highest, expectedHighest) << first << " " << count;
            bool same = false;
            ASSERT_TRUE(CheckIndicesBelow(indices, count, kLimit, expected.data(), lowest, highest, same));
            EXPECT_TRUE(same) << first << " " << count;
            EXPECT_EQ(lowest, expectedLowest) << first << " " << count;
            EXPECT_EQ(highest, expectedHighest) << first << " " << count;
            std::vector<uint32_t> places;
            for (uint32_t at = 0; at < count; at += 5)
                places.push_back(at);
            places.push_back(count - 1);
            for (uint32_t at : places)
            {
                std::vector<uint16_t> other = expected;
                other[at] ^= 0x100;
                ASSERT_TRUE(CheckIndicesBelow(indices, count, kLimit, other.data(), lowest, highest, same));
                EXPECT_FALSE(same) << first << " " << count << " " << at;
                for (uint32_t bad : {kLimit, 0x80008000u})
                {
                    std::vector<uint32_t> wide(indices, indices + count);
                    wide[at] = bad;
                    same = true;
                    EXPECT_FALSE(
                        NarrowIndicesBelow(wide.data(), count, kLimit, narrowed.data(), lowest, highest))
                        << first << " " << count << " " << at << " " << bad;
                    EXPECT_FALSE(
                        CheckIndicesBelow(wide.data(), count, kLimit, expected.data(), lowest, highest, same))
                        << first << " " << count << " " << at << " " << bad;
                    EXPECT_FALSE(same) << first << " " << count << " " << at << " " << bad;
                }
            }
        }
    }
}
} // namespace

TEST(IndexScanTest, CoverageTellsWhetherEveryVertexOfTheRangeIsNamed)
{
    struct Case
    {
        std::vector<uint16_t> indices;
        bool covers;
    };
    const Case kCases[] = {
        {{0, 1, 2, 2, 1, 3}, true}, {{0, 1, 3, 3, 1, 4}, false}, {{7}, true},
        {{9, 7, 8}, true},          {{4, 4, 6, 6}, false},       {{0, 0xfffe}, false},
        {{0xfffe, 0xfffd}, true},
    };
    for (const Case& c : kCases)
    {
        const auto [lowest, highest] = std::minmax_element(c.indices.begin(), c.indices.end());
        EXPECT_EQ(IndicesCoverRange(c.indices.data(), uint32_t(c.indices.size()), *lowest, *highest),
                  c.covers)
            << c.indices[0] << " " << c.indices.size();
    }
    // A range too wide for the marks kept on the stack, whole and with a vertex left out.
    std::vector<uint16_t> wide(5000);
    for (size_t i = 0; i < wide.size(); ++i)
        wide[i] = static_cast<uint16_t>(i);
    EXPECT_TRUE(IndicesCoverRange(wide.data(), uint32_t(wide.size()), 0, 4999));
    wide[2500] = 2501;
    EXPECT_FALSE(IndicesCoverRange(wide.data(), uint32_t(wide.size()), 0, 4999));
}

// The interface and rig meshes set their triangles every frame: their coverage asks for no memory.
TEST(IndexScanTest, CoverageOfAUsualMeshAllocatesNothing)
{
    std::vector<uint16_t> quads;
    for (uint16_t q = 0; q < 500; ++q)
        for (const uint16_t corner : {0, 1, 2, 2, 1, 3})
            quads.push_back(static_cast<uint16_t>(q * 4 + corner));
    const uint64_t before = GetLabelledAllocationCount();
    EXPECT_TRUE(IndicesCoverRange(quads.data(), uint32_t(quads.size()), 0, 1999));
    EXPECT_EQ(GetLabelledAllocationCount(), before);
}
