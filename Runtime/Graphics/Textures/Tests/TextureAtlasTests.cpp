// Atlas packing on the recording null device: the chosen size and the rectangles, repeated
// and null entries, shrinking to the maximum and per round, DXT atlases, the growth that
// ends for any maximum and area, and the atlas kept on the device once unreadable.

#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Textures/Tests/TextureTestSupport.h"
#include "Runtime/Graphics/Textures/TextureAtlas.h"

namespace
{
using Bytes = std::vector<uint8_t>;

class TextureAtlasTest : public TextureDeviceTest
{
protected:
    void SetUp() override
    {
        TextureDeviceTest::SetUp();
        caps.maxTextureSize = 4096;
    }

    // Packs the textures into a new atlas, kept in `atlas`.
    bool Pack(std::vector<Texture2D*> textures, int maxSize, int padding, bool upload = true,
              bool makeNoLongerReadable = false)
    {
        if (atlas == nullptr)
            atlas = NewTexture2D();
        rects.assign(textures.size(), Rectf{-1.0f, -1.0f, -1.0f, -1.0f});
        return PackTexturesIntoAtlas(*atlas, maxSize, static_cast<int>(textures.size()), textures.data(),
                                     rects.data(), padding, upload, makeNoLongerReadable);
    }

    void TearDown() override
    {
        if (atlas != nullptr)
            DestroyTexture(atlas);
        TextureDeviceTest::TearDown();
    }

    // ARGB32 pixel (x, y) of the atlas's level 0, as A, R, G, B.
    Bytes AtlasPixel(int x, int y) const
    {
        ImageReference image;
        EXPECT_TRUE(atlas->GetImageReference(&image, 0, 0));
        const uint8_t* p = image.GetImageData() + static_cast<size_t>(y) * image.GetRowBytes() + x * 4;
        return Bytes(p, p + 4);
    }

