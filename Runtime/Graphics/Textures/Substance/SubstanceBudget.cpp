/*
 * Turns processor and cache settings into the resource record for the kit, using one memory table
 * for both cache sizes and budget steps.
 */
#include "Runtime/Graphics/Textures/Substance/SubstanceBudget.h"

#include <algorithm>

namespace
{
constexpr uint32_t kMiB = 1024u * 1024u;
constexpr uint8_t kUseCore = 9;
constexpr uint8_t kLeaveCore = 1;
} // namespace

uint32_t SubstanceMemoryBudgetForIndex(int32_t index)
{
    static const uint32_t kTable[] = {64 * kMiB, 128 * kMiB, 256 * kMiB, 0};
    return index >= 0 && index <= 3 ? kTable[index] : 1u;
}

SubstanceHardResources MakeSubstanceBudget(int processorCount, int32_t processorUsage, bool high,
                                           int32_t budgetStep, int32_t cacheSize)
{
    SubstanceHardResources record{};
    // With 8 processors and usage 2, cores 0 to 3 are used and 4 to 31 left. The minimum of 1
    // keeps core 0 in use on a single processor.
    const int half = std::max(1, processorCount / 2);
    for (int i = 0; i < 32; ++i)
    {
        const bool leave = (i >= half && processorUsage == 2) || (processorUsage == 1 && i > 0);
        record.cpusUse[i] = leave ? kLeaveCore : kUseCore;
    }
    if (high)
    {
        const uint32_t value = SubstanceMemoryBudgetForIndex(budgetStep);
        record.systemMemoryBudget = value == 1u ? 64 * kMiB : value;
    }
    else
        record.systemMemoryBudget = SubstanceMemoryBudgetForIndex(cacheSize);
    return record;
}

int32_t SubstanceBudgetStepForCacheSize(int32_t cacheSize)
{
    // Size 0 selects step 1, which the table reads as 128 MiB instead of 64.
    static const int32_t kSteps[] = {1, 2, 3, 3};
    return cacheSize >= 0 && cacheSize <= 3 ? kSteps[cacheSize] : 0;
}
