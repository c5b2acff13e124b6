#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"

#include <GLES2/gl2.h>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/GfxDevice/GLES/FramePresented.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"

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
        glClearColor(kGfxDeviceGLESClearColor[0] * kScale, kGfxDeviceGLESClearColor[1] * kScale,
                     kGfxDeviceGLESClearColor[2] * kScale, kGfxDeviceGLESClearColor[3] * kScale);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    void PresentToScreen() override
    {
        ++m_Stats.frames;
        ReportFramePresented(m_Stats);
    }
    void ResetFrameStats() override { m_Stats = GfxFrameStats{}; }
    void FinishRendering() override { glFinish(); }

    bool CaptureScreenshot(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* rgba) override
    {
        if (width <= 0 || height <= 0)
            return false;
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return glGetError() == GL_NO_ERROR;
    }

private:
    const GfxDeviceRenderer m_Renderer;
    GfxFrameStats m_Stats;
};
} // namespace

GfxDevice* CreateGfxDeviceGLES20()
{
    return VEXEL_NEW(GfxDeviceGLES, kMemGfxDevice, kGfxRendererOpenGLES20);
}

GfxDevice* CreateGfxDeviceGLES30()
{
    return VEXEL_NEW(GfxDeviceGLES, kMemGfxDevice, kGfxRendererOpenGLES30);
}
