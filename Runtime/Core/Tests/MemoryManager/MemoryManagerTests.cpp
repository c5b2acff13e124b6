/*
 * Runs the process-wide memory manager through its public calls: labelled allocate, reallocate and
 * free, operator new and delete, and the out-of-memory report. To learn where a block was served,
 * a test finds an allocator by label or name and asks whether it contains the pointer. The tests
 * share one manager, so byte counts are mostly compared with a value read beforehand, and blocks
 * are given back at the end. Report tests build the expected text first, then provoke the failure
 * while a LogCapture collects the log. The manager must be ready, and the main thread's temporary
 * stack set up, before they run.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/EngineBackend/EngineMemoryManager.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/MemoryOverview.h"
#include "Runtime/Core/Memory/TLSAllocator.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Tests/MemoryManager/StaticInitialisationBlocks.h"
#include "Runtime/Core/Threads/Thread.h"

namespace
{
// 2^40 bytes, a size the tests rely on being refused. The shift needs a size_t wider than 40 bits.
constexpr size_t kImpossible = size_t(1) << 40;

MemoryManager& Manager()
{
    return GetMemoryManager();
}

// A missing allocator becomes the text "none", so a failed comparison prints a name instead of
// building a string from null.
std::string NameOf(MemoryLabel label)
{
    BaseAllocator* allocator = Manager().GetAllocator(label);
    return allocator ? allocator->GetName() : "none";
}

// Looks through the registered allocators only. An unknown name yields the fallback heap, so the
// reference is valid even for a misspelt name, but the checks then look at the wrong allocator.
BaseAllocator& Named(const std::string& name)
{
    for (int i = 0; i < Manager().GetAllocatorCount(); ++i)
    {
        if (name == Manager().GetAllocatorAt(i)->GetName())
            return *Manager().GetAllocatorAt(i);
    }
    return *Manager().GetFallbackAllocator();
}

// The file and line passed on are those of this helper. Tests that compare the caller's place in a
// report therefore call AllocateWithLabel themselves.
void* Allocate(size_t size, MemoryLabel label, size_t align = 16)
{
    return AllocateWithLabel(size, label, align, __FILE__, __LINE__);
}

TEST(MemoryManager, RegistersItsAllocatorsInOrder)
{
    ASSERT_TRUE(Manager().IsReady());
    std::vector<std::string> names;
    for (int i = 0; i < Manager().GetAllocatorCount(); ++i)
        names.push_back(Manager().GetAllocatorAt(i)->GetName());
    // The order is part of the check: the memory overview lists the allocators by the same index.
    // The fallback and temporary allocators are not in this list and are reached through getters
    // of their own.
    EXPECT_EQ(names, (std::vector<std::string>{"ALLOC_DEFAULT", "IOS new_delete", "ALLOC_GAMEOBJECT",
                                               "ALLOC_GFX", "ALLOC_PROFILER"}));
    EXPECT_STREQ(Manager().GetFallbackAllocator()->GetName(), "ALLOC_FALLBACK");
    ASSERT_NE(Manager().GetTemporaryAllocator(), nullptr);
    EXPECT_STREQ(Manager().GetTemporaryAllocator()->GetName(), "ALLOC_TEMP_THREAD");
}

TEST(MemoryManager, LabelTableMapsEveryFixedLabel)
{
    for (MemoryLabel label = 0; label < kMemLabelCount; ++label)
    {
        // Default is the expected answer unless a branch below names another allocator, so a new
        // label served elsewhere needs a branch here.
        std::string expected = "ALLOC_DEFAULT";
        if (label == kMemDynamicGeometry || label == kMemVertexData || label == kMemImmediateGeometry ||
            label == kMemGeometry || label == kMemBatchedGeometry || label == kMemTexture)
            expected = "ALLOC_GFX";
        else if (label == kMemBaseObject)
            expected = "ALLOC_GAMEOBJECT";
        else if (label == kMemProfiler || label == kMemMemoryProfiler || label == kMemMemoryProfilerString)
            expected = "ALLOC_PROFILER";
        else if (label == kMemNewDelete)
            expected = "IOS new_delete";
        else if (label == kMemTempAlloc)
            expected = "ALLOC_TEMP_THREAD";
        else if (label == kMemStaticString)
            expected = "ALLOC_FALLBACK";
        EXPECT_EQ(NameOf(label), expected) << MemoryLabelNames[label];
    }
    // The first value past the fixed labels, a custom label and a negative one must all give null.
    for (MemoryLabel label : {MemoryLabel(kMemLabelCount), 90, -1})
        EXPECT_EQ(MemoryManagerGetAllocator(label), nullptr) << label;
    EXPECT_EQ(MemoryManagerGetAllocator(kMemTexture), &Named("ALLOC_GFX"));
}

TEST(MemoryManager, SmallAlignmentsAreRaisedToSixteen)
{
    // According to the label table these five labels lead to five different allocators, so each
    // one's alignment handling is exercised.
    for (MemoryLabel label : {kMemDefault, kMemTexture, kMemBaseObject, kMemStaticString, kMemTempAlloc})
    {
        for (size_t align : {1u, 4u, 8u, 16u, 32u, 64u})
        {
            void* ptr = Allocate(24, label, align);
            ASSERT_NE(ptr, nullptr);
            // An alignment of 4 must give an address divisible by 16, while 64 stays 64.
            const size_t expected = align < 16 ? 16 : align;
            EXPECT_EQ(reinterpret_cast<uintptr_t>(ptr) % expected, 0u) << label << " " << align;
            FreeWithLabel(ptr, label);
        }
    }
}

TEST(MemoryManager, ABlockFreedUnderAnotherLabelGoesBackToItsOwner)
{
    BaseAllocator& graphics = Named("ALLOC_GFX");
    BaseAllocator& general = Named("ALLOC_DEFAULT");
    const size_t graphicsBefore = graphics.GetAllocatedBytes();
    void* texture = Allocate(1000, kMemTexture);
    EXPECT_TRUE(graphics.Contains(texture));
    EXPECT_FALSE(general.Contains(texture));
    // The count rises by exactly the 1000 bytes asked for, so bookkeeping and padding are not part
    // of it.
    EXPECT_EQ(graphics.GetAllocatedBytes(), graphicsBefore + 1000);
    // Read after the texture was served, so the free under the default label is the only thing
    // that could change it. An unchanged count shows that the owner is found from the pointer and
    // not from the label.
    const size_t generalBefore = general.GetAllocatedBytes();
    FreeWithLabel(texture, kMemDefault);
    EXPECT_EQ(graphics.GetAllocatedBytes(), graphicsBefore);
    EXPECT_EQ(general.GetAllocatedBytes(), generalBefore);

    // A block of the new/delete allocator, freed under a heap label.
    int* created = new int(7);
    FreeWithLabel(created, kMemBaseObject);
    // Contains is only asked about the address; the freed integer is not read.
    EXPECT_FALSE(Named("IOS new_delete").Contains(created));
}

TEST(MemoryManager, BlocksServedDuringStaticInitialisationGoBackToTheFallback)
{
    // These blocks are taken once per process, before main, and this test uses them up.
    StaticInitialisationBlocks& blocks = GetStaticInitialisationBlocks();
    BaseAllocator& fallback = *Manager().GetFallbackAllocator();
    ASSERT_NE(blocks.labelled, nullptr);
    ASSERT_NE(blocks.created, nullptr);
    // The labelled block has 100 bytes and the ten 4-byte ints have 40, which makes 140. Other
    // static initialisers may have been served as well, hence "at least".
    EXPECT_GE(blocks.fallbackBytes, 140u);
    EXPECT_TRUE(fallback.Contains(blocks.labelled));
    EXPECT_TRUE(fallback.Contains(blocks.created));
    EXPECT_FALSE(Named("ALLOC_GFX").Contains(blocks.labelled));
    EXPECT_FALSE(Named("IOS new_delete").Contains(blocks.created));

    const size_t before = fallback.GetAllocatedBytes();
    FreeWithLabel(blocks.labelled, kMemTexture);
    EXPECT_EQ(fallback.GetAllocatedBytes(), before - 100);
    // The array form of delete must also find the fallback heap, although new and delete now have
    // an allocator of their own. The count ends 100 + 40 bytes below the start.
    delete[] blocks.created;
    EXPECT_EQ(fallback.GetAllocatedBytes(), before - 140);
    // Clears the shared record so that no pointer to a freed block stays in it.
    blocks = StaticInitialisationBlocks{};
}

TEST(MemoryManager, StaticStringsStayWithTheFallback)
{
    BaseAllocator& fallback = *Manager().GetFallbackAllocator();
    void* text = Allocate(48, kMemStaticString);
    EXPECT_TRUE(fallback.Contains(text));
    // The size reported for a block is the size requested, without rounding.
    EXPECT_EQ(fallback.GetPtrSize(text), 48u);
    FreeWithLabel(text, kMemStaticString);
}

TEST(MemoryManager, TempAllocUsesTheThreadsStackOrFallsToDefault)
{
    TLSAllocator& temporary = *Manager().GetTemporaryAllocator();
    // The main thread's stack.
    EXPECT_EQ(TLSAllocator::GetCurrentAllocator()->GetReservedBytes(), 131072u);
    // Nothing is pushed onto the stack after this block, so the resize from 256 to 512 bytes can
    // extend it in place and return the same pointer.
    void* onStack = Allocate(256, kMemTempAlloc);
    EXPECT_TRUE(temporary.Contains(onStack));
    void* grown = ReallocateWithLabel(onStack, 512, 16, kMemTempAlloc, 0, __FILE__, __LINE__);
    EXPECT_EQ(grown, onStack);
    FreeWithLabel(grown, kMemTempAlloc);
    // Compared with zero and not with an earlier value, so no other test may leave a temporary
    // block behind.
    EXPECT_EQ(temporary.GetAllocatedBytes(), 0u);

    // A thread that is not an engine thread has no stack.
    BaseAllocator& general = Named("ALLOC_DEFAULT");
    // A std::thread does not go through the engine's Thread, so no stack is attached to it and
    // temporary requests must be served by the default heap, for the resize and the free as well.
    std::thread plain(
        [&]
        {
            void* block = Allocate(256, kMemTempAlloc);
            EXPECT_FALSE(temporary.Contains(block));
            EXPECT_TRUE(general.Contains(block));
            block = ReallocateWithLabel(block, 300, 16, kMemTempAlloc, 0, __FILE__, __LINE__);
            EXPECT_TRUE(general.Contains(block));
            FreeWithLabel(block, kMemTempAlloc);
            EXPECT_FALSE(general.Contains(block));
        });
    // The lambda holds references to locals of this test, so the thread must end before they go
    // out of scope.
    plain.join();
}

TEST(MemoryManager, EngineThreadsGetAStackOfTheirOwn)
{
    // Filled by the worker and read by the main thread only after the worker has ended, so it
    // needs no lock.
    struct Seen
    {
        size_t stackBytes = 0;
        bool served = false;
    } seen;
    Thread worker;
    worker.Run(
        [](void* data) -> int32_t
        {
            auto* seen = static_cast<Seen*>(data);
            StackAllocator* stack = TLSAllocator::GetCurrentAllocator();
            // A missing stack is recorded as 0 bytes, so the test fails on the size check instead
            // of crashing in the worker.
            seen->stackBytes = stack ? stack->GetReservedBytes() : 0;
            void* block = AllocateWithLabel(100, kMemTempAlloc, 16, __FILE__, __LINE__);
            seen->served = stack && stack->Contains(block);
            FreeWithLabel(block, kMemTempAlloc);
            return 0;
        },
        &seen);
    // Must come before the checks: it orders the worker's writes before the reads and keeps the
    // record alive while the worker uses it.
    worker.WaitForExit(false);
    // 64 KiB, half of the main thread's 128 KiB.
    EXPECT_EQ(seen.stackBytes, 65536u);
    EXPECT_TRUE(seen.served);
    // The worker's stack is gone with it; the main thread's remains.
    EXPECT_EQ(Manager().GetTemporaryAllocator()->GetReservedBytes(), 131072u);
}

TEST(MemoryManager, ReallocUnderAnotherLabelMovesTheBlockAndKeepsItsBytes)
{
    struct Case
    {
        MemoryLabel from;
        size_t oldSize;
        size_t newSize;
    };
    // All cases end under the default label, so each one crosses from one allocator to another.
    // They cover shrinking and growing, and leaving the graphics, fallback, new/delete and
    // temporary allocators.
    for (const Case& c :
         {Case{kMemTexture, 100, 50}, Case{kMemTexture, 100, 300}, Case{kMemStaticString, 64, 200},
          Case{kMemNewDelete, 100, 200}, Case{kMemTempAlloc, 80, 40}})
    {
        auto* ptr = static_cast<unsigned char*>(Allocate(c.oldSize, c.from));
        // Bytes count up from 1, so zeroed memory cannot pass for a copy. The largest old size is
        // 100, so no value wraps.
        for (size_t i = 0; i < c.oldSize; ++i)
            ptr[i] = static_cast<unsigned char>(i + 1);
        auto* moved = static_cast<unsigned char*>(
            ReallocateWithLabel(ptr, c.newSize, 16, kMemDefault, 0, __FILE__, __LINE__));
        ASSERT_NE(moved, nullptr);
        EXPECT_TRUE(Named("ALLOC_DEFAULT").Contains(moved)) << c.from;
        EXPECT_EQ(Named("ALLOC_DEFAULT").GetPtrSize(moved), c.newSize);
        // Only the smaller size can survive: 100 to 50 keeps 50 bytes, 100 to 300 keeps 100, and
        // the remaining 200 are not checked.
        const size_t kept = c.oldSize < c.newSize ? c.oldSize : c.newSize;
        for (size_t i = 0; i < kept; ++i)
            ASSERT_EQ(moved[i], static_cast<unsigned char>(i + 1)) << c.from << " byte " << i;
        FreeWithLabel(moved, kMemDefault);
    }
    // The temporary case started on the stack, so zero here shows that moving the block also
    // released the old one.
    EXPECT_EQ(Manager().GetTemporaryAllocator()->GetAllocatedBytes(), 0u);
}

// Records the mode flags, error number and line the sink is given.
struct SinkCall
{
    int mode;
    int errorNum;
    int line;
};
// The hook is a plain function pointer without user data, so it reports through this global. Tests
// that use it clear it first.
std::vector<SinkCall> g_SinkCalls;

// Only records the call. It leaves the text and the line it gets by reference unchanged, so the
// console output can still be compared.
void RecordSinkCall(const char*, core::string&, core::string&, int errorNum, core::string&, int& line,
                    int mode, int)
{
    g_SinkCalls.push_back({mode, errorNum, line});
}

// The overview is written at the moment of the call, so call this before provoking the failure and
// not after.
std::string ExpectedReport(size_t size, size_t align, const char* label, int line, const char* file)
{
    char report[8192];
    const int length = snprintf(report, sizeof(report),
                                "Could not allocate memory: System out of memory!\n"
                                "Trying to allocate: %zuB with %d alignment. MemoryLabel: %s\n"
                                "Allocation happend at: Line:%d in %s\n",
                                size, static_cast<int>(align), label, line, file);
    // Continues where snprintf put its terminating null, so both parts read as one string.
    WriteMemoryOverview(report + length, sizeof(report) - length);
    return report;
}

TEST(MemoryManager, FailedRequestWritesTheOutOfMemoryReport)
{
    LogCapture capture;
    g_SinkCalls.clear();
    SetLogPreprocessHook(&RecordSinkCall);
    // The request below asks for an alignment of 20 but the report must show 32, the adjusted
    // value and not the one passed in.
    const std::string expected = ExpectedReport(kImpossible, 32, "Texture", 42, "Caller.cpp");
    EXPECT_EQ(AllocateWithLabel(kImpossible, kMemTexture, 20, "Caller.cpp", 42), nullptr);
    // The hook is global and stays set until it is replaced, so it is removed before anything else
    // can log.
    SetLogPreprocessHook(nullptr);

    EXPECT_EQ(capture.Texts(), std::vector<std::string>{expected});
    EXPECT_EQ(capture.Messages()[0].logType, LogType_Error);
    ASSERT_EQ(g_SinkCalls.size(), 1u);
    EXPECT_EQ(g_SinkCalls[0].mode, 0x8011);
    EXPECT_EQ(g_SinkCalls[0].errorNum, 0);
    // This is the place of the report's own source, which the console text repeats at its end. The
    // caller's line, 42, appears only inside the message.
    EXPECT_EQ(g_SinkCalls[0].line, 909);
    // Printed as it is, then once more through the sink.
    const std::vector<CapturedConsoleText> console = capture.ConsoleTexts();
    // Asserted, not just expected, because both entries are indexed below.
    ASSERT_EQ(console.size(), 2u);
    EXPECT_EQ(console[0].text, expected);
    // The file name is the report's source as the build spells it.
    const std::string sinkForm = expected + "\n \n(Filename: ";
    const std::string sinkEnd = "Runtime/Core/Memory/MemoryReports.cpp Line: 909)\n\n";
    // Only the beginning and the end are compared, since the path between them depends on the
    // build. The size check that follows keeps the subtraction for the tail from wrapping below
    // zero.
    EXPECT_EQ(console[1].text.substr(0, sinkForm.size()), sinkForm);
    ASSERT_GE(console[1].text.size(), sinkEnd.size());
    EXPECT_EQ(console[1].text.substr(console[1].text.size() - sinkEnd.size()), sinkEnd);
    EXPECT_EQ(console[1].printType, kPrintError);
}

void AllocateInsideTheSink(const char*, core::string&, core::string&, int, core::string&, int&, int, int)
{
    // The sink's own request fails too: it gets null, and no second report starts.
    g_SinkCalls.push_back({0, 0, 0});
    EXPECT_EQ(AllocateWithLabel(kImpossible, kMemString, 16, __FILE__, __LINE__), nullptr);
}

// The hook asks for memory that cannot be had while the outer report is still being written. If
// the inner failure started a report too, the hook would be entered again and again.
TEST(MemoryManager, ARequestThatFailsWhileTheReportIsOutGetsNullQuietly)
{
    LogCapture capture;
    g_SinkCalls.clear();
    SetLogPreprocessHook(&AllocateInsideTheSink);
    EXPECT_EQ(AllocateWithLabel(kImpossible, kMemDefault, 16, "Outer.cpp", 1), nullptr);
    SetLogPreprocessHook(nullptr);
    // One hook call and one message: the outer request's.
    EXPECT_EQ(g_SinkCalls.size(), 1u);
    EXPECT_EQ(capture.Messages().size(), 1u);
}

TEST(MemoryManager, ReportNamesCustomLabelsAndCanBeSilenced)
{
    LogCapture capture;
    const std::string expected = ExpectedReport(64, 16, "Custom", 7, "Custom.cpp");
    // Label 90 has no allocator, so even 64 bytes fail. The report then calls the label "Custom".
    EXPECT_EQ(AllocateWithLabel(64, 90, 16, "Custom.cpp", 7), nullptr);
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{expected});

    capture.Clear();
    // With this option the caller deals with null itself, and nothing may be logged, neither here
    // nor for the resize below.
    EXPECT_EQ(AllocateWithLabelOptions(kImpossible, 16, kMemDefault, kAllocateOptionReturnNullIfOutOfMemory,
                                       __FILE__, __LINE__),
              nullptr);
    void* block = Allocate(64, kMemDefault);
    // The old block must survive the failed resize, because it is used again further down.
    EXPECT_EQ(ReallocateWithLabel(block, kImpossible, 16, kMemDefault, kAllocateOptionReturnNullIfOutOfMemory,
                                  __FILE__, __LINE__),
              nullptr);
    EXPECT_TRUE(capture.Empty());
    // A failed resize reports and keeps the block.
    EXPECT_EQ(ReallocateWithLabel(block, kImpossible, 16, kMemTexture, 0, "Resize.cpp", 3), nullptr);
    EXPECT_EQ(capture.Messages().size(), 1u);
    // The resize named the texture label, so the block would have had to move. It must still be
    // with its first owner.
    EXPECT_TRUE(Named("ALLOC_DEFAULT").Contains(block));
    FreeWithLabel(block, kMemDefault);
}

TEST(MemoryManager, NothrowNewReturnsNullAndThrowingNewAborts)
{
    LogCapture capture;
    const std::string expected = ExpectedReport(kImpossible, 16, "NewDelete", 0, "Overloaded New[]");
    char* none = new (std::nothrow) char[kImpossible];
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{expected});
    // The statement runs in a child process, so the abort does not end the test run, and the empty
    // pattern accepts whatever it prints. The volatile size and the printed pointer keep the
    // compiler from removing the allocation.
    EXPECT_DEATH(
        {
            volatile size_t size = kImpossible;
            char* block = new char[size];
            std::printf("%p", static_cast<void*>(block));
        },
        "");
}

TEST(MemoryManager, NewOfZeroBytesGivesDistinctBlocks)
{
    // The operators are called directly, since a new expression cannot state a size of zero for a
    // single object.
    void* first = operator new(0);
    void* second = operator new(0);
    void* array = operator new[](0);
    EXPECT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(array, first);
    // An empty request is served as 4 bytes, which gives each block an address of its own.
    EXPECT_EQ(Named("IOS new_delete").GetPtrSize(first), 4u);
    EXPECT_TRUE(Named("IOS new_delete").Contains(second));
    operator delete(first);
    // The sized form of delete must work with the original size of zero, not with the 4 bytes
    // served.
    operator delete(second, size_t(0));
    operator delete[](array);
}

TEST(MemoryManager, EveryFormOfNewAndDeleteGoesThroughNewDelete)
{
    BaseAllocator& newDelete = Named("IOS new_delete");
    // An alignment of 64 is above what plain new guarantees, so new and delete of this type pick
    // the overloads that take std::align_val_t.
    struct alignas(64) Wide
    {
        char bytes[64];
    };
    Wide* wide = new Wide;
    Wide* wides = new Wide[3];
    int* nothrow = new (std::nothrow) int(1);
    int* nothrows = new (std::nothrow) int[4];
    // Called by name to reach the overload that is both aligned and nothrow. It has to be paired
    // with the aligned delete below.
    void* aligned = operator new(24, std::align_val_t(128), std::nothrow);
    for (void* ptr : {static_cast<void*>(wide), static_cast<void*>(wides), static_cast<void*>(nothrow),
                      static_cast<void*>(nothrows), aligned})
        EXPECT_TRUE(newDelete.Contains(ptr)) << ptr;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 64, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wides) % 64, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 128, 0u);
    delete wide;
    delete[] wides;
    delete nothrow;
    delete[] nothrows;
    operator delete(aligned, std::align_val_t(128), std::nothrow);
    EXPECT_FALSE(newDelete.Contains(wide));
    EXPECT_FALSE(newDelete.Contains(aligned));
}

TEST(MemoryManager, UnownedBlocksAreLoggedAndLeftAlone)
{
    // Memory on the thread's stack, which no allocator owns. The pointer handed in lies 16 bytes
    // inside, so the bytes just before it are still part of the zeroed array.
    alignas(16) char notAHeapBlock[64] = {};
    LogCapture capture;
    FreeWithLabel(notAHeapBlock + 16, kMemDefault);
    EXPECT_EQ(ReallocateWithLabel(notAHeapBlock + 16, 10, 16, kMemTexture, 0, __FILE__, __LINE__), nullptr);
    char expected[2][160];
    snprintf(expected[0], sizeof(expected[0]),
             "No allocator owns the block at 0x%p (MemoryLabel: Default): it is not freed",
             static_cast<void*>(notAHeapBlock + 16));
    snprintf(expected[1], sizeof(expected[1]),
             "No allocator owns the block at 0x%p (MemoryLabel: Texture): it is not reallocated",
             static_cast<void*>(notAHeapBlock + 16));
    // One message per call, in call order. The free returns normally and the resize gives null.
    EXPECT_EQ(capture.Texts(), (std::vector<std::string>{expected[0], expected[1]}));
}

TEST(MemoryManager, TotalsCountTheTemporaryAndRegisteredAllocators)
{
    // Adds up the totals by hand, with the getter as a parameter so that allocated and reserved
    // bytes share one loop. The fallback heap is not part of the sum.
    auto sum = [](auto get)
    {
        size_t total = get(*Manager().GetTemporaryAllocator());
        for (int i = 0; i < Manager().GetAllocatorCount(); ++i)
            total += get(*Manager().GetAllocatorAt(i));
        return total;
    };
    const uint32_t before = GetTotalAllocatedMemory();
    void* block = Allocate(5000, kMemProfiler);
    void* temporary = Allocate(300, kMemTempAlloc);
    // 5000 bytes from a registered allocator plus 300 from the temporary one, so both kinds must
    // be counted.
    EXPECT_EQ(GetTotalAllocatedMemory(), before + 5300);
    EXPECT_EQ(GetTotalAllocatedMemory(), sum([](BaseAllocator& a) { return a.GetAllocatedBytes(); }));
    EXPECT_EQ(GetTotalReservedMemory(), sum([](BaseAllocator& a) { return a.GetReservedBytes(); }));
    EXPECT_EQ(GetTotalSpareReservedMemory(), GetTotalReservedMemory() - GetTotalAllocatedMemory());
    FreeWithLabel(temporary, kMemTempAlloc);
    FreeWithLabel(block, kMemProfiler);
    EXPECT_EQ(GetTotalAllocatedMemory(), before);
}

TEST(MemoryManager, OverviewListsTheRegisteredAllocators)
{
    char expected[2048];
    int length = snprintf(expected, sizeof(expected), "Memory overview\n\n");
    for (int i = 0; i < Manager().GetAllocatorCount(); ++i)
    {
        const BaseAllocator& allocator = *Manager().GetAllocatorAt(i);
        length += snprintf(expected + length, sizeof(expected) - length,
                           "\n[ %s ] used: %zuB | peak: %zuB | reserved: %zuB \n", allocator.GetName(),
                           allocator.GetAllocatedBytes(), allocator.GetPeakAllocatedBytes(),
                           allocator.GetReservedBytes());
    }
    core::string overview;
    PrintMemoryOverview(overview);
    EXPECT_EQ(std::string(overview.c_str()), expected);
    // These two checks do not depend on the loop above: they pin a name, the line format and the
    // registration order.
    EXPECT_NE(overview.find("\n[ ALLOC_DEFAULT ] used: "), core::string::npos);
    EXPECT_LT(overview.find("[ IOS new_delete ]"), overview.find("[ ALLOC_PROFILER ]"));
}

TEST(MemoryManager, FrameEndCanRunEveryFrame)
{
    // No temporary block is outstanding here, so ending a frame must leave the total as it was,
    // however often it is repeated.
    const uint32_t before = GetTotalAllocatedMemory();
    for (int i = 0; i < 3; ++i)
        MemoryManagerFrameEnd();
    EXPECT_EQ(GetTotalAllocatedMemory(), before);
    EXPECT_TRUE(Manager().IsReady());
}
} // namespace
