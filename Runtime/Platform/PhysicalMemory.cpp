/*
 * Works out the memory size from the system's page count and page size, and keeps the first answer
 * for later calls.
 */
#include "Runtime/Platform/PhysicalMemory.h"

#include <unistd.h>

#include <algorithm>
#include <limits>

namespace
{
int32_t QueryPhysicalMemoryMB()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    // Widened to 64 bits before multiplying: 4194304 pages of 4096 bytes give 16384 MB.
    const uint64_t megabytes =
        static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize) / (1024u * 1024u);
    return static_cast<int32_t>(std::min<uint64_t>(megabytes, std::numeric_limits<int32_t>::max()));
}
} // namespace

int32_t GetPhysicalMemoryMB()
{
    static const int32_t s_PhysicalMemoryMB = QueryPhysicalMemoryMB();
    return s_PhysicalMemoryMB;
}
