/*
 * Checks the hardware budget record, and the budget step chosen for a cache size, against fixed
 * tables. MakeSubstanceBudget takes a core count, a processor usage, a high or low choice, a step
 * and a cache size; the tests vary the usage or the memory arguments and compare the 32 core codes
 * or the memory total.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <vector>

#include "Runtime/Graphics/Textures/Substance/SubstanceBudget.h"

namespace
{
constexpr uint32_t kMiB = 1024u * 1024u;

std::vector<int> CoreCodes(const SubstanceHardResources& record)
{
    return std::vector<int>(record.cpusUse, record.cpusUse + 32);
}

// The two counts must add up to 32, the length CoreCodes returns, or the vectors cannot be equal.
std::vector<int> Codes(int nines, int ones)
{
    std::vector<int> codes(nines, 9);
    codes.insert(codes.end(), ones, 1);
    return codes;
}

TEST(SubstanceBudget, CoreUseCodesFollowProcessorUsageOnFourCores)
{
    // With four cores, usage 1 puts a 9 on one entry and usage 2 on two; 0 and 3 put it on all 32,
    // beyond the cores present.
    const struct
    {
        int32_t usage;
        std::vector<int> codes;
    } cases[] = {{1, Codes(1, 31)}, {2, Codes(2, 30)}, {0, Codes(32, 0)}, {3, Codes(32, 0)}};
    for (const auto& c : cases)
        EXPECT_EQ(CoreCodes(MakeSubstanceBudget(4, c.usage, false, 0, 4)), c.codes) << "usage " << c.usage;
}

TEST(SubstanceBudget, SingleCoreKeepsAtLeastOneCoreForHalfUsage)
{
    // Half of one core is 0 in whole numbers, so the count has to be raised to 1.
    EXPECT_EQ(CoreCodes(MakeSubstanceBudget(1, 2, false, 0, 4)), Codes(1, 31));
}

TEST(SubstanceBudget, RecordIsZeroOutsideCoresAndTotal)
{
    const SubstanceHardResources record = MakeSubstanceBudget(4, 0, true, 2, 0);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    for (size_t i = 0; i < sizeof(record); ++i)
    {
        // Skips bytes 4 to 35, one for each of the 32 core codes, and 68 to 71, the total. Padding
        // is checked too, so the record has to be cleared as a whole.
        if (i < 4 || (i >= 36 && i < 68) || i >= 72)
        {
            EXPECT_EQ(bytes[i], 0) << "byte " << i;
        }
    }
    uint32_t total = 0;
    // Reading the total by its offset rather than by its field pins the layout of the record.
    std::memcpy(&total, bytes + 68, 4);
    EXPECT_EQ(total, 256 * kMiB);
}

TEST(SubstanceBudget, MemoryTotals)
{
    // In the high rows the step decides: 0 gives 64 MiB, 1 gives 128, 3 gives 0, and 5 gives the
    // 64 MiB of step 0 again. In the low rows the cache size decides: 0 gives 64 MiB, 3 gives 0,
    // and the out-of-range 4 and -1 give 1 byte.
    const struct
    {
        bool high;
        int32_t step;
        int32_t cacheSize;
        uint32_t total;
    } cases[] = {
        {false, 0, 0, 64 * kMiB}, {true, 1, 0, 128 * kMiB}, {false, 0, 4, 1},  {true, 5, 4, 64 * kMiB},
        {false, 0, 3, 0},         {true, 3, 4, 0},          {false, 0, -1, 1}, {true, 0, 4, 64 * kMiB},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeSubstanceBudget(4, 1, c.high, c.step, c.cacheSize).systemMemoryBudget, c.total)
            << "high " << c.high << " step " << c.step << " cache " << c.cacheSize;
}

TEST(SubstanceBudget, CacheSizeSelectsBudgetStep)
{
    const int32_t sizes[] = {0, 1, 2, 3, 7, -2};
    // Sizes 0 to 3 give the size plus one, capped at 3; the out-of-range 7 and -2 give 0.
    const int32_t steps[] = {1, 2, 3, 3, 0, 0};
    for (size_t i = 0; i < std::size(sizes); ++i)
        EXPECT_EQ(SubstanceBudgetStepForCacheSize(sizes[i]), steps[i]) << "size " << sizes[i];
}
} // namespace
