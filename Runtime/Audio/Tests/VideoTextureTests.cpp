// The video texture base on the recording null device: sizing with and without
// non-power-of-two support, the uploads made at creation, the overflow refusals, the fill,
// the edge padding and the list-wide operations behind IAudio.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Audio/BaseVideoTexture.h"
#include "Runtime/Audio/Testing/VideoTestSupport.h"
#include "Runtime/Core/Interfaces/IAudio.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Textures/Image/ImageReference.h"

namespace video_texture_tests
{
// The program's one start-up, for the camera texture's tests too.
const testing::Environment* const g_Environment =
    testing::AddGlobalTestEnvironment(new VideoTextureEnvironment);

// A video texture whose updates and format the test sets.
class TestVideoTexture : public BaseVideoTexture
{
public:
    explicit TestVideoTexture(MemoryLabel label) : BaseVideoTexture(label) {}
    int32_t GetClassID() const override { return ClassID::Texture; }
    void Update() override { ++updates; }
    TextureFormat GetBufferTextureFormat() const override { return format; }

    // Builds the object in place in a labelled, 16-byte aligned block and registers its instance
    // ID, so the tests end its life with DeleteObject and not with a plain delete.
    static TestVideoTexture* Create()
    {
        void* block = AllocateWithLabel(sizeof(TestVideoTexture), kMemTexture, 16, __FILE__, __LINE__);
        auto* texture = new (block) TestVideoTexture(kMemTexture);
        texture->AllocateAndRegisterInstanceID();
        return texture;
    }

