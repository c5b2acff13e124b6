// The out-of-memory report and the memory overview, shared by both memory backends.

#include <atomic>
#include <cstdio>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/MemoryOverview.h"

namespace
{
constexpr size_t kReportCapacity = 30720;
constexpr size_t kOverviewCapacity = 4096;

// Set while a report is being written; the report text lives in g_Report meanwhile.
constinit std::atomic<bool> g_Reporting{false};
char g_Report[kReportCapacity];
} // namespace

void ReportOutOfMemory(size_t size, size_t align, MemoryLabel label, int line, const char* file)
{
    // The sink may itself fail to get memory while the report is out; that request must not
    // start another report, nor may a second thread overwrite the text.
    if (g_Reporting.exchange(true, std::memory_order_acquire))
        return;
    const int length =
        snprintf(g_Report, kReportCapacity,
                 "Could not allocate memory: System out of memory!\n"
                 "Trying to allocate: %zuB with %d alignment. MemoryLabel: %s\n"
                 "Allocation happend at: Line:%d in %s\n",
                 size, static_cast<int>(align), GetMemoryLabelName(label), line, file ? file : "");
    if (length > 0 && static_cast<size_t>(length) < kReportCapacity)
        WriteMemoryOverview(g_Report + length, kReportCapacity - length);
    LogPrintf("%s", g_Report);
    LogDebugString(g_Report, 0, __FILE__, 909, kLogOutOfMemory, 0, 0);
    g_Reporting.store(false, std::memory_order_release);
}

void PrintMemoryOverview(core::string& text)
{
    char overview[kOverviewCapacity];
    WriteMemoryOverview(overview, sizeof(overview));
    text += overview;
}
