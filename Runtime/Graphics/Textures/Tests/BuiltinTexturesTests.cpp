// The built-in textures: their texels, the device slots they fill, the defaults per
// dimension, and the light attenuation curve.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "Runtime/Graphics/Shaders/BuiltinShaderParamValues.h"
#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include "Runtime/Graphics/Textures/Cubemap.h"
#include "Runtime/Graphics/Textures/Tests/TextureTestSupport.h"
#include "Runtime/Graphics/Textures/Texture3D.h"

namespace
{
TEST(LightAttenuation, FallsAsTheInverseSquareAndFadesToZeroAtTheRange)
{
    const struct
    {
        float x;
        float expected;
    } cases[] = {{0.0f, 1.0f},        {0.5f, 0.0740741f}, {0.64f, 1.0f / 17.0f},
                 {0.82f, 0.0232558f}, {1.0f, 0.0f},       {1.5f, 0.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(LightAttenuation(c.x), c.expected, 1e-6f) << c.x;
    // The fade starts one step above 0.64.
    EXPECT_LT(LightAttenuation(0.64000005f), 1.0f / 17.0f);
}

// Each test calls InitializeBuiltinTextures itself, so that it can change the caps or a slot
// first; TearDown does the cleanup. The helpers reach a texture by its device slot, by its device
// id, or by its raw bytes.
class BuiltinTexturesTest : public TextureDeviceTest
{
protected:
    void SetUp() override
    {
        TextureDeviceTest::SetUp();
        // Written after the base SetUp, so nothing that one sets can replace them. With both on,
        // the dither mask, the default volume and the 16-bit attenuation ramp are made; tests of
        // the fallbacks switch one off before initialising.
        caps.has3DTextures = true;
        caps.supportsTextureFormat[kTexFormatAlpha16] = true;
    }
    void TearDown() override
    {
        // The textures go while the base fixture is still set up. Two tests clean up in their own
        // bodies as well, so the cleanup has to accept being called with nothing left to release.
        CleanupBuiltinTextures();
        TextureDeviceTest::TearDown();
    }

    // Slot numbers are the row numbers of the table in the first fixture test, for example 5 for
    // the grey ramp, 12 for the dither mask and 13 for the random rotations. The result is null
    // for a slot that was cleared. The cast to the concrete class is left to the caller.
    static Texture* Slot(int32_t slot)
    {
        return static_cast<Texture*>(GetBuiltinParamValues().textures[slot].GetTexture());
    }
    static Texture* ByDeviceID(TextureID id)
    {
        // A lookup with find leaves the map as it is, and an id without a texture gives null.
        // Indexing with [] could insert an entry, which would disturb the tests that compare the
        // map's size.
        const auto found = GetTextureIDToTextureMap().find(id);
        return found != GetTextureIDToTextureMap().end() ? found->second : nullptr;
    }
    static std::vector<uint8_t> Texel(const Texture2D& texture, int32_t x, int32_t y)
    {
        const int32_t bytes = GetBytesPerPixel(texture.GetTextureFormat());
        // Rows are taken as tightly packed, first level only, without a bounds check. In the
        // 256-wide ramp with 4 bytes a texel, (200, 1) is at byte (256 + 200) * 4 = 1824.
        const uint8_t* texel = texture.GetRawImageData() + (y * texture.GetDataWidth() + x) * bytes;
        return std::vector<uint8_t>(texel, texel + bytes);
    }
};

using Bytes = std::vector<uint8_t>;

TEST_F(BuiltinTexturesTest, TheSlotsHoldTheTexturesInTableOrderWithTheirTexelSizes)
{
    // Only this test looks properties up by name, and only this one builds the name tables; the
    // others go by slot number.
    BuildBuiltinParamNameTables();
    InitializeBuiltinTextures();
    // A row's position is its slot number, so the order here is part of what is tested. An empty
    // firstTexel skips the texel check: the dither mask is a Texture3D and must not go through the
    // cast to Texture2D below.
    const struct
    {
        const char* name;
        int32_t width, height;
        Bytes firstTexel;
    } slots[] = {{"white", 4, 4, {255, 255, 255, 255}},
                 {"black", 4, 4, {0, 0, 0, 0}},
                 {"red", 4, 4, {255, 0, 0, 0}},
                 {"gray", 4, 4, {127, 127, 127, 127}},
                 {"grey", 4, 4, {127, 127, 127, 127}},
                 {"grayscaleRamp", 256, 2, {0, 0, 0, 0}},
                 {"greyscaleRamp", 256, 2, {0, 0, 0, 0}},
                 {"bump", 4, 4, {127, 127, 255, 127}},
                 {"lightmap", 4, 4, {0, 0, 0, 0}},
                 {"vexel_Lightmap", 4, 4, {0, 0, 0, 0}},
                 {"vexel_LightmapInd", 4, 4, {0, 0, 0, 0}},
                 {"vexel_LightmapThird", 4, 4, {0, 0, 0, 0}},
                 {"_DitherMaskLOD", 4, 4, {}},
                 {"vexel_RandomRotation16", 16, 16, {17, 192, 63, 17}}};
    // The loop runs to kBuiltinTextureCount, so a built-in texture added without a row here would
    // index past the table. This stops the build instead.
    static_assert(std::size(slots) == kBuiltinTextureCount);
    for (int32_t slot = 0; slot < kBuiltinTextureCount; ++slot)
    {
        const auto& expected = slots[slot];
        EXPECT_STREQ(GetBuiltinTextureName(slot), expected.name);
        Texture* texture = Slot(slot);
        ASSERT_NE(texture, nullptr) << expected.name;
        EXPECT_EQ(texture->GetHideFlags(), 13u) << expected.name;
        // Stays -1 if the lookup fails; the ASSERT then ends the test before -1 can index the
        // vectors.
        int32_t vector = -1;
        ASSERT_TRUE(
            LookupBuiltinPropertyNameKind1((std::string(expected.name) + "_TexelSize").c_str(), &vector));
        const Vector4f size = GetBuiltinParamValues().vectors[vector];
        // The vector is (1 / width, 1 / height, width, height), for the 256 x 2 ramp (0.00390625,
        // 0.5, 256, 2). All sizes are powers of two, so the reciprocals are exact and can be
        // compared without a tolerance.
        EXPECT_EQ(size.x, 1.0f / expected.width) << expected.name;
        EXPECT_EQ(size.y, 1.0f / expected.height) << expected.name;
        EXPECT_EQ(size.z, static_cast<float>(expected.width)) << expected.name;
        EXPECT_EQ(size.w, static_cast<float>(expected.height)) << expected.name;
        if (!expected.firstTexel.empty())
        {
            EXPECT_EQ(Texel(*static_cast<Texture2D*>(texture), 0, 0), expected.firstTexel) << expected.name;
        }
    }
    EXPECT_EQ(Slot(0), GetBuiltinWhiteTexture());
    EXPECT_EQ(Slot(1), GetBuiltinBlackTexture());
    EXPECT_EQ(GetBuiltinBlackTextureID(), Slot(1)->GetTextureID());
    EXPECT_TRUE(static_cast<Texture2D*>(Slot(2))->HasMipMap());
    EXPECT_FALSE(static_cast<Texture2D*>(Slot(0))->HasMipMap());
    // The grey ramp counts up along x on both rows and is clamped.
    auto* ramp = static_cast<Texture2D*>(Slot(5));
    EXPECT_EQ(Texel(*ramp, 200, 1), (Bytes{200, 200, 200, 200}));
    EXPECT_EQ(ramp->GetWrapMode(), 1);
}

TEST_F(BuiltinTexturesTest, TheRandomRotationTexturesStartFromTheFixedGeneratorState)
{
    InitializeBuiltinTextures();
    const auto& rotation = *static_cast<Texture2D*>(Slot(13));
    // In each row the outer channels are equal and the middle two add up to 255 (192 + 63, 241 +
    // 14), which fits a cosine, sine, minus sine, cosine packed into bytes. Fixed values can be
    // expected only because the generator starts from the same state on every run; a draw taken
    // from it beforehand would shift them all.
    const Bytes expected[] = {{17, 192, 63, 17}, {17, 192, 63, 17}, {69, 241, 14, 69}};
    for (int32_t x = 0; x < 3; ++x)
    {
        const Bytes texel = Texel(rotation, x, 0);
        for (size_t channel = 0; channel < 4; ++channel)
            EXPECT_NEAR(texel[channel], expected[x][channel], 1) << x << " " << channel;
    }
}

TEST_F(BuiltinTexturesTest, TheHaloFallsOffFromItsCentre)
{
    InitializeBuiltinTextures();
    Texture2D* halo = GetBuiltinHaloTexture();
    ASSERT_NE(halo, nullptr);
    EXPECT_EQ(halo->GetTextureFormat(), kTexFormatAlpha8);
    EXPECT_EQ(halo->GetWrapMode(), 1);
    EXPECT_EQ(Texel(*halo, 32, 32), Bytes{255});
    EXPECT_EQ(Texel(*halo, 0, 32), Bytes{0});
    // The three samples fit 1 - r * r with r the distance from (32, 32) over 32. Here r = 16 / 32,
    // so 0.75 * 255 = 191.25 gives 191, where a linear falloff would give about 127.
    EXPECT_EQ(Texel(*halo, 48, 32), Bytes{191});
}

TEST_F(BuiltinTexturesTest, TheAttenuationRampTakesSixteenBitsOnlyWhereTheDeviceHasThem)
{
    for (const bool wide : {true, false})
    {
        // The format is chosen during initialisation, so the cap has to be set before it.
        caps.supportsTextureFormat[kTexFormatAlpha16] = wide;
        InitializeBuiltinTextures();
        Texture2D* texture = GetBuiltinAttenuationTexture();
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetTextureFormat(), wide ? kTexFormatAlpha16 : kTexFormatAlpha8);
        // Joins the two bytes of a 16-bit texel with the low byte first, or returns the single
        // byte of an 8-bit one.
        const auto value = [&](int32_t i)
        {
            const Bytes texel = Texel(*texture, i, 0);
            return wide ? texel[0] | texel[1] << 8 : texel[0];
        };
        // The curve's 1.0 in either format. Texel 655 is then 65535 / 16.991 rounded to 3857 in 16
        // bits, and 255 / 16.991 rounded to 15 in 8.
        const int full = wide ? 65535 : 255;
        EXPECT_EQ(value(0), full);
        // 655 / 1024 is just below the fade's start: still 1 / (1 + 25 x).
        EXPECT_EQ(value(655), static_cast<int>(full / (1.0f + 25.0f * (655.0f / 1024.0f)) + 0.5f));
        // The last texel lies at 1023 / 1024, not at 1, so it need not be zero. A straight fade
        // leaves about 0.0027 of 1 / 26 there: roughly 7 of 65535, and 0 of 255.
        EXPECT_LE(value(1023), wide ? 8 : 0);
        // A second initialisation keeps what exists, so without this the 8-bit round would still
        // find the 16-bit texture.
        CleanupBuiltinTextures();
    }
}

TEST_F(BuiltinTexturesTest, TheDitherMaskSlicesFillInPatternOrder)
{
    InitializeBuiltinTextures();
    // The cast is checked here because slot 12 is the one slot that holds a volume; any other
    // class gives null and ends the test.
    auto* mask = dynamic_cast<Texture3D*>(Slot(12));
    ASSERT_NE(mask, nullptr);
    ASSERT_EQ(mask->GetTextureFormat(), kTexFormatAlpha8);
    EXPECT_EQ(mask->GetDataDepth(), 16);
    EXPECT_FALSE(mask->HasMipMap());
    EXPECT_EQ(mask->GetFilterMode(), 0);
    const uint8_t* texels = mask->GetImageData();
    // A slice is 4 x 4 texels of one byte, so slice 7 is bytes 112 to 127. The format check above
    // is what makes the 16 hold.
    const auto slice = [&](int32_t i) { return Bytes(texels + 16 * i, texels + 16 * (i + 1)); };
    EXPECT_EQ(slice(0), Bytes(16, 0));
    EXPECT_EQ(slice(15), Bytes(16, 255));
    // Seven texels are set. Slice 8 is its exact complement with nine set, so the slices step from
    // 7 to 9 around the middle, and run from none in slice 0 to all 16 in slice 15.
    const Bytes seven = {255, 0, 255, 0, 0, 255, 0, 0, 255, 0, 255, 0, 0, 255, 0, 255};
    EXPECT_EQ(slice(7), seven);
    Bytes eight = seven;
    for (uint8_t& texel : eight)
        texel = static_cast<uint8_t>(255 - texel);
    EXPECT_EQ(slice(8), eight);
}

TEST_F(BuiltinTexturesTest, EachDimensionHasItsGreyDefault)
{
    // Before initialisation there is no default, and the id is 0.
    EXPECT_EQ(GetDefaultTextureID(kTexDim2D), 0);
    InitializeBuiltinTextures();
    const struct
    {
        int32_t dimension;
        int32_t expectedDimension; // 0: no default
    } cases[] = {{kTexDim2D, kTexDim2D},  {kTexDim3D, kTexDim3D}, {kTexDimCube, kTexDimCube},
                 {kTexDimAny, kTexDim2D}, {kTexDim1D, 0},         {kTexDimNone, 0}};
    for (const auto& c : cases)
    {
        const TextureID id = GetDefaultTextureID(c.dimension);
        if (c.expectedDimension == 0)
        {
            EXPECT_EQ(id, 0) << c.dimension;
            continue;
        }
        Texture* texture = ByDeviceID(id);
        ASSERT_NE(texture, nullptr) << c.dimension;
        EXPECT_EQ(texture->GetDimension(), c.expectedDimension);
        EXPECT_EQ(texture->GetHideFlags(), 13u);
    }
    // The table only compares dimensions; this shows that kTexDimAny shares the very same texture
    // and not merely another 2D one.
    EXPECT_EQ(GetDefaultTextureID(kTexDimAny), GetDefaultTextureID(kTexDim2D));
    auto* default2D = static_cast<Texture2D*>(ByDeviceID(GetDefaultTextureID(kTexDim2D)));
    EXPECT_EQ(default2D->GetDataWidth(), 16);
    // The defaults hold 128, while the gray slot holds 127, so the two are different textures.
    // (15, 15) is the last texel of the last row.
    EXPECT_EQ(Texel(*default2D, 15, 15), (Bytes{128, 128, 128, 128}));
    auto* cube = static_cast<Cubemap*>(ByDeviceID(GetDefaultTextureID(kTexDimCube)));
    EXPECT_EQ(Bytes(cube->GetRawImageData(), cube->GetRawImageData() + 24), Bytes(24, 128));
    EXPECT_EQ(cube->GetWrapMode(), 1);
    auto* volume = static_cast<Texture3D*>(ByDeviceID(GetDefaultTextureID(kTexDim3D)));
    EXPECT_EQ(Bytes(volume->GetImageData(), volume->GetImageData() + 4), Bytes(4, 128));
}

TEST_F(BuiltinTexturesTest, WithoutVolumeTexturesThereIsNoDitherMaskOrDefaultVolume)
{
    caps.has3DTextures = false;
    // A texture left in the slot from before is cleared, not kept.
    Texture2D* stale = NewTexture2D(4, 4, kTexFormatRGBA32);
    GetBuiltinParamValues().textures[12].SetTextureAndBuiltinTexelSize(stale, nullptr, -1);
    InitializeBuiltinTextures();
    EXPECT_EQ(Slot(12), nullptr);
    // Clearing the slot did not destroy the texture, so the test still has to. It does so after
    // the check, so that the slot is not emptied by the destruction.
    DestroyTexture(stale);
    EXPECT_EQ(GetDefaultTextureID(kTexDim3D), 0);
    EXPECT_NE(GetDefaultTextureID(kTexDimCube), 0);
}

TEST_F(BuiltinTexturesTest, ASecondInitializationMakesNothing)
{
    InitializeBuiltinTextures();
    // The map's size shows textures that were made a second time even if the slots still hold the
    // first ones.
    const size_t uploaded = GetTextureIDToTextureMap().size();
    Texture* white = Slot(0);
    InitializeBuiltinTextures();
    EXPECT_EQ(GetTextureIDToTextureMap().size(), uploaded);
    EXPECT_EQ(Slot(0), white);
}

TEST_F(BuiltinTexturesTest, TheAttenuationTextureHoldsTheCurveOnce)
{
    EXPECT_EQ(GetBuiltinAttenuationTexture(), nullptr);
    InitializeBuiltinTextures();
    Texture2D* texture = GetBuiltinAttenuationTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetDataWidth(), 1024);
    EXPECT_EQ(texture->GetDataHeight(), 1);
    EXPECT_EQ(texture->GetTextureFormat(), kTexFormatAlpha16);
    EXPECT_EQ(texture->GetHideFlags(), 13u);
    EXPECT_EQ(texture->GetWrapMode(), 1);
    EXPECT_TRUE(texture->IsUploaded());
    // Texel i holds the curve at i / 1024, in 16 bits.
    for (const int32_t i : {0, 512, 1023})
    {
        uint16_t texel = 0;
        // The image is a byte array; copying avoids reading it through a uint16_t pointer.
        std::memcpy(&texel, texture->GetRawImageData() + 2 * i, sizeof(texel));
        // The expected value comes from LightAttenuation itself, so this tests only sampling
        // position and rounding; the curve's values are tested on their own above. Texel 512 is
        // 65535 / 13.5 + 0.5 = 4854.9, stored as 4854.
        EXPECT_EQ(texel,
                  static_cast<uint16_t>(LightAttenuation(static_cast<float>(i) / 1024.0f) * 65535.0f + 0.5f))
            << i;
    }
    InitializeBuiltinTextures();
    EXPECT_EQ(GetBuiltinAttenuationTexture(), texture);
    CleanupBuiltinTextures();
    EXPECT_EQ(GetBuiltinAttenuationTexture(), nullptr);
}
} // namespace
