#include "Runtime/GfxDevice/opengles30/Testing/GLESDeviceTest.h"

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles30/DataBufferGLES30.h"

void GLESDeviceTest::MakeDevice(int api)
{
    if (IsSkipped())
        return;
    m_Api = api;
    if (api == 3)
        FillCapsForGLES30();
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
    if (api == 3)
        m_Device = VEXEL_NEW(GfxDeviceGLES30, kMemGfxDevice);
    else
        m_Device = VEXEL_NEW(GfxDeviceGLES20, kMemGfxDevice);
    SetGfxDevice(m_Device);
}

void GLESDeviceTest::DestroyDevice()
{
    if (m_Device == nullptr)
        return;
    SetGfxDevice(nullptr);
    VEXEL_DELETE(m_Device, kMemGfxDevice);
    m_Device = nullptr;
    GetDataBufferPool().Clear();
}

void GLESDeviceTest::TearDown()
{
    DestroyDevice();
    GLESContextTest::TearDown();
}

int GLESDeviceTest::TotalCalls()
{
    int total = 0;
    for (int index = 0; index < kGLFunctionCount; ++index)
        total += Calls().Count(static_cast<GLFunctionIndex>(index));
    return total;
}

std::vector<uint8_t> GLESDeviceTest::Pixels()
{
    constexpr int kSurfaceSize = 64;
    std::vector<uint8_t> pixels(size_t(kSurfaceSize) * kSurfaceSize * 4);
    GL().glReadPixels(0, 0, kSurfaceSize, kSurfaceSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

void GLESDeviceTest::SetPixelSpace()
{
    GLESContextTest::SetPixelSpace(Device());
}

void GLESDeviceTest::SetFlatDrawing()
{
    GLESContextTest::SetFlatDrawing(Device());
}

void GLES30DeviceTest::SetUp()
{
    GLESContextTest::SetUp();
    MakeDevice(3);
}

void BothGLESDevicesTest::SetUp()
{
    GLESContextTest::SetUp();
    MakeDevice(GetParam());
}

std::string GLESApiName(const ::testing::TestParamInfo<int>& info)
{
    return info.param == 3 ? "ES3" : "ES2";
}
