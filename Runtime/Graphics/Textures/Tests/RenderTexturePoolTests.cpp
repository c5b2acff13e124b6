// The temporary render-texture pool on the recording null device: screen-relative sizes from
// a stand-in current camera of 1024 x 768, refused requests, names, reuse and its reset,
// ageing, the second release, and textures destroyed behind the pool's back.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Graphics/Textures/CameraTargetHooks.h"
#include "Runtime/Graphics/Textures/RenderTexturePool.h"
#include "Runtime/Graphics/Textures/Tests/TextureTestSupport.h"

namespace
{
class RenderTexturePoolTest : public RenderTextureDeviceTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the pool is used and emptied
        // while the device is there.
        RenderTextureDeviceTest::SetUp();
        // Answers for the current camera during the test; returning true reports that the size is
        // valid.
        camera.Entries().getCurrentCameraPixelSize = [](int32_t& width, int32_t& height)
        {
            width = 1024;
            height = 768;
            return true;
        };
    }
    void TearDown() override
    {
        // Cleanup also destroys textures that are still handed out, which is why the tests can
        // leave theirs unreleased.
        pool.Cleanup();
        RenderTextureDeviceTest::TearDown();
    }

    RenderTexture* Get(int32_t width = 64, int32_t height = 64, int32_t antiAliasing = 1, uint32_t flags = 0)
    {
        // The arguments that are not parameters stay fixed, so two requests can differ in size,
        // samples and flags alone.
        return pool.GetTemporary(width, height, 2, 0, flags, 0, antiAliasing);
    }
    // Looks the object up by ID because a pointer to a destroyed texture must not be followed.
    static bool Exists(int32_t instanceID) { return FindObjectInInstanceIDMap(instanceID) != nullptr; }

    ScopedHookOverride<CameraTargetHooks> camera;
    // One pool for each test, so the numbering of the names starts again at 1.
    RenderTexturePool pool;
};

TEST_F(RenderTexturePoolTest, AScreenRelativeSideIsTheCamerasOrAPartOfIt)
{
    // Zero takes the camera's side and a negative one divides it: -2 gives 1024 / 2 = 512 and 768
    // / 2 = 384. In {-4, 100} the width is 1024 / 4 = 256 and the 100 gives way to 768. The
    // smallest int leaves less than one pixel of 1024, so the width becomes 1.
    struct Case
    {
        int32_t width, height, expectedWidth, expectedHeight;
    };
    // A side that is not below 1 is the camera's too once the other one is; a part below
    // one pixel is one.
    for (const Case& c : {Case{0, 0, 1024, 768},
                          {-2, -2, 512, 384},
                          {300, 0, 1024, 768},
                          {-4, 100, 256, 768},
                          {std::numeric_limits<int32_t>::min(), -1, 1, 768}})
    {
        RenderTexture* texture = Get(c.width, c.height);
        ASSERT_NE(texture, nullptr) << c.width;
        EXPECT_EQ(texture->GetWidth(), c.expectedWidth) << c.width;
        EXPECT_EQ(texture->GetHeight(), c.expectedHeight) << c.width;
    }
}

TEST_F(RenderTexturePoolTest, RequestsThatCannotBeMetGiveNothing)
{
    struct Case
    {
        const char* what;
        int32_t width, height, antiAliasing;
        uint32_t flags;
    };
    // The cube of 100 is square but no power of two, while 64 x 32 has powers of two but is not
    // square. The camera's 1024 x 768 is not square either.
    const Case cases[] = {
        {"a cube of the screen's size", 0, 0, 1, kTemporaryCube},
        {"a cube of 100", 100, 100, 1, kTemporaryCube},
        {"a cube of 64 x 32", 64, 32, 1, kTemporaryCube},
        {"3 samples", 64, 64, 3, 0},
        {"16 samples", 64, 64, 16, 0},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        EXPECT_EQ(Get(c.width, c.height, c.antiAliasing, c.flags), nullptr) << c.what;
        // A refusal is silent: the caller gets null and no message.
        EXPECT_TRUE(log.Empty()) << c.what;
    }
    // Replaces the fixture's camera for the rest of the test without giving a size, so a
    // screen-relative request fails while a fixed size still works.
    ScopedHookOverride<CameraTargetHooks> noCamera;
    EXPECT_EQ(Get(0, 0), nullptr);
    EXPECT_NE(Get(64, 64), nullptr);
}

