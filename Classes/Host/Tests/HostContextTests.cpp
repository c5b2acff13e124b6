// The headless host's EGL contexts on Mesa's surfaceless platform, and the least OpenGL ES
// device drawing on one: each frame clears the bound framebuffer, and its present reports the
// frame to the shell.

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Classes/Host/HeadlessHost.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/GfxDevice/GLES/FramePresented.h"
#include "Runtime/GfxDevice/GLES/ShellClearColor.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles30/GfxDeviceGLES30.h"

namespace
{
int g_Presented = 0;
int32_t g_PresentedFrames = 0;

struct DeviceDeleter
{
    void operator()(GfxDevice* device) const { VEXEL_DELETE(device, kMemGfxDevice); }
};
using DevicePtr = std::unique_ptr<GfxDevice, DeviceDeleter>;

TEST(HostContext, TheHeadlessHostMakesAContextOfTheAskedVersionAndSharedOnesOfTheSame)
{
    for (const int version : {3, 2})
    {
        HeadlessHost host(64, 32);
        EXPECT_FALSE(host.GetContext().IsCreated());
        EXPECT_EQ(host.CreateSharedContext(host.GetContext()), nullptr);
        EXPECT_EQ(host.CreateMainContext(version), version);
        EXPECT_TRUE(host.GetContext().IsCurrent());
        // A second request keeps the context.
        EXPECT_EQ(host.CreateMainContext(3), version);
        EglContext* shared = host.CreateSharedContext(host.GetContext());
        ASSERT_NE(shared, nullptr);
        EXPECT_EQ(shared->GetClientVersion(), version);
        EXPECT_FALSE(shared->IsCurrent());
        shared->MakeCurrent();
        EXPECT_TRUE(shared->IsCurrent());
        EXPECT_FALSE(host.GetContext().IsCurrent());
    }
}

TEST(HostContext, TheLeastDeviceClearsEachFrameAndReportsItsPresent)
{
    HeadlessHost host(64, 32);
    ASSERT_EQ(host.CreateMainContext(3), 3);
    ScopedHookOverride<FramePresentedHooks> presented(
        FramePresentedHooks{.framePresented = [](const GfxFrameStats& stats)
                            {
                                ++g_Presented;
                                g_PresentedFrames = stats.frames;
                            }});
    for (const auto& [device, renderer] :
         {std::pair{DevicePtr(CreateGfxDeviceGLES30()), kGfxRendererOpenGLES30},
          std::pair{DevicePtr(CreateGfxDeviceGLES20()), kGfxRendererOpenGLES20}})
    {
        g_Presented = 0;
        EXPECT_EQ(device->GetRenderer(), renderer);
        EXPECT_TRUE(device->PresentsOutsidePlayerLoop());
        // The shell draws into framebuffers of its own.
        GLuint framebuffer = 0;
        GLuint renderbuffer = 0;
        glGenRenderbuffers(1, &renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, 64, 32);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
        glViewport(0, 0, 64, 32);
        device->BeginFrame();
        device->EndFrame();
        std::vector<uint8_t> pixels(64 * 32 * 4);
        ASSERT_TRUE(device->CaptureScreenshot(0, 0, 64, 32, pixels.data()));
        for (size_t i = 0; i < pixels.size(); i += 4)
            ASSERT_EQ(0, std::memcmp(&pixels[i], kGfxDeviceGLESClearColor, 4)) << i;
        device->PresentFrame();
        device->PresentFrame();
        EXPECT_EQ(g_Presented, 2);
        EXPECT_EQ(g_PresentedFrames, 2);
        device->ResetFrameStats();
        device->PresentFrame();
        EXPECT_EQ(g_PresentedFrames, 1);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &renderbuffer);
    }
}
} // namespace