    int updates = 0;
    // Returned by GetBufferTextureFormat. A test that wants another format sets it before
    // InitVideoMemory, because the fill is written during that call.
    TextureFormat format = kTexFormatARGB32;
};

// Keeps what each upload sent.
class VideoTextureTest : public VideoDeviceTest
{
protected:
    void SetUp() override
    {
        VideoDeviceTest::SetUp();
        // GetUploadedBytes has the pixels of an upload to return because keeping is switched on
        // here, once the base set-up has run.
        device.SetKeepingUploads(true);
    }
};

// Without non-power-of-two support, 640x480 becomes a 1024x512 texture, while the buffer grows by
// one column and one row to 641x481. The UV scale is the video size over the texture size: 640 /
// 1024 = 0.625 and 480 / 512 = 0.9375. Sides that are already powers of two get no padding, as the
// 16x16 case shows.
TEST_F(VideoTextureTest, InitVideoMemorySizesTheTextureBufferAndUVScale)
{
    struct Case
    {
        int32_t width, height, npot;
        int32_t textureWidth, textureHeight, bufferWidth, bufferHeight;
        float uvX, uvY;
        // The whole upload's source is the buffer itself (else the fill image), and a sub-image follows.
        bool wholeIsBuffer;
    };
    const Case cases[] = {
        {640, 480, 0, 1024, 512, 641, 481, 0.625f, 0.9375f, false},
        {640, 480, 2, 640, 480, 640, 480, 1.0f, 1.0f, true},
        {1023, 767, 0, 1024, 1024, 1024, 768, 0.9990234f, 0.7490234f, false},
        {16, 16, 0, 16, 16, 16, 16, 1.0f, 1.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " npot " << c.npot);
        // Has to be set before InitVideoMemory, which picks the texture and buffer sizes from it.
        caps.npotSupport = c.npot;
        TestVideoTexture* texture = TestVideoTexture::Create();
        // Drops whatever creation recorded, so that the counts below cover InitVideoMemory alone.
        device.ClearRecordedCalls();
        texture->InitVideoMemory(c.width, c.height);
        EXPECT_EQ(texture->GetTextureWidth(), c.textureWidth);
        EXPECT_EQ(texture->GetTextureHeight(), c.textureHeight);
        EXPECT_EQ(texture->GetPaddedWidth(), c.bufferWidth);
        EXPECT_EQ(texture->GetPaddedHeight(), c.bufferHeight);
        EXPECT_FLOAT_EQ(texture->GetUVScale().x, c.uvX);
        EXPECT_FLOAT_EQ(texture->GetUVScale().y, c.uvY);
        // Memory is counted for the texture at four bytes a pixel, not for the smaller buffer:
        // 1024 x 512 x 4 = 2097152 in the first case.
        EXPECT_EQ(texture->GetExtraMemoryBytes(), c.textureWidth * c.textureHeight * 4);
        EXPECT_EQ(texture->GetDimension(), 2);
        EXPECT_EQ(texture->CountMipmaps(), 1);
        EXPECT_TRUE(texture->DidUpdateThisFrame());
        const TextureID id = texture->GetTextureID();
        const std::vector<std::string> whole = Calls("UploadTexture2D");
        // An assertion rather than an expectation, because the next check indexes the first
        // element.
        ASSERT_EQ(whole.size(), 1u);
        EXPECT_EQ(whole[0], "UploadTexture2D(" + std::to_string(id) + ", 2, " +
                                std::to_string(c.textureWidth * c.textureHeight * 4) + ", " +
                                std::to_string(c.textureWidth) + ", " + std::to_string(c.textureHeight) +
                                ", 5, 1, 0, 0, 0, 0)");
        // No sub-image at creation; the fill is opaque black in the buffer's format.
        EXPECT_TRUE(Calls("UploadTextureSubData2D").empty());
        const dynamic_array<uint8_t>& uploaded = *device.GetUploadedBytes(id);
        uint32_t first = 0;
        // ARGB32 puts alpha in the first byte, so opaque black is FF 00 00 00 in memory and reads
        // as 0x000000FF on a little-endian machine.
        std::memcpy(&first, uploaded.data(), 4);
        EXPECT_EQ(first, 0x000000FFu);
        if (c.wholeIsBuffer)
        {
            // Compared only where buffer and texture have the same size. In the padded cases the
            // upload is larger than the buffer (2097152 bytes against 641 x 481 x 4 = 1233284),
            // and the comparison would run past the buffer's end.
            EXPECT_EQ(std::memcmp(uploaded.data(), texture->GetImageBuffer(), uploaded.size()), 0);
        }
        EXPECT_EQ(
            Calls("SetTextureParams"),
            std::vector<std::string>{"SetTextureParams(" + std::to_string(id) + ", 2, 1, 1, 1, false, 0)"});
        DeleteObject(texture);
    }
}

TEST_F(VideoTextureTest, CreateGfxTextureUploadingNowAddsTheBufferAsASubImage)
{
    TestVideoTexture* texture = TestVideoTexture::Create();
    texture->InitVideoMemory(640, 480);
    // InitVideoMemory has already made a whole upload of its own; clearing here leaves the one
    // made by CreateGfxTexture.
    device.ClearRecordedCalls();
    texture->CreateGfxTexture(true);
    const std::string id = std::to_string(texture->GetTextureID());
    EXPECT_EQ(Calls("UploadTexture2D").size(), 1u);
    // The sub-image covers the padded buffer, 641x481, and not the 640x480 video, so the repeated
    // edge reaches the texture along with the picture.
    EXPECT_EQ(Calls("UploadTextureSubData2D"),
              std::vector<std::string>{"UploadTextureSubData2D(" + id + ", " + std::to_string(641 * 481 * 4) +
                                       ", 0, 0, 0, 641, 481, 5, 0)"});
    DeleteObject(texture);
}

TEST_F(VideoTextureTest, OverflowingBuffersLeaveNoBufferAndNoDeviceTexture)
{
    // Full support keeps the size at 32768x32768 with no padding. The pixel count, 2^30, still
    // fits in 32 bits, but four bytes a pixel make 2^32, which does not.
    caps.npotSupport = 2;
    TestVideoTexture* texture = TestVideoTexture::Create();
    device.ClearRecordedCalls();
    // Must exist before the call whose message it counts.
    LogCapture log;
    texture->InitVideoMemory(32768, 32768);
    EXPECT_EQ(log.Count("integer overflow in multiplication"), 1);
    EXPECT_EQ(texture->GetImageBuffer(), nullptr);
    EXPECT_TRUE(Calls("UploadTexture2D").empty());
    EXPECT_TRUE(Calls("SetTextureParams").empty());
    // The true size of 2^32 bytes cannot be held in an int32_t, so the reported value stops at the
    // type's maximum.
    EXPECT_EQ(texture->GetExtraMemoryBytes(), INT32_MAX);
    DeleteObject(texture);
}

TEST_F(VideoTextureTest, TheFillIsOpaqueBlackOfTheBufferFormat)
{
    TestVideoTexture* texture = TestVideoTexture::Create();
    // In BGRA32 alpha is the last byte, so the same opaque black is now 00 00 00 FF. Comparing
    // single bytes keeps the check independent of byte order.
    texture->format = kTexFormatBGRA32;
    texture->InitVideoMemory(3, 2);
    const auto* bytes = reinterpret_cast<const uint8_t*>(texture->GetImageBuffer());
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), (std::vector<uint8_t>{0, 0, 0, 0xFF}));
    const dynamic_array<uint8_t>& uploaded = *device.GetUploadedBytes(texture->GetTextureID());
    EXPECT_EQ(std::vector<uint8_t>(uploaded.begin(), uploaded.begin() + 4),
              (std::vector<uint8_t>{0, 0, 0, 0xFF}));
    DeleteObject(texture);
}

