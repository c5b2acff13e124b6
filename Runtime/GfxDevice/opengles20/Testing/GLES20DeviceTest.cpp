#include "Runtime/GfxDevice/opengles20/Testing/GLES20DeviceTest.h"

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/GLES/GLProcAddress.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"

void GLES20DeviceTest::SetUp()
{
    GLESContextTest::SetUp();
    if (IsSkipped())
        return;
    InstallGlslProgramHooks();
    // The context is shared by the tests: GL state of an earlier one must not leak in.
    const GLFunctions& gl = GL();
    for (GLenum capability :
         {GL_SCISSOR_TEST, GL_BLEND, GL_STENCIL_TEST, GL_CULL_FACE, GL_DEPTH_TEST, GL_POLYGON_OFFSET_FILL})
        gl.glDisable(capability);
    gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.glStencilMask(0xFF);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    LogCapture quiet;
    m_Device = VEXEL_NEW(GfxDeviceGLES20, kMemGfxDevice);
    SetGfxDevice(m_Device);
}

void GLES20DeviceTest::TearDown()
{
    if (m_Device != nullptr)
    {
        SetGfxDevice(nullptr);
        VEXEL_DELETE(m_Device, kMemGfxDevice);
        m_Device = nullptr;
    }
    GLESContextTest::TearDown();
}

int GLES20DeviceTest::TotalCalls()
{
    int total = 0;
    for (int index = 0; index < kGLFunctionCount; ++index)
        total += Calls().Count(static_cast<GLFunctionIndex>(index));
    return total;
}

std::array<uint8_t, 4> GLES20DeviceTest::Pixel(int x, int y)
{
    std::array<uint8_t, 4> rgba{};
    GL().glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

void GLES20DeviceTest::SetPixelSpace()
{
    GLESContextTest::SetPixelSpace(Device());
}

void GLES20DeviceTest::SetFlatDrawing()
{
    GLESContextTest::SetFlatDrawing(Device());
}

namespace
{
// The driver's entries while a capture replaces them.
decltype(GLFunctions::glDrawArrays) g_DrawArrays = nullptr;
decltype(GLFunctions::glDrawElements) g_DrawElements = nullptr;
} // namespace

ScopedDrawCapture::ScopedDrawCapture()
{
    Captured() = CapturedDraw{};
    GLFunctions& driver = GetDriverGLFunctions();
    g_DrawArrays = driver.glDrawArrays;
    g_DrawElements = driver.glDrawElements;
    driver.glDrawArrays = [](GLenum mode, GLint first, GLsizei count)
    {
        Captured().mode = mode;
        Captured().count = count;
        ++Captured().draws;
        g_DrawArrays(mode, first, count);
    };
    driver.glDrawElements = [](GLenum mode, GLsizei count, GLenum type, const void* indices)
    {
        Captured().mode = mode;
        Captured().count = count;
        ++Captured().draws;
        g_DrawElements(mode, count, type, indices);
    };
}

ScopedDrawCapture::~ScopedDrawCapture()
{
    GLFunctions& driver = GetDriverGLFunctions();
    driver.glDrawArrays = g_DrawArrays;
    driver.glDrawElements = g_DrawElements;
}

CapturedDraw& ScopedDrawCapture::Captured()
{
    static CapturedDraw captured;
    return captured;
}

VertexChannelMap PositionColorChannels()
{
    VertexChannelMap channels;
    channels.Bind(kShaderChannelVertex, 1);
    channels.Bind(kShaderChannelColor, 2);
    return channels;
}
