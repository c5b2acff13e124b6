/*
 * Drives a ScriptedSubstanceKit through its function table and checks what it logs, which codes it
 * returns and how its latch holds a start. The fixture scripts two outputs and opens a context and
 * a handle; the tests then push outputs, start them and fetch textures. Completions come back
 * through a plain callback into a shared vector, which SetUp empties so that one test's entries do
 * not reach the next.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "Runtime/Graphics/Textures/Substance/Testing/ScriptedSubstanceKit.h"

namespace
{
std::vector<uint32_t> g_Completed;
void RecordCompleted(SubstanceHandle*, uint32_t index)
{
    g_Completed.push_back(index);
}
void* PlainMalloc(size_t size, size_t alignment)
{
    // std::aligned_alloc wants a size that is a multiple of the alignment, so 20 bytes at
    // alignment 16 become 32.
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

class ScriptedSubstanceKitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_Completed.clear();
        m_Kit.SetOutputs(
            {{0x10, 2, 2, kSubstancePixelFormatRGBA8}, {0x20, 4, 1, kSubstancePixelFormatRGBA8}});
        ASSERT_EQ(Kit().contextInit(&m_Context, this, kSubstanceRendererVersion, 0), 0u);
        Kit().contextSetCallback(m_Context, kSubstanceCallbackOutputCompleted,
                                 reinterpret_cast<void*>(RecordCompleted));
        Kit().contextSetCallback(m_Context, kSubstanceCallbackMalloc, reinterpret_cast<void*>(PlainMalloc));
        ASSERT_EQ(Kit().handleInit(&m_Handle, m_Context, "x", 1, nullptr), 0u);
    }
    const SubstanceKitFunctions& Kit() const { return m_Kit.Functions(); }

    ScriptedSubstanceKit m_Kit;
    SubstanceContext* m_Context = nullptr;
    SubstanceHandle* m_Handle = nullptr;
};

TEST_F(ScriptedSubstanceKitTest, RecordsCallsAndAnswersAsScripted)
{
    const uint32_t uids[] = {0x20, 0x10};
    Kit().handlePushOutputs(m_Handle, kSubstanceOutputsByUID, uids, 2);
    EXPECT_EQ(Kit().handleStart(m_Handle, 0), 0u);
    // Completions carry the output's index, not its UID, and follow the push order: 0x20 was
    // scripted second, so its 1 comes first.
    EXPECT_EQ(g_Completed, (std::vector<uint32_t>{1, 0}));

    SubstanceTexture texture{};
    ASSERT_EQ(Kit().handleGetOutputs(m_Handle, kSubstanceOutputsByUID, 0x20, 1, &texture), 0u);
    EXPECT_EQ(texture.width, 4);
    EXPECT_EQ(static_cast<uint8_t*>(texture.buffer)[15], 2);
    std::free(texture.buffer);

    m_Kit.Answer("start", kSubstanceErrorBadState);
    m_Kit.Answer("getOutputs", kSubstanceErrorNotFound);
    EXPECT_EQ(Kit().handleStart(m_Handle, 0), uint32_t(kSubstanceErrorBadState));
    EXPECT_EQ(Kit().handleGetOutputs(m_Handle, kSubstanceOutputsByUID, 0x10, 1, &texture),
              uint32_t(kSubstanceErrorNotFound));
    // A start that is answered with an error is still logged, so both starts count.
    EXPECT_EQ(m_Kit.CountCalls("start"), 2);
    EXPECT_EQ(Kit().contextGetPlatformData(Kit().handleGetContext(m_Handle)), this);
    const std::vector<std::string> calls = m_Kit.Calls();
    EXPECT_EQ(calls.front(), "contextInit 65539");
    // The log writes UIDs in decimal: 0x20 is 32 and 0x10 is 16.
    EXPECT_EQ(calls[4], "pushOutputs 2 32 16");
}

TEST_F(ScriptedSubstanceKitTest, ClosedLatchHoldsStartOnItsThread)
{
    m_Kit.CloseLatch();
    std::thread worker([&] { Kit().handleStart(m_Handle, 0); });
    ASSERT_TRUE(m_Kit.WaitForStarts(1, 10.0));
    // Still inside start: a second wait for another start times out.
    EXPECT_FALSE(m_Kit.WaitForStarts(2, 0.05));
    // The latch has to open before the join, or the worker would stay inside start and the join
    // would not return.
    m_Kit.OpenLatch();
    worker.join();
    EXPECT_EQ(m_Kit.CountCalls("start"), 1);
}
} // namespace
