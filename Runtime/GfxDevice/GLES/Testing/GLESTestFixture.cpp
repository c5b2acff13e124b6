/*
 * Gives the tests of a suite one shared GL context and a temporary home folder, and brackets each
 * test with a save and restore of the process-wide capabilities, function table and device state.
 * SetUp saves, fills the capabilities and installs the call check last; TearDown starts by
 * removing that check. The static helpers prepare simple drawing on a device and read pixels back.
 */
#include "Runtime/GfxDevice/GLES/Testing/GLESTestFixture.h"

#include <string>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/PlatformServices/LinuxPlatformServices.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/GLES/GLProcAddress.h"
#include "Runtime/GfxDevice/GLES/GraphicsCapsGLES.h"
#include "Runtime/GfxDevice/GLES/ShaderBinaryCache.h"
#include "Runtime/GfxDevice/GfxDevice.h"

void GLESContextTest::SetUpTestSuite()
{
    SetUpTestSuiteOfSize(kTestSurfaceSize);
}

void GLESContextTest::SetUpTestSuiteOfSize(int size)
{
    s_SurfaceSize = size;
    s_Home = std::make_unique<TemporaryFolder>("vexel-gles-test");
    SetPlatformHomeFolder(s_Home->Path());
    s_Context = std::make_unique<GLTestContext>();
    std::string error;
    s_HasContext = s_Context->Create(2, size, size, error);
    if (!s_HasContext)
        GTEST_LOG_(WARNING) << "no OpenGL ES context: " << error;
}

void GLESContextTest::TearDownTestSuite()
{
    s_Context.reset();
    SetPlatformHomeFolder("");
    s_Home.reset();
}

void GLESContextTest::SetUp()
{
    // The skip leaves out the test body, but googletest still runs TearDown, which therefore
    // repeats this test before it restores anything.
    if (!s_HasContext)
        GTEST_SKIP() << "no OpenGL ES context";
    m_SavedCaps = GetGraphicsCaps();
    m_SavedFunctions = GetCurrentGLFunctions();
    {
        // The fill's console report, once per test, is no news.
        LogCapture quiet;
        InitGraphicsCapsGLES20(GetGraphicsCaps());
    }
    m_SavedState = GetCurrentDeviceStateGLES();
    SetCurrentDeviceStateGLES(&m_State);
    m_Calls.emplace();
}

void GLESContextTest::FillCapsForGLES30()
{
    // Only one check may be active, and the fill has to run outside it; errors declared before
    // this call are forgotten with the old check.
    m_Calls.reset();
    {
        LogCapture quiet;
        InitGraphicsCapsGLES30(GetGraphicsCaps());
    }
    m_Calls.emplace();
}

void GLESContextTest::TearDown()
{
    if (!s_HasContext)
        return;
    // The check goes first: its destructor puts back the table it replaced, which would otherwise
    // overwrite the one restored below.
    m_Calls.reset();
    SetCurrentDeviceStateGLES(m_SavedState);
    SetCurrentGLFunctions(m_SavedFunctions);
    GetGraphicsCaps() = m_SavedCaps;
    ClearShaderBinaryCache();
}

void GLESContextTest::SetPixelSpace(GfxDevice& device, int width, int height)
{
    device.SetViewport(0, 0, width, height);
    Matrix4x4f projection;
    // With width 64, x = 16 becomes 2 * 16 / 64 - 1 = -0.5, which the viewport maps back to pixel
    // 16.
    projection.SetOrtho(0.0f, float(width), 0.0f, float(height), 0.1f, 100.0f);
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(Matrix4x4f::identity);
}

void GLESContextTest::SetFlatDrawing(GfxDevice& device, int width, int height)
{
    SetPixelSpace(device, width, height);
    GfxDepthStateDesc noDepth;
    noDepth.depthWrite = false;
    device.SetDepthState(device.CreateDepthState(noDepth));
    GfxRasterStateDesc noCull;
    noCull.cullMode = 0;
    device.SetRasterState(device.CreateRasterState(noCull));
}

std::array<uint8_t, 4> GLESContextTest::Pixel(int x, int y)
{
    std::array<uint8_t, 4> rgba{};
    GL().glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

void GLESContextTest::SetOpaqueBlending(GfxDevice& device)
{
    GfxBlendStateDesc opaque;
    opaque.srcBlend = opaque.srcBlendAlpha = 1;
    opaque.dstBlend = opaque.dstBlendAlpha = 0;
    device.SetBlendState(device.CreateBlendState(opaque), 0.0f);
}
