// The built-in light attenuation texture: the curve it samples and the texels it holds.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include "Runtime/Graphics/Textures/Tests/TextureTestSupport.h"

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

class BuiltinTexturesTest : public TextureDeviceTest
{
};

TEST_F(BuiltinTexturesTest, TheAttenuationTextureHoldsTheCurveOnce)
{
    caps.supportsTextureFormat[kTexFormatAlpha16] = true;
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
        std::memcpy(&texel, texture->GetRawImageData() + 2 * i, sizeof(texel));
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
