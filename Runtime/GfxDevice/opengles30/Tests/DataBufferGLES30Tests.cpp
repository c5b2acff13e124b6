// The buffer pool on the test context, over a pool of the test's own: which free buffer a
// request takes, two frames in flight, the purge of idle buffers by size, the refused kind,
// a context loss, and a first partial update.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/opengles30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/opengles30/Testing/GLESDeviceTest.h"

namespace
{
// The pool is a member and gtest builds a new fixture for each test, so each test starts with an
// empty pool at frame 0. The tests that need several pools, or exact frame numbers, make local
// ones instead.
class DataBufferPoolTest : public GLESContextTest
{
protected:
    void SetUp() override
    {
        GLESContextTest::SetUp();
        // A skip in the base SetUp returns only from that function, so this one still runs and has
        // to ask before it fills the caps.
        if (!IsSkipped())
            FillCapsForGLES30();
    }
    void TearDown() override
    {
        // As a member the pool would otherwise live until the fixture's destructor, after the base
        // TearDown.
        m_Pool.reset();
        GLESContextTest::TearDown();
    }

    // A specified buffer of `size` bytes put back into the pool, free at once.
    DataBufferGLES30* FreeBuffer(int32_t size, int32_t kind = kDataBufferStaticVertex)
    {
        // The buffer is never marked as used, so the release has no frames to wait for.
        DataBufferGLES30* buffer = Pool().Acquire(size, kind);
        buffer->Specify(size, nullptr);
        Pool().Release(buffer);
        return buffer;
    }
    DataBufferPool& Pool() { return *m_Pool; }

private:
    std::unique_ptr<DataBufferPool> m_Pool = std::make_unique<DataBufferPool>();
};

TEST_F(DataBufferPoolTest, ARequestTakesTheSmallestFreeBufferThatFitsUnlessItIsTwiceAsLarge)
{
    // The request is for 1000 bytes each time. With 900 and 2000 free, one is too small and the
    // other exactly twice as large, so a new buffer is made; 1999 would still do, but 1200 is the
    // closer fit.
    const struct
    {
        std::vector<int32_t> free;
        // The size of the free buffer taken, or -1 when none is and a new one is made.
        int32_t reused;
    } cases[] = {{{900, 2000}, -1}, {{1500}, 1500}, {{999, 1999, 1200}, 1200}, {{1000, 1000}, 1000}};
    for (const auto& c : cases)
    {
        DataBufferPool pool;
        std::vector<DataBufferGLES30*> buffers;
        for (int32_t size : c.free)
        {
            DataBufferGLES30* buffer = pool.Acquire(size, kDataBufferStaticVertex);
            buffer->Specify(size, nullptr);
            buffers.push_back(buffer);
        }
        // Released only after all are acquired: a release inside the loop above would let the
        // second 1000 reuse the first, leaving one free buffer instead of two.
        for (DataBufferGLES30* buffer : buffers)
            pool.Release(buffer);
        Calls().ResetCounts();
        DataBufferGLES30* taken = pool.Acquire(1000, kDataBufferStaticVertex);
        if (c.reused < 0)
        {
            EXPECT_EQ(Calls().Count(kGLFunction_glGenBuffers), 1);
            EXPECT_EQ(taken->GetSize(), 1000);
            // A new buffer already reports the requested size, but has no storage until Specify.
            EXPECT_FALSE(taken->IsSpecified());
        }
        else
        {
            EXPECT_EQ(Calls().Count(kGLFunction_glGenBuffers), 0);
            EXPECT_EQ(taken->GetSize(), c.reused);
        }
        EXPECT_EQ(pool.GetFreeCount(kDataBufferStaticVertex), c.free.size() - (c.reused < 0 ? 0 : 1));
        pool.Release(taken);
    }
}

// Used and released in frame 0, the buffer is still in flight in frame 1 and free in frame 2. The
// in-use count covers released buffers that are still waiting, not those a caller holds: it falls
// to 0 although the buffer from the second Acquire is never given back.
TEST_F(DataBufferPoolTest, ABufferReleasedInTheFrameItWasDrawnWaitsTwoFrames)
{
    DataBufferGLES30* buffer = Pool().Acquire(4096, kDataBufferDynamicVertex);
    buffer->Specify(4096, nullptr);
    buffer->MarkUsed();
    Pool().Release(buffer);
    EXPECT_EQ(Pool().GetInUseCount(), 1u);
    EXPECT_NE(Pool().Acquire(4096, kDataBufferDynamicVertex), buffer);
    Pool().AdvanceFrame();
    EXPECT_TRUE(buffer->IsInFlight());
    EXPECT_EQ(Pool().GetFreeCount(kDataBufferDynamicVertex), 0u);
    Pool().AdvanceFrame();
    EXPECT_EQ(Pool().GetInUseCount(), 0u);
    EXPECT_EQ(Pool().Acquire(4096, kDataBufferDynamicVertex), buffer);
    Pool().Release(buffer);
}

TEST_F(DataBufferPoolTest, AnInvalidKindPrintsBothErrorsAndWritesThroughTheCopyTarget)
{
    LogCapture log;
    DataBufferGLES30* buffer = Pool().Acquire(256, 7);
    // The two literals join into one string, so the captured text has no line break between the
    // errors.
    EXPECT_EQ(log.Console(), "ERROR: Invalid DataBufferGLES30 binding: 7"
                             "ERROR: Invalid DataBufferGLES30 usage: 7");
    EXPECT_EQ(buffer->GetTarget(), static_cast<GLenum>(GL_COPY_WRITE_BUFFER));
    EXPECT_EQ(buffer->GetUsage(), static_cast<GLenum>(GL_DYNAMIC_DRAW));
    buffer->Specify(256, nullptr);
    Pool().Release(buffer);
    // A refused kind is still pooled under its own number, so the same request finds the buffer
    // again.
    EXPECT_EQ(Pool().Acquire(256, 7), buffer);
    Pool().Release(buffer);
}

TEST_F(DataBufferPoolTest, IdleBuffersGoAtATenthFramePurgeLargeOnesFirst)
{
    // Each size comes twice, one frame apart, to hold both sides of its limit: 6000 bytes go after
    // 58 idle frames and stay after 57.
    const struct
    {
        int32_t size;
        int idleFrames;
        bool deleted;
    } cases[] = {{600000, 9, true}, {600000, 8, false}, {300000, 9, true}, {300000, 8, false},
                 {6000, 58, true},  {6000, 57, false},  {100, 59, true},   {100, 58, false}};
    for (const auto& c : cases)
    {
        DataBufferPool pool;
        // Advance to a frame idleFrames before the next multiple of 10 (pool frames start at 0).
        const int start = (10 - c.idleFrames % 10) % 10;
        // For 58 idle frames the start is (10 - 8) % 10 = 2, and 2 + 58 = 60. The outer remainder
        // turns the 10 that a multiple of ten would give into 0.
        for (int frame = 0; frame < start; ++frame)
            pool.AdvanceFrame();
        DataBufferGLES30* buffer = pool.Acquire(c.size, kDataBufferStaticVertex);
        buffer->Specify(c.size, nullptr);
        buffer->MarkUsed();
        pool.Release(buffer);
        Calls().ResetCounts();
        for (int frame = 0; frame < c.idleFrames; ++frame)
            pool.AdvanceFrame();
        // Off a purge frame the kept cases would pass without testing anything.
        ASSERT_EQ(pool.GetFrame() % 10, 0u) << c.size;
        EXPECT_EQ(Calls().Count(kGLFunction_glDeleteBuffers), c.deleted ? 1 : 0)
            << c.size << " bytes idle " << c.idleFrames;
        EXPECT_EQ(pool.GetFreeCount(kDataBufferStaticVertex), c.deleted ? 0u : 1u);
    }
}

// A purged buffer's GL name is deleted; its record serves the next new buffer, which asks the
// heap for nothing and makes a GL name of its own.
TEST_F(DataBufferPoolTest, APurgedBuffersRecordServesTheNextNewBuffer)
{
    DataBufferPool pool;
    DataBufferGLES30* buffer = pool.Acquire(100, kDataBufferDynamicVertex);
    buffer->Specify(100, nullptr);
    buffer->MarkUsed();
    pool.Release(buffer);
    // By the limits above, 100 bytes go after 59 idle frames, so the purge at frame 60 takes the
    // buffer and 70 leaves room.
    for (int frame = 0; frame < 70; ++frame)
        pool.AdvanceFrame();
    ASSERT_EQ(pool.GetFreeCount(kDataBufferDynamicVertex), 0u);
    Calls().ResetCounts();
    const uint64_t allocations = GetLabelledAllocationCount();
    // Size and kind both differ from the purged buffer's, so this is no match from a free list but
    // the bare record filled in anew.
    DataBufferGLES30* again = pool.Acquire(4096, kDataBufferStaticIndex);
    EXPECT_EQ(GetLabelledAllocationCount(), allocations);
    EXPECT_EQ(again, buffer);
    EXPECT_EQ(Calls().Count(kGLFunction_glGenBuffers), 1);
    EXPECT_EQ(again->GetKind(), kDataBufferStaticIndex);
    EXPECT_EQ(again->GetTarget(), static_cast<GLenum>(GL_ELEMENT_ARRAY_BUFFER));
    EXPECT_FALSE(again->IsSpecified());
    EXPECT_FALSE(again->IsInFlight());
    pool.Release(again);
}

// One buffer is free and one still in flight, and Clear drops both. The GL names died with the
// context; deleting them later could hit new objects that were given the same numbers.
TEST_F(DataBufferPoolTest, ClearingForALostContextDeletesNoGLName)
{
    FreeBuffer(1024);
    DataBufferGLES30* used = Pool().Acquire(512, kDataBufferDynamicIndex);
    used->MarkUsed();
    Pool().Release(used);
    Calls().ResetCounts();
    Pool().Clear();
    EXPECT_EQ(Calls().Count(kGLFunction_glDeleteBuffers), 0);
    EXPECT_EQ(Pool().GetInUseCount(), 0u);
    EXPECT_EQ(Pool().GetFreeCount(kDataBufferStaticVertex), 0u);
}

TEST_F(DataBufferPoolTest, AFirstPartialUpdateSpecifiesTheWholeRangeAndKeepsItsData)
{
    // The update covers bytes 64 to 80. A recorded size of 256 already holds them and stays; one
    // of 16 grows to 64 + 16 = 80.
    const struct
    {
        int32_t recorded;
        int32_t offset;
        int32_t expectedSize;
    } cases[] = {{256, 64, 256}, {16, 64, 80}};
    for (const auto& c : cases)
    {
        DataBufferGLES30* buffer = Pool().Acquire(c.recorded, kDataBufferDynamicVertex);
        const uint8_t data[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
        // The buffer has no storage yet, and GL can't update part of a buffer without any, so the
        // first update has to create the whole range.
        buffer->Update(c.offset, 16, data);
        EXPECT_EQ(buffer->GetSize(), c.expectedSize);
        const GLFunctions& gl = GL();
        gl.glBindBuffer(GL_ARRAY_BUFFER, buffer->GetBuffer());
        GLint size = 0;
        // Asks the driver as well, since GetSize reports only the record's own number.
        gl.glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
        EXPECT_EQ(size, c.expectedSize);
        const auto* read = static_cast<const uint8_t*>(
            gl.ext.mapBufferRange(GL_ARRAY_BUFFER, c.offset, 16, GL_MAP_READ_BIT));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(std::vector<uint8_t>(read, read + 16), std::vector<uint8_t>(data, data + 16));
        gl.ext.unmapBuffer(GL_ARRAY_BUFFER);
        gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
        Pool().Release(buffer);
    }
}
} // namespace