TEST_F(VideoTextureTest, UploadTextureDataRepeatsTheEdgeIntoThePadding)
{
    TestVideoTexture* texture = TestVideoTexture::Create();
    texture->InitVideoMemory(3, 3);
    // 3 is not a power of two, so each side gains one pixel and the buffer's rows are four pixels
    // apart.
    EXPECT_EQ(texture->GetPaddedWidth(), 4);
    EXPECT_EQ(texture->GetPaddedHeight(), 4);
    uint32_t* image = texture->GetImageBuffer();
    // Writes the 3x3 picture with the padded stride of 4, leaving column 3 and row 3 for
    // UploadTextureData to fill.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            image[y * 4 + x] = uint32_t(10 * y + x);
    device.ClearRecordedCalls();
    // InitVideoMemory leaves the flag set, so without this the last check would pass whether or
    // not the upload sets it.
    texture->SetDidUpdateThisFrame(false);
    texture->UploadTextureData();
    // Each row ends with its last pixel twice, and the fourth row is a copy of the third, corner
    // included (22). Filtering at the picture's edge then blends with the same colour.
    const std::vector<uint32_t> expected = {0, 1, 2, 2, 10, 11, 12, 12, 20, 21, 22, 22, 20, 21, 22, 22};
    EXPECT_EQ(std::vector<uint32_t>(image, image + 16), expected);
    EXPECT_EQ(Calls("UploadTextureSubData2D").size(), 1u);
    EXPECT_TRUE(texture->DidUpdateThisFrame());
    DeleteObject(texture);
}

TEST_F(VideoTextureTest, ExtractImageCopiesTheVideoSizedImage)
{
    TestVideoTexture* texture = TestVideoTexture::Create();
    ImageReference none;
    // Before InitVideoMemory there is no buffer to copy from, so the call reports failure.
    EXPECT_FALSE(texture->ExtractImage(none, 0));
    texture->InitVideoMemory(3, 2);
    // Index 4 is column 0 of row 1, since a width of 3 is padded to 4. The destination's rows are
    // 12 bytes, or three pixels, so the same pixel must land at index 3; a copy that ignored the
    // strides would misplace it.
    texture->GetImageBuffer()[4] = 0x11223344u;
    uint32_t pixels[6] = {};
    ImageReference destination(3, 2, 12, kTexFormatARGB32, pixels);
    EXPECT_TRUE(texture->ExtractImage(destination, 0));
    EXPECT_EQ(pixels[3], 0x11223344u);
    EXPECT_EQ(pixels[0], 0x000000FFu);
    DeleteObject(texture);
}

TEST_F(VideoTextureTest, SetReadableFalseOnAPlainVideoTextureIsRefused)
{
    TestVideoTexture* texture = TestVideoTexture::Create();
    texture->SetReadable(false);
    // The request is ignored and the texture stays readable; nothing is thrown or returned to the
    // caller.
    EXPECT_TRUE(texture->IsReadable());
    DeleteObject(texture);
}

TEST_F(VideoTextureTest, ListWideOperationsReachEveryTexture)
{
    IAudio& audio = *GetIAudio();
    TestVideoTexture* first = TestVideoTexture::Create();
    TestVideoTexture* second = TestVideoTexture::Create();
    // Textures join the list when they are created, so one left over from an earlier test would
    // break this count.
    ASSERT_EQ(BaseVideoTexture::All().size(), 2u);
    first->Play();
    // Set by hand on the texture that is not playing, to show that the update clears flags even
    // where it does not call Update.
    second->SetDidUpdateThisFrame(true);
    audio.UpdateVideoTextures();
    // Every flag cleared first, then only the playing one updated.
    EXPECT_EQ(first->updates, 1);
    EXPECT_EQ(second->updates, 0);
    EXPECT_FALSE(second->DidUpdateThisFrame());

    second->Play();
    audio.VideoTexturesLevelLoaded();
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_FALSE(second->IsPlaying());
    audio.UpdateVideoTextures();
    // Still 1 from the first pass, because a level load stopped both textures.
    EXPECT_EQ(first->updates, 1);

    first->Play();
    second->Play();
    // Deletes a texture that is still playing; it must leave the list, or the next update would
    // call into freed memory.
    DeleteObject(first);
    audio.UpdateVideoTextures();
    EXPECT_EQ(second->updates, 1);
    ASSERT_EQ(BaseVideoTexture::All().size(), 1u);

    audio.ShutdownVideoTextures();
    EXPECT_FALSE(second->IsPlaying());
    device.ClearRecordedCalls();
    // Read before the deletion, after which the object may no longer be asked.
    const TextureID id = second->GetTextureID();
    DeleteObject(second);
    EXPECT_TRUE(BaseVideoTexture::All().empty());
    // Shutdown stops the texture but leaves it listed. Its device texture is released when the
    // object is deleted, and just once.
    EXPECT_EQ(Calls("DeleteTexture"), std::vector<std::string>{"DeleteTexture(" + std::to_string(id) + ")"});
}
} // namespace video_texture_tests
