// Texture2D: initialisation and its refusals, image references, the device size and the
// images that reach the device.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Textures/Image/ImageOperations.h"
#include "Runtime/Graphics/Textures/Tests/TextureTestSupport.h"

namespace
{
using Strings = std::vector<std::string>;

// Follows a texture from InitTexture to the device and checks what arrives there. PostLoad or
// Apply triggers the upload, which the recording device notes as text; UploadCall builds the same
// text from the expected values, with this function supplying the ID. Tests that look at the
// uploaded bytes switch on SetKeepingUploads before the upload and fetch them by texture ID.
// Capabilities and the master limit are set before the textures are made, because wrap mode,
// device size and level counts depend on them.
std::string Id(TextureID id)
{
    return std::to_string(id);
}

class Texture2DTest : public TextureDeviceTest
{
};

struct InitCase
{
    int32_t width;
    int32_t height;
    TextureFormat format;
    int32_t flags;
    int32_t imageCount;
    bool result;
    // Null when nothing may be logged, which holds for success and for the silent refusal of an
    // oversized texture.
    const char* message;
};

class Texture2DInitTest : public Texture2DTest, public testing::WithParamInterface<InitCase>
{
};

// The texture starts without pixels, so the result and the log come from this one InitTexture
// call.
TEST_P(Texture2DInitTest, ChecksSizeFormatAndOverflow)
{
    const InitCase& test = GetParam();
    Texture2D* texture = NewTexture2D();
    LogCapture log;
    EXPECT_EQ(texture->InitTexture(test.width, test.height, test.format, test.flags, test.imageCount),
              test.result);
    EXPECT_EQ(log.Texts(), test.message != nullptr ? Strings{test.message} : Strings{});
    DestroyTexture(texture);
}

// 10000 is the largest side accepted and 10001 the first refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, Texture2DInitTest,
    testing::Values(InitCase{10000, 4, kTexFormatARGB32, 0, 1, true, nullptr},
                    InitCase{10001, 4, kTexFormatARGB32, 0, 1, false,
                             "Texture has out of range width / height"},
                    InitCase{-1, 4, kTexFormatARGB32, 0, 1, false, "Texture has out of range width / height"},
                    InitCase{4, 4, 37, 0, 1, false, "TextureFormat is invalid!"},
                    // 1.33 GiB per image, six of them: beyond 32 bits, refused silently.
                    InitCase{8192, 8192, kTexFormatARGBFloat, kTextureInitMipMaps, 6, false, nullptr}));

// Expects a 2x2 ARGB32 texture. 205 is 0xCD, and with the four channels equal the order of the
// bytes does not matter.
void ExpectEveryChannel205(const Texture2D& texture)
{
    ImageReference image;
    ASSERT_TRUE(texture.GetImageReference(&image, 0, 0));
    for (int y = 0; y < 2; ++y)
    {
        for (int x = 0; x < 2; ++x)
        {
            const ColorRGBA32 pixel =
                ImageReference::GetPixel(image.GetImageData(), 2, 2, kTexFormatARGB32, true, x, y);
            EXPECT_EQ(pixel.rgba, 0xCDCDCDCDu);
        }
    }
}

TEST_F(Texture2DTest, NewPixelsRead205InEveryChannel)
{
    Texture2D* texture = NewTexture2D(2, 2, kTexFormatARGB32);
    ExpectEveryChannel205(*texture);
    // Initialised again at the same size, the written pixels are new ones too.
    std::memset(texture->GetRawImageData(), 0, 16);
    ASSERT_TRUE(texture->InitTexture(2, 2, kTexFormatARGB32, 0, 1));
    ExpectEveryChannel205(*texture);
    DestroyTexture(texture);
}

