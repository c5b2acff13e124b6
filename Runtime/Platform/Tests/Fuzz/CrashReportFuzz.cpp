// Arbitrary bytes as a stored crash report: a report that reads is written back and read
// again to the same stored form, and it renders as crash-log text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Runtime/Platform/CrashReports.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CrashReportRecord record;
    if (!ParseCrashReport(core::string_view(reinterpret_cast<const char*>(data), size), record))
        return 0;
    FormatCrashLogText(record);
    const core::string stored = FormatCrashReport(record);
    CrashReportRecord again;
    if (!ParseCrashReport(stored, again) || FormatCrashReport(again) != stored)
        abort();
    return 0;
}
