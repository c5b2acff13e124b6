/*
 * Checks how layer weights are stored, resized, clipped and repaired, and how the layers are
 * blended into the base map. Weights go in as floats, interleaved by layer within a pixel, and are
 * kept as bytes in alpha textures that hold four layers each. The base map is then computed from
 * those weights and the layers' own textures. Tests usually set the alpha resolution and then the
 * layers, since the layer count decides how many alpha textures exist. Textures are separate
 * objects referred to by instance ID, so the fixture deletes them itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Terrain/Tests/TerrainEnvironment.h"

namespace
{
// Counts the textures of the whole process, not just this terrain's, so tests compare differences
// rather than totals.
int32_t LiveTextures()
{
    return FindAllDerivedObjects(ClassID::Texture2D, nullptr, false);
}

// An RGBA32 texture, every level of it one colour (r in the lowest byte).
Texture2D* SolidTexture(int32_t size, uint32_t rgba, bool mipMaps = false, int32_t colorSpace = 0)
{
    auto* texture = static_cast<Texture2D*>(
        CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault));
    texture->Reset();
    texture->InitTexture(size, size, kTexFormatRGBA32, mipMaps ? kTextureInitMipMaps : 0, 1);
    auto* pixels = reinterpret_cast<uint32_t*>(texture->GetRawImageData());
    std::fill(pixels, pixels + texture->GetImageDataSize() / 4, rgba);
    texture->SetStoredColorSpaceNoApply(colorSpace);
    return texture;
}

// Level `mip` of the texture set to one colour.
void PaintLevel(Texture2D& texture, int32_t mip, const ColorRGBAf& color)
{
    // A level past the smallest would shift the size down to 0, so it is held at 1. Level 7 of a
    // 1024 texture is 8 x 8.
    const int32_t size = std::max(texture.GetDataWidth() >> mip, 1);
    std::vector<ColorRGBAf> colors(size_t(size) * size, color);
    texture.SetPixels(0, 0, size, size, int32_t(colors.size()), colors.data(), mip, 0);
}

class SplatDatabaseTest : public testing::Test
{
protected:
    SplatDatabaseTest() : m_Data(CreateTerrainData()) {}
    // The alpha textures are found through the terrain's list, so they go before the terrain.
    // BadAlphaTexturesAreReported has deleted one of them by then, so an entry can name a texture
    // that is already gone.
    ~SplatDatabaseTest() override
    {
        for (PPtr<Texture2D>& alpha : Splats().GetAlphaTextures())
            DeleteObject(InstanceIDToObject(alpha.GetInstanceID()));
        for (Texture2D* texture : m_Layers)
            DeleteObject(texture);
        DestroyTerrainData(m_Data);
    }

    SplatDatabase& Splats() { return m_Data.GetSplatDatabase(); }

    // n layers with the given textures (none when the list is short).
    void SetLayers(size_t n, const std::vector<Texture2D*>& textures = {}, Vector2f tile = Vector2f(15, 15))
    {
        dynamic_array<SplatPrototype> splats(kMemTerrain);
        splats.resize_initialized(n);
        for (size_t i = 0; i < n; ++i)
        {
            splats[i].tileSize = tile;
            if (i < textures.size() && textures[i] != nullptr)
                splats[i].texture = PPtr<Texture2D>(textures[i]->GetInstanceID());
        }
        Splats().SetSplatPrototypes(splats);
    }
    // Hands the texture to the fixture, which deletes it after the test; the prototypes refer to
    // it just by ID. Returns its argument so it can wrap a creation call.
    Texture2D* Layer(Texture2D* texture)
    {
        m_Layers.push_back(texture);
        return texture;
    }
    // Every alpha pixel given the same weights (one per layer).
    void FillWeights(const std::vector<float>& weights)
    {
        // SetAlphamaps expects r * r groups of one weight per layer, so the list must be as long
        // as the current layer count; with a shorter one the buffer would end too early.
        const int32_t r = Splats().GetAlphamapResolution();
        std::vector<float> map;
        for (int32_t p = 0; p < r * r; ++p)
            map.insert(map.end(), weights.begin(), weights.end());
        Splats().SetAlphamaps(0, 0, r, r, map.data());
    }
    uint32_t BasePixel(int32_t x, int32_t y) const
    {
        // Reads the base map as 32-bit pixels, row after row, with red in the lowest byte as in
        // SolidTexture.
        Texture2D* base = m_Data.GetSplatDatabase().GetBasemap();
        return reinterpret_cast<const uint32_t*>(base->GetRawImageData())[y * base->GetDataWidth() + x];
    }
    // The terrain of the base-map table: 64 x 10 x 64, 16 x 16 alpha and base maps.
    void UseSmallTerrain()
    {
        m_Data.GetHeightmap().SetResolution(33);
        m_Data.GetHeightmap().SetSize(Vector3f(64.0f, 10.0f, 64.0f));
        Splats().SetAlphamapResolution(16);
        Splats().SetBaseMapResolution(16);
    }

    TerrainData& m_Data;
    std::vector<Texture2D*> m_Layers;
};

TEST_F(SplatDatabaseTest, AlphaTexturesFollowTheLayerCount)
{
    Splats().SetAlphamapResolution(16);
    const int32_t before = LiveTextures();
    // Five layers at four to a texture need two textures.
    SetLayers(5);
    ASSERT_EQ(Splats().GetAlphaTextures().size(), 2u);
    Texture2D* first = Splats().GetAlphaTexture(0);
    Texture2D* second = Splats().GetAlphaTexture(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(first->GetName(), "SplatAlpha 0");
    EXPECT_STREQ(second->GetName(), "SplatAlpha 1");
    EXPECT_EQ(first->GetTextureFormat(), kTexFormatARGB32);
    EXPECT_TRUE(first->HasMipMap());
    EXPECT_EQ(first->GetWrapMode(), 1);
    EXPECT_EQ(first->GetDataWidth(), 16);
    dynamic_array<uint8_t> bytes(kMemTerrain);
    Splats().GetAlphamapBytes(bytes);
    ASSERT_EQ(bytes.size(), 5u * 16 * 16);
    // A fresh map gives its whole weight to layer 0. The bytes are interleaved, so layer n of
    // pixel p is at p * 5 + n.
    for (size_t p = 0; p < 16 * 16; ++p)
        for (size_t layer = 0; layer < 5; ++layer)
            ASSERT_EQ(bytes[p * 5 + layer], layer == 0 ? 255 : 0) << p << " " << layer;

    const int32_t withFive = LiveTextures();
    // Three layers fit one texture: the second is destroyed, and the first stays the same object
    // instead of being made again.
    SetLayers(3);
    EXPECT_EQ(Splats().GetAlphaTextures().size(), 1u);
    EXPECT_EQ(LiveTextures(), withFive - 1);
    EXPECT_EQ(Splats().GetAlphaTexture(0), first);

    SetLayers(9);
    ASSERT_EQ(Splats().GetAlphaTextures().size(), 3u);
    EXPECT_STREQ(Splats().GetAlphaTexture(2)->GetName(), "SplatAlpha 2");
    // The textures added for layers 4 to 8 start at zero, so growing the list does not change what
    // is shown.
    Splats().GetAlphamapBytes(bytes);
    for (size_t p = 0; p < 16 * 16; ++p)
        for (size_t layer = 0; layer < 9; ++layer)
            ASSERT_EQ(bytes[p * 9 + layer], layer == 0 ? 255 : 0) << p << " " << layer;
    // Exactly the three alpha textures were added since the start, so the steps through five and
    // three layers left none behind.
    EXPECT_EQ(LiveTextures(), before + 3);
}

TEST_F(SplatDatabaseTest, WeightsBecomeRoundedBytes)
{
    Splats().SetAlphamapResolution(16);
    SetLayers(1);
    const float values[] = {1.5f,          1.0f, 0.998f, 0.5f,
                            1.0f / 255.0f, 0.0f, -0.2f,  std::numeric_limits<float>::quiet_NaN()};
    // A weight is clamped to 0..1, multiplied by 255 and rounded: 0.998 gives 254.49 and so 254,
    // 0.5 gives 127.5 and so 128. NaN becomes 0.
    const uint8_t expected[] = {255, 255, 254, 128, 1, 0, 0, 0};
    Splats().SetAlphamaps(0, 0, 8, 1, values);
    dynamic_array<uint8_t> bytes(kMemTerrain);
    Splats().GetAlphamapBytes(bytes);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(bytes[i], expected[i]) << values[i];
}

TEST_F(SplatDatabaseTest, ResolutionsClampAndResetTheWeights)
{
    Splats().SetAlphamapResolution(16);
    SetLayers(2);
    // Moves pixel (1, 1) entirely to layer 1, so a reset to layer 0 can be seen at the end.
    const float painted[2] = {0.0f, 1.0f};
    Splats().SetAlphamaps(1, 1, 1, 1, painted);
    const struct
    {
        int32_t requested, stored;
    } cases[] = {{5000, 2048}, {4, 16}, {100, 100}};
    // Both maps are held to 16..2048, and 100 is kept as it is: a power of two is not required.
    for (const auto& c : cases)
    {
        Splats().SetAlphamapResolution(c.requested);
        EXPECT_EQ(Splats().GetAlphamapResolution(), c.stored);
        EXPECT_EQ(Splats().GetAlphaTexture(0)->GetDataWidth(), c.stored);
        Splats().SetBaseMapResolution(c.requested);
        EXPECT_EQ(Splats().GetBaseMapResolution(), c.stored);
        EXPECT_EQ(Splats().GetBasemap()->GetDataWidth(), c.stored);
    }
    float weights[2] = {};
    Splats().GetAlphamaps(1, 1, 1, 1, weights);
    // Changing the resolution does not resample the old weights; the painted pixel is back to full
    // weight on layer 0.
    EXPECT_EQ(weights[0], 1.0f);
    EXPECT_EQ(weights[1], 0.0f);
}

TEST_F(SplatDatabaseTest, BlocksOfSixLayersRoundTrip)
{
    Splats().SetAlphamapResolution(16);
    SetLayers(6);
    // Clears the dirty flag first, so that finding it set after SetAlphamaps shows that the edit
    // set it.
    Splats().RecalculateBasemapIfDirty();
    EXPECT_FALSE(Splats().IsBasemapDirty());
    std::vector<float> block(2 * 3 * 6);
    // The values repeat after 7 while a pixel has 6 layers, so neighbouring pixels differ layer by
    // layer and a shifted layer or pixel would show.
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = float(i % 7) / 7.0f;
    Splats().SetAlphamaps(3, 5, 2, 3, block.data());
    EXPECT_TRUE(Splats().IsBasemapDirty());

    std::vector<float> back(block.size(), -1.0f);
    Splats().GetAlphamaps(3, 5, 2, 3, back.data());
    for (size_t i = 0; i < block.size(); ++i)
        EXPECT_NEAR(back[i], block[i], 1.0f / 255.0f) << i;

    // Layers 4 and 5 are the red and green of the second texture; its blue and alpha carry none.
    ColorRGBAf pixel[1];
    Splats().GetAlphaTexture(1)->GetPixels(4, 6, 1, 1, 0, pixel, 0);
    // Pixel (4, 6) is column 1, row 1 of the block that starts at (3, 5) and is 2 wide, so its
    // weights begin at 3 * 6 = 18.
    const size_t at = (1 * 2 + 1) * 6;
    EXPECT_NEAR(pixel[0].r, block[at + 4], 1.0f / 255.0f);
    EXPECT_NEAR(pixel[0].g, block[at + 5], 1.0f / 255.0f);
    EXPECT_EQ(pixel[0].b, 0.0f);
    EXPECT_EQ(pixel[0].a, 0.0f);

    dynamic_array<uint8_t> bytes(kMemTerrain);
    Splats().GetAlphamapBytes(bytes);
    // The same pixel in the full 16-wide map: index 6 * 16 + 4 = 100.
    const size_t p = 6 * 16 + 4;
    for (size_t layer = 0; layer < 6; ++layer)
        EXPECT_EQ(bytes[p * 6 + layer], uint8_t(block[at + layer] * 255.0f + 0.5f)) << layer;
}

TEST_F(SplatDatabaseTest, RegionsPastTheMapClip)
{
    Splats().SetAlphamapResolution(16);
    SetLayers(1);
    const std::vector<float> ones(4 * 4, 0.25f);
    // Columns 14 and 15 and rows 0 and 1 of the map are hit, which are the block's first two
    // columns and its last two rows.
    Splats().SetAlphamaps(14, -2, 4, 4, ones.data());
    // Filled with -1, a value no read returns, so an output left unwritten for a pixel outside the
    // map would show.
    std::vector<float> back(4 * 4, -1.0f);
    Splats().GetAlphamaps(14, -2, 4, 4, back.data());
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < 4; ++c)
        {
            const bool inside = 14 + c < 16 && r - 2 >= 0;
            EXPECT_NEAR(back[size_t(r) * 4 + c], inside ? 0.25f : 0.0f, 1.0f / 255.0f) << r << " " << c;
        }
    // Wholly outside: nothing read, nothing written.
    Splats().SetAlphamaps(100, 100, 4, 4, ones.data());
    // The buffer still holds 0.25 from the read before, so the zeros checked below come from this
    // call.
    Splats().GetAlphamaps(100, 100, 4, 4, back.data());
    for (float value : back)
        EXPECT_EQ(value, 0.0f);
}

TEST_F(SplatDatabaseTest, BadAlphaTexturesAreReported)
{
    Splats().SetAlphamapResolution(16);
    SetLayers(9);
    // Nine layers make three textures: the first stays good, the second gets the wrong size and
    // the third is gone.
    Splats().GetAlphaTexture(1)->Resize(8, 8, kTexFormatARGB32, true);
    DeleteObject(Splats().GetAlphaTexture(2));
    {
        LogCapture log;
        dynamic_array<uint8_t> bytes(kMemTerrain);
        Splats().GetAlphamapBytes(bytes);
        // A bad texture is reported twice, once with what is wrong with it and once as invalid.
        EXPECT_EQ(
            log.Count("splatdatabase alphamap 1 texture size doesn't match to other alphamap textures."), 1);
        EXPECT_EQ(log.Count("splatdatabase alphamap 2 is null"), 1);
        EXPECT_EQ(log.Count("splatdatabase alphamap 1 is invalid"), 1);
        EXPECT_EQ(log.Count("splatdatabase alphamap 2 is invalid"), 1);
        ASSERT_EQ(bytes.size(), 9u * 16 * 16);
        // The good texture is still read: layer 0 keeps its weight, while layer 8, the first of
        // the missing third texture, reads as 0.
        EXPECT_EQ(bytes[0], 255);
        EXPECT_EQ(bytes[8], 0);
    }
    {
        LogCapture log;
        // The first texture decides the size. When it disagrees with the setting, the setting
        // follows it down to 8 and the output shrinks to match.
        Splats().GetAlphaTexture(0)->Resize(8, 8, kTexFormatARGB32, true);
        dynamic_array<uint8_t> bytes(kMemTerrain);
        Splats().GetAlphamapBytes(bytes);
        EXPECT_EQ(
            log.Count("splatdatabase alphamap 0 texture size doesn't match alphamap resolution setting: "
                      "please resave the terrain asset."),
            1);
        EXPECT_EQ(Splats().GetAlphamapResolution(), 8);
        EXPECT_EQ(bytes.size(), 9u * 8 * 8);
    }
}

TEST_F(SplatDatabaseTest, PostLoadCreatesMissingAlphaTextures)
{
    Splats().SetAlphamapResolution(16);
    // Resizing the array directly goes around SetSplatPrototypes, which would have made the alpha
    // textures. This leaves six layers with no textures, the state PostLoad has to complete.
    Splats().GetSplatPrototypes().resize_initialized(6);
    {
        LogCapture log;
        Splats().PostLoad(0);
        EXPECT_EQ(log.Messages().size(), 1u);
    }
    ASSERT_EQ(Splats().GetAlphaTextures().size(), 2u);
    EXPECT_STREQ(Splats().GetAlphaTexture(1)->GetName(), "SplatAlpha 1");
    dynamic_array<uint8_t> bytes(kMemTerrain);
    Splats().GetAlphamapBytes(bytes);
    EXPECT_EQ(bytes[0], 255);
    // Byte 4 is layer 4 of the first pixel, the red of the second new texture, which starts empty.
    EXPECT_EQ(bytes[4], 0);
    // A longer list is kept; a read on the loading thread is left alone.
    Splats().GetAlphaTextures().push_back(PPtr<Texture2D>(0));
    Splats().PostLoad(0);
    EXPECT_EQ(Splats().GetAlphaTextures().size(), 3u);
    Splats().GetSplatPrototypes().resize_initialized(12);
    Splats().PostLoad(2);
    // Twelve layers need a third texture, but with the argument 2 PostLoad does not fill the empty
    // entry.
    EXPECT_EQ(Splats().GetAlphaTexture(2), nullptr);
}

TEST_F(SplatDatabaseTest, BaseMapBlendsTheLayers)
{
    UseSmallTerrain();
    const uint32_t red = 0xFF0000FFu, blue = 0xFFFF0000u;
    const struct
    {
        const char* name;
        std::vector<uint32_t> layers; // 0: no texture
        std::vector<float> weights;
        // A colour byte times a weight byte is divided by 256 and cut: 255 * 255 gives 254 (FE),
        // 255 * 128 gives 127 (7F), 255 * 127 gives 126 (7E). Two full reds add up to 508 and stop
        // at FF. A missing texture counts as white, and the blended pixels have alpha 0, unlike
        // the plain white map of a terrain without layers.
        uint32_t expected;
    } cases[] = {
        {"red at 255", {red}, {1.0f}, 0x000000FEu},
        {"red 128, blue 127", {red, blue}, {128.0f / 255.0f, 127.0f / 255.0f}, 0x007E007Fu},
        {"two reds at 255", {red, red}, {1.0f, 1.0f}, 0x000000FFu},
        {"a missing texture", {0}, {1.0f}, 0x00FEFEFEu},
        {"no layers", {}, {}, 0xFFFFFFFFu},
    };
    for (const auto& c : cases)
    {
        std::vector<Texture2D*> textures;
        for (uint32_t rgba : c.layers)
            textures.push_back(rgba != 0 ? Layer(SolidTexture(4, rgba)) : nullptr);
        // Opened before SetLayers, so a message about the missing texture is caught whether it
        // comes from there or from the recalculation.
        LogCapture log;
        SetLayers(c.layers.size(), textures, Vector2f(64.0f, 64.0f));
        if (!c.weights.empty())
            FillWeights(c.weights);
        Splats().RecalculateBasemap(true);
        for (int32_t y = 0; y < 16; y += 5)
            for (int32_t x = 0; x < 16; x += 3)
                ASSERT_EQ(BasePixel(x, y), c.expected) << c.name << " " << x << " " << y;
        // Expected for the missing-texture case alone; the case without layers has no splat 0 to
        // complain about.
        EXPECT_EQ(log.Has("Terrain splat 0 is null."), c.layers.size() == 1 && c.layers[0] == 0) << c.name;
    }
}

TEST_F(SplatDatabaseTest, BaseMapSamplesTheLevelNearestOneTexelPerPixel)
{
    m_Data.GetHeightmap().SetResolution(33);
    m_Data.GetHeightmap().SetSize(Vector3f(1000.0f, 10.0f, 1000.0f));
    Splats().SetAlphamapResolution(16);
    Splats().SetBaseMapResolution(512);
    Texture2D* texture = Layer(SolidTexture(1024, 0xFF0000FFu, true));
    // A base pixel spans 1000 / 512 = 1.95 units and a texel 15 / 1024 = 0.0146, so about 133
    // texels fall on one pixel. Log2 of that is about 7.06, hence level 7. Painting that level
    // green in a red texture shows which level was read.
    PaintLevel(*texture, 7, ColorRGBAf{0.0f, 1.0f, 0.0f, 1.0f});
    SetLayers(1, {texture});
    EXPECT_EQ(BasePixel(100, 200), 0x0000FE00u);
    EXPECT_EQ(Splats().GetBasemap()->GetStoredColorSpace(), 0);

    // Odd tiles (none, negative, not finite) repeat once and stay on the texture.
    for (float tile : {0.0f, -3.0f, std::numeric_limits<float>::infinity()})
    {
        // One repeat puts 1024 texels over 512 pixels, two per pixel. That picks level 1, so the
        // result is the texture's red and not the green of level 7.
        SetLayers(1, {texture}, Vector2f(tile, tile));
        EXPECT_EQ(BasePixel(7, 9) & 0xFFFFFFu, 0x0000FEu) << tile;
    }
    SetLayers(1, {Layer(SolidTexture(4, 0xFF0000FFu, false, 1))});
    // The base map takes over the colour space of the layer's texture, here 1 where the texture
    // before gave 0.
    EXPECT_EQ(Splats().GetBasemap()->GetStoredColorSpace(), 1);
}
} // namespace