// The fill of a new block waits for the pixels' first use; every use sees it, and only a
// level written whole (SetPixels32) is left out of it.
TEST_F(Texture2DTest, NewPixelsReach205EveryUseButALevelWrittenWhole)
{
    const auto count205 = [](const uint8_t* bytes, size_t size)
    { return static_cast<size_t>(std::count(bytes, bytes + size, uint8_t{0xCD})); };
    // Has to precede the upload, or the device would have no bytes to hand out below.
    device.SetKeepingUploads(true);
    Texture2D* uploaded = NewTexture2D(4, 4, kTexFormatRGBA32, true);
    // The mip levels are not rebuilt here, so the uploaded bytes of the lower levels must come
    // from the fill itself.
    uploaded->Apply(false, false);
    const dynamic_array<uint8_t>* bytes = device.GetUploadedBytes(uploaded->GetTextureID());
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(count205(bytes->data(), bytes->size()), bytes->size());

    Texture2D* stored = NewTexture2D(2, 2, kTexFormatRGBA32);
    const std::vector<uint8_t> written = WriteStored(*stored);
    // The pixels are the last 16 bytes of the stored form: 2 x 2 pixels of 4 bytes.
    EXPECT_EQ(count205(written.data() + written.size() - 16, 16), 16u);

    // Levels 4x4, 2x2 and 1x1 (84 bytes) and one pixel of slack: level 1 written whole.
    Texture2D* texture = NewTexture2D(4, 4, kTexFormatRGBA32, true);
    const ColorRGBA32 colors[4] = {ColorRGBA32{0x11223344u}, ColorRGBA32{0x11223344u},
                                   ColorRGBA32{0x11223344u}, ColorRGBA32{0x11223344u}};
    // This is the first use of the block, so the write comes before the fill. Level 1 covers bytes
    // 64 to 79, after the 64 bytes of level 0.
    texture->SetPixels32(1, colors, 4);
    const uint8_t* block = texture->GetRawImageData();
    EXPECT_EQ(count205(block, 64), 64u);
    // A fill that ran over the whole block afterwards would have replaced these colours. RGBA32
    // stores them in the order given, so they compare byte for byte.
    EXPECT_EQ(std::memcmp(block + 64, colors, 16), 0);
    // Level 2 and the pixel of slack, 4 bytes each.
    EXPECT_EQ(count205(block + 80, 8), 8u);
    // A write that is refused leaves the whole fill to the next use.
    Texture2D* refused = NewTexture2D(2, 2, kTexFormatRGBA32);
    // Three colours for a level of four are refused. Had the level been marked as written anyway,
    // it would be left out of the fill; the 20 bytes counted next are its 16 and the 4 of slack.
    refused->SetPixels32(0, colors, 3);
    EXPECT_EQ(count205(refused->GetRawImageData(), 20), 20u);
    for (Texture2D* t : {uploaded, stored, texture, refused})
        DestroyTexture(t);
}

// The limits are the device's level count, not the data's: level 7 exists only there and is found
// in the slack, while level 8 and image 1 are past the end. A compressed format gives no reference
// even for level 0.
TEST_F(Texture2DTest, ImageReferencesStayInsideTheData)
{
    caps.npotSupport = 1;
    // 100x60 with mip maps: 7 data levels, 8 on the device (128x64).
    Texture2D* texture = NewTexture2D(100, 60, kTexFormatRGB24, true);
    ImageReference image;
    EXPECT_TRUE(texture->GetImageReference(&image, 0, 6));
    EXPECT_TRUE(texture->GetImageReference(&image, 0, 7));
    EXPECT_EQ(image.GetWidth(), 1);
    EXPECT_FALSE(texture->GetImageReference(&image, 0, 8));
    EXPECT_FALSE(texture->GetImageReference(&image, 0, -1));
    EXPECT_FALSE(texture->GetImageReference(&image, 1, 0));
    EXPECT_FALSE(texture->GetImageReference(&image, -1, 0));
    Texture2D* compressed = NewTexture2D(8, 8, kTexFormatETC_RGB4);
    EXPECT_FALSE(compressed->GetImageReference(&image, 0, 0));
    DestroyTexture(texture);
    DestroyTexture(compressed);
}

