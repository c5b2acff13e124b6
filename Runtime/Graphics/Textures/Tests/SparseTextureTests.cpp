// SparseTexture on a null device that has sparse textures (tiles of 256 x 256): creation and
// its refusals in order, the tile checks (level-0 tile counts at every level), the tile's
// extent at small levels, raw and colour tiles, and the stored form.

#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Textures/SparseTexture.h"
#include "Runtime/Graphics/Textures/Tests/TextureTestSupport.h"

namespace
{
using Bytes = std::vector<uint8_t>;
using Strings = std::vector<std::string>;

// A null device with sparse textures: tiles of 256 x 256, each tile upload kept.
class SparseDevice : public NullGfxDevice
{
public:
    // The bytes are copied because the caller's buffer need not outlive the upload. A null pointer
    // is kept as the unload flag, which tells an unload apart from an upload of no bytes.
    struct Tile
    {
        int32_t x, y, mipLevel;
        Bytes bytes;
        bool unload;
        int32_t length, rowPitch;
    };

    // The answer is the same for every format and size, so the tile counts follow from the texture
    // alone: 1000 x 600 needs 4 x 3 tiles.
    void GetSparseTextureTileSize(TextureID, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t* tileWidth,
                                  int32_t* tileHeight) override
    {
        *tileWidth = *tileHeight = 256;
    }
    void UploadSparseTextureTile(TextureID, int32_t x, int32_t y, int32_t mipLevel, const uint8_t* bytes,
                                 int32_t length, int32_t rowPitch) override
    {
        tiles.push_back(Tile{x, y, mipLevel, bytes != nullptr ? Bytes(bytes, bytes + length) : Bytes(),
                             bytes == nullptr, length, rowPitch});
    }

    std::vector<Tile> tiles;
};

class SparseTextureTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The capabilities are global, so they are copied before the first change and put back in
        // TearDown.
        m_SavedCaps = caps;
        caps.hasSparseTextures = true;
        for (bool& supported : caps.supportsTextureFormat)
            supported = true;
        SetGfxDevice(&device);
    }
    void TearDown() override
    {
        // The device is a member of the fixture, so the global pointer to it must be cleared
        // before the fixture is destroyed.
        SetGfxDevice(nullptr);
        caps = m_SavedCaps;
    }

    SparseDevice device;
    // A reference, so a test that writes through it changes what the texture code itself sees.
    GraphicsCaps& caps = GetGraphicsCaps();

private:
    GraphicsCaps m_SavedCaps;
};

// The caller owns the result and must end it with DestroyTexture, also when Create failed.
SparseTexture* NewSparseTexture()
{
    return static_cast<SparseTexture*>(
        CreateObjectOfClass(ClassID::SparseTexture, 0, kMemTexture, kCreateObjectDefault));
}

TEST_F(SparseTextureTest, CreationRefusesInOrder)
{
    struct Case
    {
        int32_t width, height;
        TextureFormat format;
        bool sparse, formatSupported;
        const char* message;
    };
    // Each case removes the obstacle that the previous one stopped at and leaves the later ones in
    // place, so the message shows which check runs first. The first case has a bad format, no
    // sparse support and a zero width, yet only the format is reported. A side of 16385 is
    // refused, while 1000 x 600 gets as far as the platform's format check.
    for (const Case& c :
         {Case{0, 600, 37, false, false, "Invalid texture format for SparseTexture"},
          Case{0, 600, kTexFormatRGBA32, false, false, "Sparse textures are not supported"},
          Case{0, 600, kTexFormatRGBA32, true, false, "SparseTexture has out of range width / height"},
          Case{1000, 16385, kTexFormatRGBA32, true, false, "SparseTexture has out of range width / height"},
          Case{1000, 600, kTexFormatRGBA32, true, false,
               "SparseTexture format is not supported on this platform"}})
    {
        SCOPED_TRACE(c.message);
        caps.hasSparseTextures = c.sparse;
        caps.supportsTextureFormat[kTexFormatRGBA32] = c.formatSupported;
        SparseTexture* texture = NewSparseTexture();
        LogCapture log;
        EXPECT_FALSE(texture->Create(c.width, c.height, c.format, -1, false));
        // Comparing the whole list also proves that creation stops at the first refusal.
        EXPECT_EQ(log.Texts(), Strings{c.message});
        EXPECT_FALSE(texture->IsCreated());
        DestroyTexture(texture);
    }
}

