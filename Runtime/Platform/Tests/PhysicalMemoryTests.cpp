/*
 * Compares the reported memory with sysconf's figures, rounded down to whole megabytes.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "Runtime/Platform/PhysicalMemory.h"

TEST(PhysicalMemory, IsTheSystemsPageCountTimesPageSizeInMegabytes)
{
    // The cast keeps the product in 64 bits.
    const int64_t expected =
        static_cast<int64_t>(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGE_SIZE) / (1024 * 1024);
    EXPECT_GT(GetPhysicalMemoryMB(), 0);
    EXPECT_EQ(GetPhysicalMemoryMB(), expected);
}
