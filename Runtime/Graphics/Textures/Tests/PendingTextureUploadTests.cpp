// The loading thread's pending uploads: large batches upload under the list's lock, small
// ones after it was released; a texture destroyed while queued is never uploaded; a queued
// texture its main-thread post load uploads first is not uploaded again; textures queued by
// another thread upload on the main thread.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/Graphics/Textures/Tests/TextureTestSupport.h"

namespace
{
// Records, at each 2D upload, whether another thread could take the pending list's lock.
class LockProbingDevice : public NullGfxDevice
{
public:
    void UploadTexture2D(TextureID texture, int32_t dimension, const uint8_t* srcData, size_t srcSize,
                         int32_t width, int32_t height, TextureFormat format, int32_t mipCount,
                         uint32_t uploadFlags, int32_t masterTextureLimit, int32_t usageMode,
                         int32_t colorSpace) override
    {
        // The try runs on a thread of its own because the uploading thread may be the one holding
        // the lock, and its own attempt would not show what other threads meet.
        std::thread probe(
            [this]
            {
                Mutex& mutex = Texture2D::GetPendingTexturesMutex();
                const bool taken = mutex.TryLock();
                if (taken)
                    mutex.Unlock();
                (taken ? lockFree : lockHeld)++;
            });
        // Joining here lets the counters be plain ints, and a lock the probe took is released
        // again before the upload goes on.
        probe.join();
        uploadThreads.push_back(std::this_thread::get_id());
        NullGfxDevice::UploadTexture2D(texture, dimension, srcData, srcSize, width, height, format, mipCount,
                                       uploadFlags, masterTextureLimit, usageMode, colorSpace);
    }

    int lockFree = 0;
    int lockHeld = 0;
    // One entry per 2D upload, so the size doubles as the upload count.
    std::vector<std::thread::id> uploadThreads;
};

// Each test gets a new device, so its counts start from zero.
class PendingTextureUploadTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Full non-power-of-two support: one upload per texture.
        m_SavedNPOT = GetGraphicsCaps().npotSupport;
        GetGraphicsCaps().npotSupport = 2;
        SetGfxDevice(&device);
        device.SetRecordingCalls(true);
    }
    void TearDown() override
    {
        // The device is a member of the fixture, so the global pointer must let go of it before
        // the fixture is destroyed.
        SetGfxDevice(nullptr);
        GetGraphicsCaps().npotSupport = m_SavedNPOT;
    }

    // 160 x 160 RGBA32: 100 KiB each.
    std::vector<Texture2D*> QueueTextures(int count)
    {
        std::vector<Texture2D*> textures;
        for (int i = 0; i < count; ++i)
        {
            textures.push_back(NewTexture2D(160, 160, kTexFormatRGBA32));
            // Only queues the texture; the upload waits for UploadPendingTextures or a main-thread
            // post load. The caller must destroy what it gets back.
            textures.back()->PostLoadOnLoadingThread();
        }
        return textures;
    }

    LockProbingDevice device;

private:
    int32_t m_SavedNPOT = 0;
};

TEST_F(PendingTextureUploadTest, LargeBatchesUploadUnderTheLockSmallOnesAfterIt)
{
    std::vector<Texture2D*> large = QueueTextures(10);
    Texture2D::UploadPendingTextures();
    // Ten textures of 102,400 bytes make 1,024,000 bytes, enough for the whole batch to upload
    // with the lock held.
    EXPECT_EQ(device.lockHeld, 10);
    EXPECT_EQ(device.lockFree, 0);

    std::vector<Texture2D*> small = QueueTextures(2);
    Texture2D::UploadPendingTextures();
    // The counters run on from the first batch: the two small textures, 204,800 bytes together,
    // add only to lockFree.
    EXPECT_EQ(device.lockHeld, 10);
    EXPECT_EQ(device.lockFree, 2);
    for (Texture2D* texture : large)
        EXPECT_TRUE(texture->IsUploaded());
    for (Texture2D* texture : small)
        EXPECT_TRUE(texture->IsUploaded());

    // The list is empty again.
    Texture2D::UploadPendingTextures();
    // Still 10 + 2, so the third pass uploaded nothing.
    EXPECT_EQ(device.lockFree + device.lockHeld, 12);
    for (Texture2D* texture : large)
        DestroyTexture(texture);
    for (Texture2D* texture : small)
        DestroyTexture(texture);
}

TEST_F(PendingTextureUploadTest, AnEmptyQueueCostsTheStepNoAllocation)
{
    if (!AllocationCountingAvailable())
        GTEST_SKIP() << "no allocation counting in this build";
    // A first pass outside the count absorbs whatever a first call may allocate.
    Texture2D::UploadPendingTextures();
    const uint64_t before = GetAllocationCount();
    Texture2D::UploadPendingTextures();
    EXPECT_EQ(GetAllocationCount(), before);
}

TEST_F(PendingTextureUploadTest, ATextureDestroyedWhileQueuedIsNeverUploaded)
{
    std::vector<Texture2D*> textures = QueueTextures(3);
    DestroyTexture(textures[1]);
    Texture2D::UploadPendingTextures();
    // The neighbours on both sides of the destroyed entry must still upload. textures[1] dangles
    // from here on and is not touched again.
    EXPECT_EQ(device.uploadThreads.size(), 2u);
    EXPECT_TRUE(textures[0]->IsUploaded());
    EXPECT_TRUE(textures[2]->IsUploaded());
    DestroyTexture(textures[0]);
    DestroyTexture(textures[2]);
}

TEST_F(PendingTextureUploadTest, AQueuedTextureUploadsOnceWhicheverOfItsPostLoadAndThePendingPassComesFirst)
{
    for (const bool postLoadFirst : {true, false})
    {
        SCOPED_TRACE(postLoadFirst ? "post load first" : "pending pass first");
        // Both rounds share the device, so the first round's upload must not count in the second.
        device.uploadThreads.clear();
        Texture2D* texture = QueueTextures(1)[0];
        if (postLoadFirst)
            texture->PostLoad(kPostLoadFromQueue);
        Texture2D::UploadPendingTextures();
        // With the pending pass first, this post load must find the texture uploaded already; with
        // the post load first, it is a repeat that must add nothing.
        texture->PostLoad(kPostLoadFromQueue);
        // Would show a second upload if the post load had queued the texture again.
        Texture2D::UploadPendingTextures();
        EXPECT_EQ(device.uploadThreads.size(), 1u);
        EXPECT_TRUE(texture->IsUploaded());
        DestroyTexture(texture);
    }
}

TEST_F(PendingTextureUploadTest, TexturesQueuedOnAnotherThreadUploadOnTheMainThread)
{
    std::vector<Texture2D*> textures;
    for (int i = 0; i < 4; ++i)
        textures.push_back(NewTexture2D(16, 16, kTexFormatRGBA32));
    std::atomic<bool> queued{false};
    std::thread loader(
        [&]
        {
            for (Texture2D* texture : textures)
                texture->PostLoadOnLoadingThread();
            queued = true;
        });
    // Passes run while the loader is still adding, so they may find the list empty or partly
    // filled.
    while (!queued)
        Texture2D::UploadPendingTextures();
    loader.join();
    // Needed for textures queued after the loop's last pass: if the loader finishes before the
    // first check, the loop body never runs and all four upload here.
    Texture2D::UploadPendingTextures();
    ASSERT_EQ(device.uploadThreads.size(), 4u);
    for (const std::thread::id& thread : device.uploadThreads)
        EXPECT_EQ(thread, std::this_thread::get_id());
    for (Texture2D* texture : textures)
        DestroyTexture(texture);
}
} // namespace