// Each of the four calls logs exactly one text, so the list also fixes their order.
TEST_F(Texture2DTest, RefusalsAreLogged)
{
    Texture2D* texture = NewTexture2D(4, 4, kTexFormatETC_RGB4, true);
    LogCapture log;
    texture->RebuildMipMap();
    EXPECT_FALSE(texture->Resize(8, 8, kTexFormatDXT1, false));
    texture->SetIsReadable(false);
    // The format is acceptable this time, so only the missing readability can refuse the call.
    EXPECT_FALSE(texture->Resize(8, 8, kTexFormatRGBA32, false));
    // Named before Compress because that message quotes the name; the three earlier ones do not.
    texture->SetName("bricks");
    texture->Compress(true);
    EXPECT_EQ(log.Texts(),
              (Strings{"Rebuilding mipmaps of compressed textures is not supported",
                       "Can't resize to a compressed texture format", "Texture is not readable.",
                       "Texture 'bricks' is not readable, Compress will not work. You can make the "
                       "texture readable in the Texture Import Settings."}));
    DestroyTexture(texture);
}

// The same empty texture is loaded twice. Having no pixels is normal for one created at run time
// and worth a message for one loaded on demand; neither uploads anything.
TEST_F(Texture2DTest, PostLoadWithoutDataLogsOnlyWhenLoaded)
{
    Texture2D* texture = NewTexture2D();
    LogCapture log;
    texture->PostLoad(kPostLoadCreatedAtRunTime);
    EXPECT_TRUE(log.Empty());
    texture->PostLoad(kPostLoadLoadedOnDemand);
    EXPECT_EQ(log.Texts(), Strings{"No Texture memory available to upload"});
    EXPECT_TRUE(Calls("UploadTexture2D").empty());
    DestroyTexture(texture);
}

// A texture uploaded with the capabilities given: its device size and the uploads.
struct SizeCase
{
    const char* name;
    // 0 is no support for sizes that are not powers of two, 1 is restricted and 2 is full support.
    int32_t npot;
    int32_t width;
    int32_t height;
    TextureFormat format;
    bool mipMaps;
    int32_t glWidth;
    int32_t glHeight;
    // Format and mip count of the main upload; the padded one, when any, keeps the format.
    TextureFormat mainFormat;
    int32_t mipCount;
    bool padded;
};

class Texture2DDeviceSizeTest : public Texture2DTest, public testing::WithParamInterface<SizeCase>
{
};

// Builds the text the device records for an upload, so it has to match that format to the last
// space. With more than one level the size covers the whole chain, also when the device is told to
// skip the first ones.
std::string UploadCall(TextureID id, int32_t width, int32_t height, TextureFormat format, int32_t mipCount,
                       uint32_t flags, int32_t skipped)
{
    const int32_t size = mipCount > 1 ? CalculateImageMipMapSize(width, height, format)
                                      : CalculateImageSize(width, height, format);
    return "UploadTexture2D(" + Id(id) + ", 2, " + std::to_string(size) + ", " + std::to_string(width) +
           ", " + std::to_string(height) + ", " + std::to_string(format) + ", " + std::to_string(mipCount) +
           ", " + std::to_string(flags) + ", " + std::to_string(skipped) + ", 0, 0)";
}

// One upload is expected when the data fits the device as it is. Otherwise a scaled copy goes up
// under the main ID and then a padded copy, at the same device size, under the padded ID.
TEST_P(Texture2DDeviceSizeTest, UploadsTheDataOrAScaledAndAPaddedCopy)
{
    const SizeCase& test = GetParam();
    caps.npotSupport = test.npot;
    Texture2D* texture = NewTexture2D(test.width, test.height, test.format, test.mipMaps);
    // Both IDs are taken before the upload, because GetTextureID answers with the padded ID once a
    // padded copy is up.
    const TextureID main = texture->GetTextureID();
    const TextureID padded = texture->GetPaddedTextureID();
    EXPECT_EQ(texture->GetGLWidth(), test.glWidth);
    EXPECT_EQ(texture->GetGLHeight(), test.glHeight);
    texture->PostLoad(kPostLoadCreatedAtRunTime);

    Strings expected{UploadCall(main, test.glWidth, test.glHeight, test.mainFormat, test.mipCount, 1, 0)};
    if (test.padded)
        expected.push_back(UploadCall(padded, test.glWidth, test.glHeight, test.format, test.mipCount, 1, 0));
    EXPECT_EQ(Calls("UploadTexture2D"), expected);
    EXPECT_EQ(texture->GetTextureID(), test.padded ? padded : main);
    // The texture must still be found by its main ID when GetTextureID already gives the other
    // one.
    EXPECT_EQ(Texture::FindTextureByID(main), texture);
    // The texel size follows the device size: a 100 wide texture held at 128 has texels of 1/128.
    EXPECT_EQ(texture->GetTexelSize().x, 1.0f / float(test.glWidth));
    EXPECT_EQ(texture->GetTexelSize().y, 1.0f / float(test.glHeight));
    EXPECT_EQ(texture->CountMipmaps(), test.mipCount);
    DestroyTexture(texture);
}

