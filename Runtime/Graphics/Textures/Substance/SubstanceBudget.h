#pragma once

#include <cstdint>

#include "Runtime/Graphics/Textures/Substance/SubstanceKit.h"

// The memory budget table, indexed by cache size or budget step: 64, 128 and 256 MiB, then 0
// (no limit); any index above 3 gives 1 byte, which the stand-in kit reads as "keep no
// intermediate data".
uint32_t SubstanceMemoryBudgetForIndex(int32_t index);

// The budget record of a material: core use codes from the processor count and usage
// (0..3), and the memory total, from budgetStep when high (1 replaced by 64 MiB) and from
// cacheSize otherwise.
SubstanceHardResources MakeSubstanceBudget(int processorCount, int32_t processorUsage, bool high,
                                           int32_t budgetStep, int32_t cacheSize);

// The budget step that a cache-size setting selects: 1, 2, 3, 3 for sizes 0..3, else 0.
int32_t SubstanceBudgetStepForCacheSize(int32_t cacheSize);