    Texture2D* atlas = nullptr;
    std::vector<Rectf> rects;
};

Texture2D* SolidTexture(int width, int height, uint8_t value, bool mipMaps = false)
{
    Texture2D* texture = NewTexture2D(width, height, kTexFormatARGB32, mipMaps);
    std::memset(texture->GetRawImageData(), value, static_cast<size_t>(texture->GetImageDataSize()));
    return texture;
}

void ExpectRect(const Rectf& rect, float x, float y, float width, float height)
{
    EXPECT_FLOAT_EQ(rect.x, x);
    EXPECT_FLOAT_EQ(rect.y, y);
    EXPECT_FLOAT_EQ(rect.width, width);
    EXPECT_FLOAT_EQ(rect.height, height);
}

TEST_F(TextureAtlasTest, TwoEqualTexturesSitSideBySide)
{
    Texture2D* a = SolidTexture(64, 64, 0x40);
    Texture2D* b = SolidTexture(64, 64, 0x80);
    ASSERT_TRUE(Pack({a, b}, 2048, 0));
    EXPECT_EQ(atlas->GetDataWidth(), 128);
    EXPECT_EQ(atlas->GetDataHeight(), 64);
    EXPECT_EQ(atlas->GetTextureFormat(), kTexFormatARGB32);
    ExpectRect(rects[0], 0.0f, 0.0f, 0.5f, 1.0f);
    ExpectRect(rects[1], 0.5f, 0.0f, 0.5f, 1.0f);
    EXPECT_EQ(AtlasPixel(32, 32), Bytes(4, 0x40));
    EXPECT_EQ(AtlasPixel(96, 32), Bytes(4, 0x80));
    EXPECT_TRUE(atlas->IsUploaded());
    DestroyTexture(a);
    DestroyTexture(b);
}

TEST_F(TextureAtlasTest, ARepeatedTextureIsPlacedOnceAndANullEntryGetsAnEmptyRectangle)
{
    Texture2D* a = SolidTexture(64, 64, 0x40);
    Texture2D* b = SolidTexture(64, 64, 0x80);
    ASSERT_TRUE(Pack({a, nullptr, a, b}, 2048, 0));
    EXPECT_EQ(atlas->GetDataWidth(), 128);
    ExpectRect(rects[0], 0.0f, 0.0f, 0.5f, 1.0f);
    ExpectRect(rects[1], 0.0f, 0.0f, 0.0f, 0.0f);
    ExpectRect(rects[2], 0.0f, 0.0f, 0.5f, 1.0f);
    ExpectRect(rects[3], 0.5f, 0.0f, 0.5f, 1.0f);
    DestroyTexture(a);
    DestroyTexture(b);
}

TEST_F(TextureAtlasTest, ATextureWiderThanTheMaximumIsHalvedAndPackedUncompressed)
{
    Texture2D* wide = NewTexture2D(4096, 16, kTexFormatDXT1);
    ASSERT_TRUE(Pack({wide}, 1024, 0));
    EXPECT_EQ(atlas->GetTextureFormat(), kTexFormatARGB32);
    ASSERT_EQ(atlas->GetDataWidth(), 1024);
    EXPECT_FLOAT_EQ(rects[0].width, 1.0f);
    EXPECT_FLOAT_EQ(rects[0].height, 16.0f / static_cast<float>(atlas->GetDataHeight()));
    // Nothing decodes DXT here: the texture's place stays (0, 0, 0, 0).
    EXPECT_EQ(AtlasPixel(512, 8), Bytes(4, 0));
    DestroyTexture(wide);
}

TEST_F(TextureAtlasTest, ADXT1AndADXT5WithMipMapsMakeADXT5AtlasWithOpaqueDXT1Blocks)
{
    Texture2D* dxt1 = NewTexture2D(8, 8, kTexFormatDXT1, true);
    Texture2D* dxt5 = NewTexture2D(8, 8, kTexFormatDXT5, true);
    std::memset(dxt1->GetRawImageData(), 0x11, static_cast<size_t>(dxt1->GetImageDataSize()));
    std::memset(dxt5->GetRawImageData(), 0x22, static_cast<size_t>(dxt5->GetImageDataSize()));
    ASSERT_TRUE(Pack({dxt1, dxt5}, 2048, 0));
    ASSERT_EQ(atlas->GetTextureFormat(), kTexFormatDXT5);
    EXPECT_TRUE(atlas->HasMipMap());
    ASSERT_EQ(atlas->GetDataWidth(), 16);
    ASSERT_EQ(atlas->GetDataHeight(), 8);
    ExpectRect(rects[1], 0.5f, 0.0f, 0.5f, 1.0f);
    Bytes opaqueDXT1(8, 0xFF);
    opaqueDXT1.insert(opaqueDXT1.end(), 8, 0x11);
    const Bytes dxt5Block(16, 0x22);
    const uint8_t* data = atlas->GetRawImageData();
    const auto block = [](const uint8_t* level, int index)
    { return Bytes(level + index * 16, level + index * 16 + 16); };
    // Level 0: 4 x 2 blocks, the DXT1 texture in columns 0-1, the DXT5 one in 2-3.
    for (int row = 0; row < 2; ++row)
    {
        EXPECT_EQ(block(data, row * 4 + 1), opaqueDXT1);
        EXPECT_EQ(block(data, row * 4 + 2), dxt5Block);
    }
    // Level 1: 2 x 1 blocks.
    const uint8_t* level1 = data + 8 * 16;
    EXPECT_EQ(block(level1, 0), opaqueDXT1);
    EXPECT_EQ(block(level1, 1), dxt5Block);
    DestroyTexture(dxt1);
    DestroyTexture(dxt5);
}

TEST_F(TextureAtlasTest, TexturesThatDoNotFitShrinkToThreeQuartersPerRoundButSmallSidesNever)
{
    Texture2D* a = SolidTexture(8, 8, 1);
    Texture2D* b = SolidTexture(8, 8, 2);
    Texture2D* small = SolidTexture(3, 3, 3);
    ASSERT_TRUE(Pack({a, b, small}, 8, 0));
    EXPECT_EQ(atlas->GetDataWidth(), 8);
    EXPECT_EQ(atlas->GetDataHeight(), 8);
    // Two rounds: 8 to 6 to 4; the 3 x 3 texture keeps its size.
    EXPECT_FLOAT_EQ(rects[0].width, 0.5f);
    EXPECT_FLOAT_EQ(rects[1].height, 0.5f);
    EXPECT_FLOAT_EQ(rects[2].width, 3.0f / 8.0f);

    // Padding wider than the atlas: nothing fits, ever, and nothing changes.
    Texture2D* previous = atlas;
    uint8_t* pixels = atlas->GetRawImageData();
    EXPECT_FALSE(Pack({small}, 8, 10));
    EXPECT_EQ(atlas, previous);
    EXPECT_EQ(atlas->GetRawImageData(), pixels);
    ExpectRect(rects[0], -1.0f, -1.0f, -1.0f, -1.0f);
    for (Texture2D* texture : {a, b, small})
        DestroyTexture(texture);
}

TEST_F(TextureAtlasTest, GrowthEndsForAMaximumThatIsNotAPowerOfTwoAndForAnAreaOfZero)
{
    Texture2D* wide = SolidTexture(900, 100, 5);
    ASSERT_TRUE(Pack({wide}, 1000, 0));
    EXPECT_LE(atlas->GetDataWidth(), 1000);
    EXPECT_LE(atlas->GetDataHeight(), 1000);
    EXPECT_FLOAT_EQ(rects[0].width * static_cast<float>(atlas->GetDataWidth()), 900.0f);
    DestroyTexture(wide);

    Texture2D* empty = NewTexture2D(0, 0, kTexFormatARGB32);
    Texture2D* alsoEmpty = NewTexture2D(0, 0, kTexFormatARGB32);
    EXPECT_TRUE(Pack({empty, alsoEmpty}, 2048, 2));
    DestroyTexture(empty);
    DestroyTexture(alsoEmpty);
}

TEST_F(TextureAtlasTest, AnUnreadableAtlasStaysOnTheDeviceThroughAMasterLimitChange)
{
    Texture2D* a = SolidTexture(16, 16, 9);
    ASSERT_TRUE(Pack({a}, 2048, 0, true, true));
    EXPECT_EQ(atlas->GetRawImageData(), nullptr);
    ASSERT_TRUE(atlas->IsUploaded());
    device.ClearRecordedCalls();
    Texture::SetMasterTextureLimit(1, true);
    EXPECT_TRUE(atlas->IsUploaded());
    EXPECT_TRUE(CallsFor("DeleteTexture", atlas->GetTextureID()).empty());
    DestroyTexture(a);
}

// A texture the buffer extracts first (ETC2 decodes in software) must not show through in
// the place of one that cannot be extracted (DXT1 does not).
TEST_F(TextureAtlasTest, ATextureThatCannotBeExtractedLeavesItsPlaceEmpty)
{
    Texture2D* etc2 = NewTexture2D(8, 8, kTexFormatETC2_RGB);
    Texture2D* dxt1 = NewTexture2D(8, 8, kTexFormatDXT1);
    ASSERT_TRUE(Pack({etc2, dxt1}, 2048, 0));
    ASSERT_EQ(atlas->GetTextureFormat(), kTexFormatARGB32);
    ExpectRect(rects[1], 0.5f, 0.0f, 0.5f, 1.0f);
    EXPECT_NE(AtlasPixel(4, 4), Bytes(4, 0));
    for (int y = 0; y < 8; ++y)
    {
        for (int x = 8; x < 16; ++x)
            EXPECT_EQ(AtlasPixel(x, y), Bytes(4, 0)) << x << ", " << y;
    }
    DestroyTexture(etc2);
    DestroyTexture(dxt1);
}

// Without upload the atlas keeps its device texture; its previous pixels are freed (the
// sanitizer build's leak check watches).
TEST_F(TextureAtlasTest, PackingWithoutUploadKeepsTheDeviceTexture)
{
    Texture2D* a = SolidTexture(16, 16, 9);
    ASSERT_TRUE(Pack({a}, 2048, 0));
    ASSERT_TRUE(atlas->IsUploaded());
    device.ClearRecordedCalls();
    ASSERT_TRUE(Pack({a}, 2048, 0, false));
    ASSERT_TRUE(Pack({a}, 2048, 0, false));
    EXPECT_TRUE(atlas->IsUploaded());
    EXPECT_TRUE(CallsFor("DeleteTexture", atlas->GetTextureID()).empty());
    EXPECT_TRUE(CallsFor("UploadTexture2D", atlas->GetTextureID()).empty());
    EXPECT_EQ(AtlasPixel(8, 8), Bytes(4, 9));
    DestroyTexture(a);
}

TEST_F(TextureAtlasTest, ACompressedTextureWithoutPixelsIsReportedAndLeftOut)
{
    Texture2D* dxt1 = NewTexture2D(8, 8, kTexFormatDXT1);
    dxt1->SetName("tiles");
    Texture2D* kept = NewTexture2D(8, 8, kTexFormatDXT1);
    dxt1->Apply(false, true);
    ASSERT_EQ(dxt1->GetRawImageData(), nullptr);
    LogCapture log;
    ASSERT_TRUE(Pack({dxt1, kept}, 2048, 0));
    EXPECT_EQ(log.Texts(),
              std::vector<std::string>{"Could not read texture data for texture 'tiles'. Make sure that "
                                       "Read/Write access is enabled in the texture importer advanced "
                                       "settings\n"});
    EXPECT_EQ(atlas->GetTextureFormat(), kTexFormatDXT1);
    ExpectRect(rects[0], 0.0f, 0.0f, 0.5f, 1.0f);
    DestroyTexture(dxt1);
    DestroyTexture(kept);
}
} // namespace