// Restricted support accepts 100x60 without mips but needs 128x64 with them, which raises the
// levels from 7 to 8. The 12x12 ETC texture is scaled even without mips. Its main copy becomes
// RGBA32, while the padded one stays ETC.
INSTANTIATE_TEST_SUITE_P(
    Cases, Texture2DDeviceSizeTest,
    testing::Values(
        SizeCase{"RestrictedNoMips", 1, 100, 60, kTexFormatRGB24, false, 100, 60, kTexFormatRGB24, 1, false},
        SizeCase{"RestrictedMips", 1, 100, 60, kTexFormatRGB24, true, 128, 64, kTexFormatRGB24, 8, true},
        SizeCase{"FullMips", 2, 100, 60, kTexFormatRGB24, true, 100, 60, kTexFormatRGB24, 7, false},
        SizeCase{"NoneNoMips", 0, 100, 60, kTexFormatRGB24, false, 128, 64, kTexFormatRGB24, 1, true},
        SizeCase{"FullPVRTC", 2, 16, 16, kTexFormatPVRTC_RGB4, false, 16, 16, kTexFormatPVRTC_RGB4, 1, false},
        // Decoded for the scaled image, blocks copied for the padded one.
        SizeCase{"RestrictedETC", 1, 12, 12, kTexFormatETC_RGB4, false, 16, 16, kTexFormatRGBA32, 1, true}),
    [](const testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

// Only the texture that keeps its odd size on the device is forced to clamp. The mip-mapped one is
// scaled to 128x64 there, so repeat still works for it.
TEST_F(Texture2DTest, RestrictedSupportClampsANonPowerOfTwoTextureWithoutMips)
{
    caps.npotSupport = 1;
    Texture2D* texture = NewTexture2D(100, 60, kTexFormatRGB24);
    EXPECT_EQ(texture->GetWrapMode(), kTexWrapClamp);
    EXPECT_FALSE(texture->IsPowerOfTwo());
    Texture2D* mipMapped = NewTexture2D(100, 60, kTexFormatRGB24, true);
    EXPECT_EQ(mipMapped->GetWrapMode(), kTexWrapRepeat);
    EXPECT_EQ(mipMapped->CountMipmaps(), 8);
    EXPECT_EQ(mipMapped->CountDataMipmaps(), 7);
    DestroyTexture(texture);
    DestroyTexture(mipMapped);
}

// A limit of 2 makes the device skip two levels of the mip-mapped texture. The texture with a
// single level has none to spare and skips 0.
TEST_F(Texture2DTest, MasterLimitSkipsLevelsAndOnlyTheFirstUploadCreates)
{
    Texture::SetMasterTextureLimit(2, false);
    Texture2D* mipMapped = NewTexture2D(128, 128, kTexFormatRGBA32, true);
    Texture2D* single = NewTexture2D(128, 128, kTexFormatRGBA32, false);
    mipMapped->PostLoad(kPostLoadCreatedAtRunTime);
    // The second upload of the same texture carries flags 0 instead of 1: the device texture
    // already exists.
    mipMapped->UpdateImageDataDontTouchMipmap();
    single->PostLoad(kPostLoadCreatedAtRunTime);
    EXPECT_EQ(CallsFor("UploadTexture2D", mipMapped->GetTextureID()),
              (Strings{UploadCall(mipMapped->GetTextureID(), 128, 128, kTexFormatRGBA32, 8, 1, 2),
                       UploadCall(mipMapped->GetTextureID(), 128, 128, kTexFormatRGBA32, 8, 0, 2)}));
    EXPECT_EQ(CallsFor("UploadTexture2D", single->GetTextureID()),
              (Strings{UploadCall(single->GetTextureID(), 128, 128, kTexFormatRGBA32, 1, 1, 0)}));
    DestroyTexture(mipMapped);
    DestroyTexture(single);
}

// The pixels go once the device has its copy: the pointer becomes null and the size 0, while the
// texture still counts as uploaded.
TEST_F(Texture2DTest, AnUnreadableTextureDropsItsPixelsAfterUpload)
{
    Texture2D* texture = NewTexture2D(4, 4, kTexFormatRGBA32);
    texture->SetIsReadable(false);
    texture->PostLoad(kPostLoadCreatedAtRunTime);
    EXPECT_EQ(texture->GetRawImageData(), nullptr);
    EXPECT_EQ(texture->GetImageDataSize(), 0);
    EXPECT_TRUE(texture->IsUploaded());
    DestroyTexture(texture);
}

// With the pixels gone, the device copy is the only one left. An ordinary unload must leave it
// alone, since no later upload could bring it back.
TEST_F(Texture2DTest, ApplyMakingItUnreadableKeepsItOnTheDevice)
{
    Texture2D* texture = NewTexture2D(4, 4, kTexFormatRGBA32);
    texture->Apply(false, true);
    EXPECT_FALSE(texture->GetIsReadable());
    EXPECT_EQ(texture->GetRawImageData(), nullptr);
    // Drops the calls of Apply, so the empty list below speaks for the unload and upload alone.
    device.ClearRecordedCalls();
    texture->UnloadFromGfxDevice(false);
    texture->UploadToGfxDevice();
    EXPECT_TRUE(device.GetRecordedCalls().empty());
    EXPECT_TRUE(texture->IsUploaded());
    // The argument true forces the deletion that the same call with false skipped.
    texture->UnloadFromGfxDevice(true);
    EXPECT_EQ(CallsFor("DeleteTexture", texture->GetTextureID()).size(), 1u);
    DestroyTexture(texture);
}

TEST_F(Texture2DTest, AConvertedLevelWithoutADecoderIsUploadedBlack)
{
    caps.npotSupport = 1;
    device.SetKeepingUploads(true);
    // No software decoder reads ETC_RGB4: the scaled RGBA32 image is cleared instead.
    Texture2D* texture = NewTexture2D(12, 12, kTexFormatETC_RGB4);
    // Kept before PostLoad: afterwards GetTextureID would name the padded copy, and the scaled one
    // is wanted here.
    const TextureID main = texture->GetTextureID();
    texture->PostLoad(kPostLoadCreatedAtRunTime);
    const dynamic_array<uint8_t>* uploaded = device.GetUploadedBytes(main);
    ASSERT_NE(uploaded, nullptr);
    // 12x12 is scaled to 16x16 at 4 bytes per pixel, 1024 bytes in all.
    ASSERT_EQ(uploaded->size(), 16u * 16u * 4u);
    EXPECT_EQ(std::count(uploaded->begin(), uploaded->end(), 0), 16 * 16 * 4);
    DestroyTexture(texture);
}

TEST_F(Texture2DTest, APaddedLevelTheBlockCopyCannotLayOutIsUploadedZero)
{
    caps.npotSupport = 1;
    device.SetKeepingUploads(true);
    // 5 x 5 blocks are not rows of 4 x 4 blocks: the padded 32 x 32 image stays zero.
    Texture2D* texture = NewTexture2D(20, 20, kTexFormatASTC_4x4 + 1);
    texture->PostLoad(kPostLoadCreatedAtRunTime);
    const dynamic_array<uint8_t>* padded = device.GetUploadedBytes(texture->GetPaddedTextureID());
    ASSERT_NE(padded, nullptr);
    ASSERT_EQ(padded->size(), size_t(CalculateImageSize(32, 32, kTexFormatASTC_4x4 + 1)));
    // The source blocks hold the 205 fill of new pixels, so a block copied after all would show up
    // as bytes that are not zero.
    EXPECT_EQ(std::count(padded->begin(), padded->end(), 0), std::ptrdiff_t(padded->size()));
    DestroyTexture(texture);
}

// A gradient whose every level differs, so a wrong level or offset shows.
void FillGradient(Texture2D& texture)
{
    ImageReference level0;
    ASSERT_TRUE(texture.GetImageReference(&level0, 0, 0));
    for (int y = 0; y < level0.GetHeight(); ++y)
    {
        uint8_t* row = level0.GetImageData() + y * level0.GetRowBytes();
        for (int x = 0; x < level0.GetWidth(); ++x)
        {
            row[x * 3 + 0] = static_cast<uint8_t>(x * 2);
            row[x * 3 + 1] = static_cast<uint8_t>(y * 4);
            row[x * 3 + 2] = static_cast<uint8_t>((x + y) & 0xFF);
        }
    }
}

TEST_F(Texture2DTest, UploadedMipLevelsAreTheBuiltMipMaps)
{
    device.SetKeepingUploads(true);
    Texture2D* texture = NewTexture2D(100, 60, kTexFormatRGB24, true);
    FillGradient(*texture);
    // Copied after the gradient is in and before Apply, so the expected levels are built
    // separately from the same level 0.
    std::vector<uint8_t> expected(texture->GetRawImageData(),
                                  texture->GetRawImageData() + texture->GetImageDataSize());
    CreateMipMaps(expected.data(), 100, 60, 1, kTexFormatRGB24);
    texture->Apply(true, false);

    const dynamic_array<uint8_t>* uploaded = device.GetUploadedBytes(texture->GetTextureID());
    ASSERT_NE(uploaded, nullptr);
    // The upload must be the texture's own data at 100x60. A scaled one would differ in size, and
    // the offsets below would not apply.
    ASSERT_EQ(uploaded->size(), expected.size());
    for (int level = 0; level < texture->CountDataMipmaps(); ++level)
    {
        const int offset = CalculateMipMapOffset(100, 60, kTexFormatRGB24, level);
        // Sides halve and stop at 1, as at level 5: 100 >> 5 is 3, and 60 >> 5 is 1.
        const int size =
            CalculateImageSize(std::max(1, 100 >> level), std::max(1, 60 >> level), kTexFormatRGB24);
        // Comparing level by level tells which one is wrong, which a single comparison of the
        // whole block would not.
        EXPECT_EQ(std::memcmp(uploaded->data() + offset, expected.data() + offset, size), 0)
            << "level " << level;
    }
    DestroyTexture(texture);
}

// Only level 0 is checked. A padded row is 128 x 3 = 384 bytes and a source row 100 x 3 = 300, so
// each row is compared at its own stride.
TEST_F(Texture2DTest, PaddedUploadHoldsTheDataWithItsBorderRepeated)
{
    caps.npotSupport = 1;
    device.SetKeepingUploads(true);
    Texture2D* texture = NewTexture2D(100, 60, kTexFormatRGB24, true);
    FillGradient(*texture);
    texture->Apply(false, false);
    const dynamic_array<uint8_t>* padded = device.GetUploadedBytes(texture->GetPaddedTextureID());
    ASSERT_NE(padded, nullptr);
    const uint8_t* data = texture->GetRawImageData();
    for (int y = 0; y < 64; ++y)
    {
        // Rows 60 to 63 lie below the data and repeat row 59.
        const int sourceY = std::min(y, 59);
        EXPECT_EQ(std::memcmp(padded->data() + y * 128 * 3, data + sourceY * 100 * 3, 100 * 3), 0)
            << "row " << y;
        // The right border repeats the last column.
        EXPECT_EQ(std::memcmp(padded->data() + (y * 128 + 127) * 3, data + (sourceY * 100 + 99) * 3, 3), 0);
    }
    DestroyTexture(texture);
}
} // namespace
