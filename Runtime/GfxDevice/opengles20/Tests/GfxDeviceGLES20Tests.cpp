/*
 * Checks the OpenGL ES 2.0 device from its creation by the factory down to single state, texture
 * and read-back calls. The first test makes, installs and deletes a device of its own, while the
 * others borrow one from their fixture through Device(). Results are read where they land: in the
 * device's recorded state, in GL's own texture parameters, in captured log text or in pixels read
 * back. The graphics caps, the current device and the current GL function table are global, so the
 * order in which a test sets them matters.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GLProcAddress.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/TextureIDHashMap.h"
#include "Runtime/GfxDevice/opengles20/Testing/GLES20DeviceTest.h"

namespace
{
using GfxDeviceGLES20Creation = GLESContextTest;

TEST_F(GfxDeviceGLES20Creation, TheFactoryFillsTheCapsAnnouncesTheDeviceAndMakesGLSLPrograms)
{
    // Starts from a level other than the 30 expected below, so that check passes only if the
    // factory writes the caps itself.
    GetGraphicsCaps().shaderLevel = 20;
    GfxDevice* device = nullptr;
    std::string console;
    {
        // The capture lasts for this block only, so its text is stored in the outer string before
        // it ends.
        LogCapture capture;
        device = CreateGfxDeviceGLES20();
        console = capture.Console();
    }
    ASSERT_NE(device, nullptr);
    EXPECT_NE(console.find("Creating OpenGLES2.0 graphics device\n"), std::string::npos) << console;
    EXPECT_EQ(device->GetRenderer(), kGfxRendererOpenGLES20);
    EXPECT_EQ(GetGraphicsCaps().shaderLevel, 30);
    EXPECT_TRUE(device->IsThreadable());
    EXPECT_TRUE(device->UsesOpenGLTextureCoords());
    EXPECT_EQ(GetCurrentGLFunctions(), &GetDriverGLFunctions());
    SetGfxDevice(device);
    GpuProgramCreationRecord record;
    GpuProgram* program =
        device->CreateGpuProgram("!!GLES#ifdef VERTEX\nattribute vec4 _glesVertex;\n"
                                 "void main() { gl_Position = _glesVertex; }\n#endif\n"
                                 "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n"
                                 "#endif\n",
                                 record);
    ASSERT_NE(program, nullptr);
    EXPECT_TRUE(program->IsSupported());
    device->DestroyGpuProgram(program);
    // Teardown runs inwards out: the program goes while its device exists, then the global pointer
    // is cleared, and only then is the device deleted.
    SetGfxDevice(nullptr);
    VEXEL_DELETE(device, kMemGfxDevice);
}

using GfxDeviceGLES20State = GLES20DeviceTest;

// Uses one factor pair and one operation for both colour and alpha, so a test names only what it
// varies.
DeviceBlendState* Blend(GfxDeviceGLES20& device, int32_t src, int32_t dst, int32_t op, int32_t mask = 15,
                        int32_t alphaTest = 0)
{
    GfxBlendStateDesc desc;
    desc.srcBlend = desc.srcBlendAlpha = src;
    desc.dstBlend = desc.dstBlendAlpha = dst;
    desc.blendOp = desc.blendOpAlpha = op;
    desc.renderTargetWriteMask = mask;
    desc.alphaTest = alphaTest;
    return device.CreateBlendState(desc);
}

TEST_F(GfxDeviceGLES20State, TheLowGreaterWorkaroundSwitchesAlphaTestOffUpToAHundredth)
{
    GetGraphicsCaps().gles.disableAlphaTestForLowGreater = true;
    // The limit is inclusive: at 0.01 function 5 is recorded as 0, while 0.0101, just above it,
    // keeps 5.
    const struct
    {
        float alphaRef;
        uint8_t function;
    } cases[] = {{0.01f, 0}, {0.0101f, 5}, {0.5f, 5}};
    for (const auto& c : cases)
    {
        Device().SetBlendState(Blend(Device(), 1, 0, 0, 15, 5), c.alphaRef);
        EXPECT_EQ(Device().GetState().shared.fixedFunction.alphaFunc, c.function) << c.alphaRef;
    }
}

TEST_F(GfxDeviceGLES20State, TrilinearWithoutMipMapsFiltersLinearlyBothWays)
{
    const TextureID texture = CreateTextureID();
    // Anisotropy 0 is taken as GL's least, 1 (the call check fails on a GL error).
    Device().SetTextureParams(texture, 2, 2, 1, 0, false, 0);
    // No pixels were uploaded; setting the parameters is enough for the ID to map to a nonzero GL
    // name.
    const GLuint name = GetTextureIDHashMap().Get(texture);
    ASSERT_NE(name, 0u);
    GL().glBindTexture(GL_TEXTURE_2D, name);
    GLint minFilter = 0;
    GLint magFilter = 0;
    GLint wrap = 0;
    GL().glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    GL().glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    GL().glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    // In GL a minifying filter that uses mip levels makes a single-level texture incomplete, so
    // trilinear has to fall back to plain linear here.
    EXPECT_EQ(minFilter, GL_LINEAR);
    EXPECT_EQ(magFilter, GL_LINEAR);
    EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);
    GL().glBindTexture(GL_TEXTURE_2D, 0);
    Device().DeleteTexture(texture);
    EXPECT_EQ(GetTextureIDHashMap().Get(texture), 0u);
}

TEST_F(GfxDeviceGLES20State, ThreeDTexturesAreRefusedWithAnError)
{
    LogCapture log;
    Device().UploadTexture3D(CreateTextureID(), nullptr, 0, 4, 4, 4, kTexFormatRGBA32, 1, 0);
    EXPECT_EQ(log.Count("3D textures are not supported by OpenGLES!"), 1);
}

TEST_F(GfxDeviceGLES20State, AScreenshotReadsTheClearedColourAndFailsWithoutACompleteFramebuffer)
{
    Device().Clear(kGfxClearColor, ColorRGBAf{0.2f, 0.4f, 0.6f, 1.0f}, 1.0f, 0);
    uint8_t pixels[4 * 4 * 4] = {};
    ASSERT_TRUE(Device().CaptureScreenshot(10, 10, 4, 4, pixels));
    for (int i = 0; i < 16; ++i)
    {
        // 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153; the tolerance of 1 allows for rounding.
        // Alpha is not compared.
        EXPECT_NEAR(pixels[i * 4 + 0], 51, 1);
        EXPECT_NEAR(pixels[i * 4 + 1], 102, 1);
        EXPECT_NEAR(pixels[i * 4 + 2], 153, 1);
    }
    // The driver's own table: the device must see the error itself.
    const GLFunctions* previous = SetCurrentGLFunctions(&GetDriverGLFunctions());
    GLuint framebuffer = 0;
    GL().glGenFramebuffers(1, &framebuffer);
    // A framebuffer without attachments is incomplete, so GL refuses to read from it and the
    // screenshot has to report failure.
    GL().glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    EXPECT_FALSE(Device().CaptureScreenshot(0, 0, 4, 4, pixels));
    GL().glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GL().glDeleteFramebuffers(1, &framebuffer);
    SetCurrentGLFunctions(previous);
}
} // namespace
