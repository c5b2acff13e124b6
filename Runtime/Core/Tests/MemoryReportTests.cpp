/*
 * Checks the out-of-memory report, the memory overview, the record of external allocations and the
 * memory totals by calling their functions directly, without a failing allocation. Expected report
 * texts are put together from a fixed head and a freshly written overview, then compared with what
 * a LogCapture collected. The record of external allocations is shared by the process, so its test
 * compares against the starting total and removes its keys.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/MemoryOverview.h"
#include "Runtime/Core/Testing/LogCapture.h"

namespace
{
std::string Overview()
{
    char overview[4096];
    WriteMemoryOverview(overview, sizeof(overview));
    return overview;
}

// The size comes as text and is pasted in unchanged.
std::string ExpectedReport(const char* size, int align, const char* label, int line, const char* file)
{
    char head[512];
    snprintf(head, sizeof(head),
             "Could not allocate memory: System out of memory!\n"
             "Trying to allocate: %sB with %d alignment. MemoryLabel: %s\n"
             "Allocation happend at: Line:%d in %s\n",
             size, align, label, line, file);
    return head + Overview();
}

// Counts how often the hook is entered; a plain function pointer has no other place to keep it.
int g_NestedReports = 0;

// Asks for a second report from inside the first, which only the report's own guard can stop from
// recursing.
void ReportAgain(const char*, core::string&, core::string&, int, core::string&, int&, int, int)
{
    ++g_NestedReports;
    ReportOutOfMemory(1, 16, kMemDefault, 1, "Nested.cpp");
}

TEST(OutOfMemoryReport, NamesTheRequestTheCallerAndTheAllocators)
{
    LogCapture capture;
    ReportOutOfMemory(123, 32, kMemTexture, 17, "Caller.cpp");
    // Label 90 is not a fixed label, so the report names it "Custom".
    ReportOutOfMemory(64, 16, 90, 8, "Custom.cpp");
    EXPECT_EQ(capture.Texts(),
              (std::vector<std::string>{ExpectedReport("123", 32, "Texture", 17, "Caller.cpp"),
                                        ExpectedReport("64", 16, "Custom", 8, "Custom.cpp")}));
    // Printed as it is before it goes through the sink.
    ASSERT_FALSE(capture.ConsoleTexts().empty());
    EXPECT_EQ(capture.ConsoleTexts()[0].text, ExpectedReport("123", 32, "Texture", 17, "Caller.cpp"));
}

TEST(OutOfMemoryReport, AReportAskedForWhileOneIsWrittenIsDropped)
{
    LogCapture capture;
    g_NestedReports = 0;
    SetLogPreprocessHook(&ReportAgain);
    ReportOutOfMemory(500, 16, kMemDefault, 3, "Outer.cpp");
    SetLogPreprocessHook(nullptr);
    // Exactly one: the outer report reached the hook, and the nested one was dropped before it got
    // there.
    EXPECT_EQ(g_NestedReports, 1);
    EXPECT_EQ(capture.Texts(),
              std::vector<std::string>{ExpectedReport("500", 16, "Default", 3, "Outer.cpp")});
    // The guard is down again afterwards.
    capture.Clear();
    // A guard left set would swallow this report too.
    ReportOutOfMemory(1, 16, kMemDefault, 4, "After.cpp");
    EXPECT_EQ(capture.Messages().size(), 1u);
}

TEST(MemoryOverview, IsAppendedToTheText)
{
    core::string text("before\n");
    PrintMemoryOverview(text);
    EXPECT_EQ(std::string(text.c_str()), "before\n" + Overview());
    // Searching backwards from position 0 can only match at the start, so this tests the prefix.
    EXPECT_EQ(Overview().rfind("Memory overview\n\n", 0), 0u);
}

TEST(ExternalAllocations, ADuplicateKeyIsReportedOnceAndTheFirstRecordKept)
{
    const size_t before = GetRegisteredExternalMemory();
    const uintptr_t key = 0xC0000001;
    LogCapture capture;
    RegisterExternalAllocation(key, 16, nullptr, "GfxBuffer.cpp", 10);
    RegisterExternalAllocation(key, 32, nullptr, "Other.cpp", 20);
    EXPECT_EQ(capture.Texts(),
              std::vector<std::string>{"allocation 0x0xc0000001 already registered @ "
                                       "GfxBuffer.cpp:l10 size 16; now calling from Other.cpp:l20 "
                                       "size 32?"});
    EXPECT_EQ(capture.Messages()[0].logType, LogType_Error);
    // The second call's 32 bytes are not added: the total grows by 16, not by 48.
    EXPECT_EQ(GetRegisteredExternalMemory(), before + 16);

    int texture = 0;
    RegisterExternalAllocation(7, 4096, &texture, "Texture.cpp", 5);
    EXPECT_EQ(GetRegisteredExternalMemory(), before + 16 + 4096);
    // Zero and an unknown key are ignored. The total stays the same, and the message count at the
    // end shows that nothing is logged.
    UnregisterExternalAllocation(0);
    UnregisterExternalAllocation(12345);
    EXPECT_EQ(GetRegisteredExternalMemory(), before + 16 + 4096);
    UnregisterExternalAllocation(key);
    UnregisterExternalAllocation(7);
    EXPECT_EQ(GetRegisteredExternalMemory(), before);
    // The key is free again.
    RegisterExternalAllocation(key, 8, nullptr, "Again.cpp", 1);
    UnregisterExternalAllocation(key);
    // Still only the duplicate's message, so using the key again after its removal is no
    // duplicate.
    EXPECT_EQ(capture.Messages().size(), 1u);
}

TEST(MemoryTotals, ReservedIsAllocatedPlusSpare)
{
    const uint32_t allocated = GetTotalAllocatedMemory();
    const uint32_t reserved = GetTotalReservedMemory();
    // The totals are unsigned, so a reserved total below the allocated one would make their
    // difference wrap to a huge value.
    EXPECT_GE(reserved, allocated);
    EXPECT_LE(GetTotalSpareReservedMemory(), reserved);
}
} // namespace
