#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/GfxDevice/GLES/FramePresented.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/GraphicsCapsGLES.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

namespace
{
// The null device's state keeping, with a context behind it: the frame is cleared, read and
// handed to the shell.
class GfxDeviceGLES final : public NullGfxDevice
{
public:
    explicit GfxDeviceGLES(GfxDeviceRenderer renderer) : m_Renderer(renderer) {}

    GfxDeviceRenderer GetRenderer() const override { return m_Renderer; }

    void BeginFrame() override
    {
        NullGfxDevice::BeginFrame();
        constexpr float kScale = 1.0f / 255.0f;
        GL().glClearColor(kGfxDeviceGLESClearColor[0] * kScale, kGfxDeviceGLESClearColor[1] * kScale,
                          kGfxDeviceGLESClearColor[2] * kScale, kGfxDeviceGLESClearColor[3] * kScale);
        GL().glClear(GL_COLOR_BUFFER_BIT);
    }

    void PresentToScreen() override
    {
        ++m_Stats.frames;
        ReportFramePresented(m_Stats);
    }
    void ResetFrameStats() override { m_Stats = GfxFrameStats{}; }
    void FinishRendering() override { GL().glFinish(); }

    bool CaptureScreenshot(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* rgba) override
    {
        if (width <= 0 || height <= 0)
            return false;
        GL().glPixelStorei(GL_PACK_ALIGNMENT, 1);
        GL().glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return GL().glGetError() == GL_NO_ERROR;
    }

private:
    const GfxDeviceRenderer m_Renderer;
    GfxFrameStats m_Stats;
};
} // namespace

GfxDevice* CreateGfxDeviceGLES30()
{
    InitGraphicsCapsGLES30(GetGraphicsCaps());
    InstallGlslProgramHooks();
    return VEXEL_NEW(GfxDeviceGLES, kMemGfxDevice, kGfxRendererOpenGLES30);
}