TEST_F(SparseTextureTest, TilesAreCheckedAgainstTheLevelZeroTileCountsAtEveryLevel)
{
    SparseTexture* texture = NewSparseTexture();
    LogCapture log;
    texture->UpdateTileRaw(0, 0, 0, nullptr, 0);
    EXPECT_EQ(log.Texts(), Strings{"Uploading sparse texture tile before the texture is initialized!"});
    // A mip count of -1 asks for the full chain. The longer side halves as 1000, 500, 250, 125,
    // 62, 31, 15, 7, 3, 1, which makes 10 levels.
    ASSERT_TRUE(texture->Create(1000, 600, kTexFormatRGBA32, -1, false));
    EXPECT_EQ(texture->CountMipmaps(), 10);
    EXPECT_EQ(texture->GetTileWidth(), 256);
    EXPECT_EQ(texture->GetStoredColorSpace(), 1);
    log.Clear();
    // A full tile at 4 bytes a pixel is enough data for every level, so only the indices can cause
    // a refusal below.
    const Bytes tile(256 * 256 * 4, 7);
    // 10 levels of 3 x 4 tiles make the 120 uploads. Even level 9, a single pixel, accepts tile
    // (3, 2), because the bounds do not shrink with the level.
    for (int32_t level = 0; level < 10; ++level)
    {
        for (int32_t y = 0; y < 3; ++y)
        {
            for (int32_t x = 0; x < 4; ++x)
                texture->UpdateTileRaw(x, y, level, tile.data(), static_cast<int32_t>(tile.size()));
        }
    }
    EXPECT_TRUE(log.Empty());
    EXPECT_EQ(device.tiles.size(), 120u);
    // Each call is just outside one range: x 4 of 0 to 3, y 3 of 0 to 2 (at level 5), y -1, and
    // level 10 of 0 to 9.
    texture->UpdateTileRaw(4, 0, 0, tile.data(), static_cast<int32_t>(tile.size()));
    texture->UpdateTileRaw(0, 3, 5, tile.data(), static_cast<int32_t>(tile.size()));
    texture->UpdateTileRaw(0, -1, 0, tile.data(), static_cast<int32_t>(tile.size()));
    texture->UpdateTileRaw(0, 0, 10, tile.data(), static_cast<int32_t>(tile.size()));
    EXPECT_EQ(log.Texts(), (Strings{"Invalid tile X index for sparse texture tile upload",
                                    "Invalid tile Y index for sparse texture tile upload",
                                    "Invalid tile Y index for sparse texture tile upload",
                                    "Invalid mip level for sparse texture tile upload"}));
    EXPECT_EQ(device.tiles.size(), 120u);
    DestroyTexture(texture);
}

TEST_F(SparseTextureTest, ALevelSmallerThanATileIsUploadedAtItsOwnExtent)
{
    SparseTexture* texture = NewSparseTexture();
    ASSERT_TRUE(texture->Create(1000, 600, kTexFormatRGBA32, -1, true));
    // Level 3 is 125 x 75.
    const Bytes tile(125 * 75 * 4, 9);
    LogCapture log;
    // The level needs 125 x 75 x 4 = 37500 bytes, and one byte fewer is refused. Tile (1, 1) is a
    // valid index here although the whole level is smaller than one tile.
    texture->UpdateTileRaw(1, 1, 3, tile.data(), static_cast<int32_t>(tile.size()) - 1);
    EXPECT_EQ(log.Texts(), Strings{"Not enough data passed for sparse texture tile upload"});
    texture->UpdateTileRaw(1, 1, 3, tile.data(), static_cast<int32_t>(tile.size()));
    texture->UnloadTile(1, 1, 3);
    ASSERT_EQ(device.tiles.size(), 2u);
    // The pitch follows the level's width, 125 x 4, and not the tile's 256 x 4 = 1024.
    EXPECT_EQ(device.tiles[0].rowPitch, 500);
    EXPECT_EQ(device.tiles[0].bytes, tile);
    EXPECT_TRUE(device.tiles[1].unload);
    EXPECT_EQ(device.tiles[1].length, 0);
    DestroyTexture(texture);
}

