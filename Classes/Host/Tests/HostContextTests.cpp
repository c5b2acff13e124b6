// The headless host's EGL contexts on Mesa's surfaceless platform, and the least OpenGL ES
// device drawing on one: each frame clears the bound framebuffer to opaque black at its first
// use, and its present reports the frame to the shell.

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "Classes/Host/HeadlessHost.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/GfxDevice/GLES/FramePresented.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles30/GfxDeviceGLES30.h"

namespace
{
// A framebuffer with an RGBA8 renderbuffer of the size as its colour, bound; `colour` takes the
// renderbuffer.
GLuint BoundColourFramebuffer(GLsizei width, GLsizei height, GLuint& colour)
{
    GLuint framebuffer = 0;
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, width, height);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    return framebuffer;
}

int g_Presented = 0;
int32_t g_PresentedFrames = 0;
int32_t g_PresentedDrawCalls = 0;
int32_t g_PresentedTriangles = 0;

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
                                g_PresentedDrawCalls = stats.counters.drawCalls;
                                g_PresentedTriangles = stats.counters.triangles;
                            }});
    for (const auto& [device, renderer] :
         {std::pair{DevicePtr(CreateGfxDeviceGLES30()), kGfxRendererOpenGLES30},
          std::pair{DevicePtr(CreateGfxDeviceGLES20()), kGfxRendererOpenGLES20}})
    {
        g_Presented = 0;
        EXPECT_EQ(device->GetRenderer(), renderer);
        EXPECT_TRUE(device->PresentsOutsidePlayerLoop());
        // The shell draws into framebuffers of its own.
        GLuint renderbuffer = 0;
        const GLuint framebuffer = BoundColourFramebuffer(64, 32, renderbuffer);
        glViewport(0, 0, 64, 32);
        glClearColor(1.0f, 0.0f, 1.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        device->BeginFrame();
        // The shell's first rendering of the frame: the 2.0 device binds and clears its
        // back buffer then, the 3.0 device has cleared it at the frame's start.
        device->BeforeExternalRendering();
        device->EndFrame();
        std::vector<uint8_t> pixels(64 * 32 * 4);
        ASSERT_TRUE(device->CaptureScreenshot(0, 0, 64, 32, pixels.data()));
        constexpr uint8_t kOpaqueBlack[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < pixels.size(); i += 4)
            ASSERT_EQ(0, std::memcmp(&pixels[i], kOpaqueBlack, 4)) << i;
        device->PresentFrame();
        // The frame record carries the device's counters of the frame.
        device->GetFrameStats().frame.drawCalls = 7;
        device->GetFrameStats().frame.triangles = 12;
        device->PresentFrame();
        EXPECT_EQ(g_Presented, 2);
        EXPECT_EQ(g_PresentedFrames, 2);
        EXPECT_EQ(g_PresentedDrawCalls, 7);
        EXPECT_EQ(g_PresentedTriangles, 12);
        device->ResetFrameStats();
        device->PresentFrame();
        EXPECT_EQ(g_PresentedFrames, 1);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &renderbuffer);
    }
}

// The process's resident size in MiB.
double ResidentMiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

GLuint CompiledShader(GLenum kind, const char* text)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    EXPECT_EQ(compiled, GL_TRUE);
    return shader;
}

// Frames that each hand the driver new vertex data: the driver keeps each frame's copy until
// it has drawn the frame, so frames that nothing waits for pile up in its queue.
TEST(HostContext, HeadlessPresentsKeepTwoFramesInFlightSoTheResidentSizeStaysFlat)
{
    HeadlessHost host(512, 512);
    ASSERT_EQ(host.CreateMainContext(3), 3);
    GLuint colour = 0;
    const GLuint framebuffer = BoundColourFramebuffer(512, 512, colour);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    const GLuint program = glCreateProgram();
    glAttachShader(program, CompiledShader(GL_VERTEX_SHADER, "attribute vec2 p; void main() { gl_Position = "
                                                             "vec4(p, 0.0, 1.0); }"));
    glAttachShader(program, CompiledShader(GL_FRAGMENT_SHADER, "precision mediump float; void main() { "
                                                               "gl_FragColor = vec4(1.0, 0.5, 0.0, 1.0); }"));
    glBindAttribLocation(program, 0, "p");
    glLinkProgram(program);
    glUseProgram(program);
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glEnableVertexAttribArray(0);
    // 64,000 full-screen triangles: about 1.5 MiB a frame.
    std::vector<float> vertices;
    for (int i = 0; i < 64000; ++i)
        vertices.insert(vertices.end(), {-1.0f, -1.0f, 3.0f, -1.0f, -1.0f, 3.0f});
    const auto frame = [&]
    {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                     vertices.data(), GL_STREAM_DRAW);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / 2));
        host.GetContext().PresentFramebuffer(framebuffer, 512, 512, 512, 512);
    };
    for (int i = 0; i < 100; ++i)
        frame();
    const double after100 = ResidentMiB();
    for (int i = 0; i < 500; ++i)
        frame();
    const double after600 = ResidentMiB();
    glFinish();
    EXPECT_LT(after600 - after100, 48.0) << after100 << " MiB after 100 frames, " << after600 << " after 600";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
} // namespace