TEST_F(RenderTexturePoolTest, NewTexturesAreNamedInOrderAndReleasedOnesReused)
{
    RenderTexture* first = Get();
    RenderTexture* second = Get();
    ASSERT_NE(first, second);
    EXPECT_STREQ(first->GetName(), "TempBuffer 1");
    EXPECT_STREQ(second->GetName(), "TempBuffer 2");
    EXPECT_EQ(first->GetHideFlags(), 4u);
    // The pool hands out a described texture without making its surfaces; that is left to Create
    // or the first binding.
    EXPECT_FALSE(first->IsCreated());
    EXPECT_EQ(first->GetDimension(), 2);
    EXPECT_EQ(Get(64, 64, 1, kTemporaryCube)->GetDimension(), 4);

    // Settings unlike the defaults, so that the next handout shows whether they were reset.
    first->SetFilterMode(kTexFilterTrilinear);
    first->SetWrapMode(kTexWrapRepeat);
    first->SetAnisoLevel(9);
    pool.ReleaseTemporary(first);
    // The second texture is still out and the cube does not match, which leaves the first as the
    // one to reuse.
    EXPECT_EQ(Get(), first);
    // Handed out with the default settings, clamped and without anisotropy.
    EXPECT_EQ(first->GetFilterMode(), kTexFilterBilinear);
    EXPECT_EQ(first->GetWrapMode(), kTexWrapClamp);
    EXPECT_EQ(first->GetAnisoLevel(), 0);
    EXPECT_FALSE(first->GetContentsDiscardable());

    // Contents that may be discarded are, when the texture is handed out again.
    ASSERT_TRUE(first->Create());
    pool.ReleaseTemporary(first);
    device.ClearRecordedCalls();
    EXPECT_EQ(Get(64, 64, 1, kTemporaryContentsDiscardable), first);
    EXPECT_TRUE(first->GetContentsDiscardable());
    // A created texture has a colour and a depth surface, hence two calls.
    EXPECT_EQ(Calls("DiscardContents").size(), 2u);
}

TEST_F(RenderTexturePoolTest, AFreeTextureSurvivesFifteenCollectionsAndGoesWithTheSixteenth)
{
    RenderTexture* texture = Get();
    // Read while the texture is alive, since the pointer may dangle after the collections.
    const int32_t id = texture->GetInstanceID();
    pool.ReleaseTemporary(texture);
    for (int frame = 0; frame < 15; ++frame)
        pool.GarbageCollect(15);
    EXPECT_EQ(Get(), texture);
    pool.ReleaseTemporary(texture);
    // A new release followed by 16 collections, one more than the age passed, which is the one
    // that destroys it.
    for (int frame = 0; frame < 16; ++frame)
        pool.GarbageCollect(15);
    EXPECT_FALSE(Exists(id));
    RenderTexture* next = Get();
    // The number shows that this is a new object, even if it got the old one's address.
    EXPECT_STREQ(next->GetName(), "TempBuffer 2");

    // Age 0 destroys every free texture and none that is handed out.
    RenderTexture* free = Get();
    const int32_t freeID = free->GetInstanceID();
    pool.ReleaseTemporary(free);
    pool.GarbageCollect(0);
    EXPECT_FALSE(Exists(freeID));
    EXPECT_TRUE(Exists(next->GetInstanceID()));
}

TEST_F(RenderTexturePoolTest, OnlyAHandedOutTextureCanBeReleased)
{
    RenderTexture* texture = Get();
    pool.ReleaseTemporary(texture);
    pool.ReleaseTemporary(nullptr);
    LogCapture log;
    pool.ReleaseTemporary(texture);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{
                               "Attempting to release RenderTexture that were not gotten as a temp buffer"});
    // The pool did not make this texture and refuses it, so the test has to destroy it itself.
    RenderTexture& foreign = *NewRenderTexture(64, 64);
    pool.ReleaseTemporary(&foreign);
    // The same capture is still running: one message from the double release and one from the
    // foreign texture.
    EXPECT_EQ(log.Count("Attempting to release RenderTexture that were not gotten as a temp buffer"), 2);
    DestroyTexture(&foreign);
}

TEST_F(RenderTexturePoolTest, TheOldestMatchingTextureIsHandedOutAndSamplesAlwaysMatch)
{
    RenderTexture* older = Get();
    RenderTexture* fourSamples = Get(64, 64, 4);
    RenderTexture* newer = Get();
    pool.ReleaseTemporary(fourSamples);
    pool.ReleaseTemporary(older);
    pool.ReleaseTemporary(newer);
    EXPECT_EQ(Get(), older);
    EXPECT_EQ(Get(), newer);
    // A texture with 4 samples is free at this point, but a request for 2 gets a new one; the next
    // line shows the free one was left alone.
    EXPECT_EQ(Get(64, 64, 2)->GetAntiAliasing(), 2);
    EXPECT_EQ(Get(64, 64, 4), fourSamples);
}

TEST_F(RenderTexturePoolTest, TexturesDestroyedBehindThePoolsBackAreSkipped)
{
    RenderTexture* free = Get();
    RenderTexture* handedOut = Get();
    // One texture dies in the free list and one while handed out, so both of the pool's states
    // hold a dead entry.
    const int32_t freeID = free->GetInstanceID();
    pool.ReleaseTemporary(free);
    // As a script destroying the textures would.
    DestroyTexture(free);
    DestroyTexture(handedOut);
    RenderTexture* fresh = Get();
    const int32_t freshID = fresh->GetInstanceID();
    EXPECT_NE(freshID, freeID);
    EXPECT_STREQ(fresh->GetName(), "TempBuffer 3");
    // The collections and the cleanup have to pass over the dead entries as well as the handout
    // did.
    for (int frame = 0; frame < 16; ++frame)
        pool.GarbageCollect(15);
    pool.Cleanup();
    EXPECT_FALSE(Exists(freshID));
    // The names go on counting.
    EXPECT_STREQ(Get()->GetName(), "TempBuffer 4");
}
} // namespace