TEST_F(SparseTextureTest, ColourTilesPassRGBA32ThroughAndConvertOtherFormats)
{
    // Opaque red: the low byte is red and the high byte is alpha.
    std::vector<ColorRGBA32> colors(16 * 16, ColorRGBA32{0xFF0000FFu});
    SparseTexture* rgba = NewSparseTexture();
    ASSERT_TRUE(rgba->Create(16, 16, kTexFormatRGBA32, 1, true));
    // UpdateTile takes a count of colours, here 256, where UpdateTileRaw takes a count of bytes.
    rgba->UpdateTile(0, 0, 0, colors.data(), static_cast<int32_t>(colors.size()));
    SparseTexture* rgb565 = NewSparseTexture();
    ASSERT_TRUE(rgb565->Create(16, 16, kTexFormatRGB565, 1, true));
    rgb565->UpdateTile(0, 0, 0, colors.data(), static_cast<int32_t>(colors.size()));
    ASSERT_EQ(device.tiles.size(), 2u);
    EXPECT_EQ(device.tiles[0].length, 16 * 16 * 4);
    EXPECT_EQ(std::memcmp(device.tiles[0].bytes.data(), colors.data(), 16 * 16 * 4), 0);
    EXPECT_EQ(device.tiles[1].length, 16 * 16 * 2);
    EXPECT_EQ(device.tiles[1].rowPitch, 32);
    // Full red in 5-6-5 bits is 31 << 11 = 0xF800, stored low byte first.
    EXPECT_EQ((Bytes{device.tiles[1].bytes[0], device.tiles[1].bytes[1]}), (Bytes{0x00, 0xF8}));

    LogCapture log;
    // One colour short of the 256 that the level needs.
    rgba->UpdateTile(0, 0, 0, colors.data(), 255);
    SparseTexture* dxt = NewSparseTexture();
    ASSERT_TRUE(dxt->Create(16, 16, kTexFormatDXT1, 1, true));
    dxt->UpdateTile(0, 0, 0, colors.data(), static_cast<int32_t>(colors.size()));
    EXPECT_EQ(log.Texts(), (Strings{"Not enough data passed for sparse texture tile upload",
                                    "Can't upload color data into a compressed sparse texture"}));
    // Null colours mean unload, so the count of 0 is not reported as too little data. The device
    // now holds three entries, as neither refusal above reached it.
    rgba->UpdateTile(0, 0, 0, nullptr, 0);
    ASSERT_EQ(device.tiles.size(), 3u);
    EXPECT_TRUE(device.tiles[2].unload);
    for (SparseTexture* texture : {rgba, rgb565, dxt})
        DestroyTexture(texture);
}

TEST_F(SparseTextureTest, WithoutSparseTexturesTilesAreRefusedQuietly)
{
    SparseTexture* texture = NewSparseTexture();
    ASSERT_TRUE(texture->Create(64, 64, kTexFormatRGBA32, 1, true));
    // Switched off only after Create, which would otherwise refuse. The tile 9, 9 at level 9 is
    // out of range for a one-level 64 x 64 texture, so the silence shows that the capability is
    // checked before the indices.
    caps.hasSparseTextures = false;
    LogCapture log;
    texture->UpdateTileRaw(9, 9, 9, nullptr, 0);
    EXPECT_TRUE(log.Empty());
    EXPECT_TRUE(device.tiles.empty());
    DestroyTexture(texture);
}

TEST_F(SparseTextureTest, TheStoredFormKeepsTheDescriptionAndALoadedOneIsNotCreated)
{
    SparseTexture* texture = NewSparseTexture();
    ASSERT_TRUE(texture->Create(1000, 600, kTexFormatRGB565, 4, false));
    Bytes expected;
    AppendStored32(expected, 0); // m_Name ""
    // After the name come five 4-byte fields: width, height, mip count, format and colour space.
    // The last four values are the 16 bytes of texture settings.
    for (uint32_t value : {1000u, 600u, 4u, 7u, 1u, 1u, 1u, 0u, 0u})
        AppendStored32(expected, value);
    const Bytes bytes = WriteStored(*texture);
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(TypeTreeFields(*texture),
              (Strings{"m_Name:string:-1:1", "m_Width:int:4:0", "m_Height:int:4:0", "m_MipCount:int:4:0",
                       "m_Format:unsigned int:4:0", "m_ColorSpace:int:4:0",
                       "m_TextureSettings:GLTextureSettings:16:0"}));
    SparseTexture* copy = NewSparseTexture();
    ReadStored(*copy, bytes);
    EXPECT_EQ(copy->GetDataWidth(), 1000);
    EXPECT_EQ(copy->CountMipmaps(), 4);
    // Loading restores the description alone, so the size and mip count can be read although the
    // texture does not count as created.
    EXPECT_FALSE(copy->IsCreated());
    DestroyTexture(copy);
    DestroyTexture(texture);
}
} // namespace
