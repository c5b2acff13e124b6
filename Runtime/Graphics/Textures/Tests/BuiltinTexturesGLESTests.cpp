// The built-in textures uploaded to each OpenGL ES device (Mesa's llvmpipe on the
// surfaceless EGL platform) and sampled back through the slots shaders name them by.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "Runtime/GfxDevice/opengles20/Testing/GLES20DeviceTest.h"
#include "Runtime/GfxDevice/opengles30/Testing/GLESDeviceTest.h"
#include "Runtime/Graphics/Shaders/BuiltinShaderParamValues.h"
#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include "Runtime/Graphics/Textures/Texture2D.h"

namespace
{
using Rgba = std::array<uint8_t, 4>;

class BuiltinTexturesGLES : public BothGLESDevicesTest
{
protected:
    void SetUp() override
    {
        BothGLESDevicesTest::SetUp();
        // A skip in the base class returns only from the base SetUp, so it has to be checked here
        // before anything is drawn or uploaded.
        if (IsSkipped())
            return;
        SetFlatDrawing();
        SetOpaqueBlending();
        InitializeBuiltinTextures();
    }
    void TearDown() override
    {
        // The textures are released first, while the device that holds them still exists.
        CleanupBuiltinTextures();
        BothGLESDevicesTest::TearDown();
    }
};

TEST_P(BuiltinTexturesGLES, TheNamedSlotsSampleTheirTexels)
{
    const struct
    {
        const char* name;
        Rgba expected;
    } cases[] = {{"white", {255, 255, 255, 255}}, {"bump", {127, 127, 255, 127}}};
    for (const auto& c : cases)
    {
        int32_t slot = -1;
        // The slot is looked up by name, so the test does not depend on the order of the table.
        for (int32_t index = 0; index < kBuiltinTextureCount; ++index)
        {
            if (std::string(GetBuiltinTextureName(index)) == c.name)
                slot = index;
        }
        ASSERT_NE(slot, -1) << c.name;
        const TexEnv& environment = GetBuiltinParamValues().textures[slot];
        // An ID of 0 means that no texture was bound to the slot.
        ASSERT_NE(environment.GetTextureID(), 0) << c.name;
        {
            // The inner block ends the drawing object's life before the pixels are read back.
            TexturedDrawing drawing(ThreadableDevice(), environment.GetTextureID());
            drawing.Quad(0, 0, 64, 64);
        }
        // Both points lie inside the 64 by 64 quad, and a texture of one colour must give the same
        // value at each.
        EXPECT_EQ(Pixel(10, 10), c.expected) << c.name;
        EXPECT_EQ(Pixel(50, 40), c.expected) << c.name;
    }
}

// The parameters are the OpenGL ES major versions, so each test runs once on either device.
INSTANTIATE_TEST_SUITE_P(Devices, BuiltinTexturesGLES, ::testing::Values(2, 3), GLESApiName);
} // namespace
