// The rendering surfaces on the headless host's context (Mesa, surfaceless), with the least
// OpenGL ES device as the engine's: the rebuild rule step by step (GL names and framebuffer
// completeness after each), the target copy and the multisample resolve read back from the
// system buffer, the feature flags and depth formats, the contexts, the GL error print, the
// present's assertion and its screenshot gate.

#include <GLES2/gl2.h>
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Host/HeadlessHost.h"
#include "Classes/Vexel/EaglContext.h"
#include "Classes/Vexel/GLESHelper.h"
#include "Classes/Vexel/RenderingSurface.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/PlatformServices/LinuxPlatformServices.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Player/Engine/Screenshot.h"

namespace
{
using Pixel = std::array<uint8_t, 4>;

// A headless host with a context of the API, the least device for it as the engine's, the
// features of the context and a zeroed surface on a drawable.
class SurfaceTest : public ::testing::Test
{
protected:
    void Start(int api)
    {
        ASSERT_EQ(m_Host.CreateMainContext(api), api);
        m_Device = api == 3 ? CreateGfxDeviceGLES30() : CreateGfxDeviceGLES20();
        SetGfxDevice(m_Device);
        SetSurfaceGLFeatures(DetectSurfaceGLFeatures(api));
        m_Surface.layer = &m_Drawable;
        m_Surface.context = &m_Host.GetContext();
    }
    void TearDown() override
    {
        DestroyAllRenderingSurfaceGroups(m_Surface);
        SetSurfaceGLFeatures({});
        SetGfxDevice(nullptr);
        if (m_Device != nullptr)
            VEXEL_DELETE(m_Device, kMemGfxDevice);
    }

    RebuiltSurfaceGroups Recreate(const RenderingSurfaceRequest& request)
    {
        return RecreateRenderingSurface(m_Surface, request, 640, 1136);
    }

    static bool IsComplete(GLuint framebuffer)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    static GLuint Attached(GLuint framebuffer, GLenum attachment)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        GLint name = 0;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
        return static_cast<GLuint>(name);
    }
    static void Clear(GLuint framebuffer, const Pixel& colour)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glClearColor(colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f, colour[3] / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    static Pixel Read(GLuint framebuffer, int32_t x, int32_t y)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        Pixel pixel{};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        return pixel;
    }

    HeadlessHost m_Host{640, 1136};
    GfxDevice* m_Device = nullptr;
    Drawable m_Drawable;
    VexelRenderingSurface m_Surface;
};

constexpr RenderingSurfaceRequest kScreenRequest{
    .msaaSamples = 0, .width = -1, .height = -1, .use32bitColor = true, .use24bitDepth = false};

TEST_F(SurfaceTest, EachChangeRebuildsItsGroupsAndTheDepthBufferStaysAttached)
{
    Start(2);
    struct Step
    {
        const char* name;
        RenderingSurfaceRequest request;
        bool system, target, depth;
        bool hasTarget;
    };
    const Step steps[] = {
        {"the screen at 32 bits", kScreenRequest, true, true, true, false},
        {"the depth flag only", {0, -1, -1, true, true}, false, false, true, false},
        {"the colour flag only", {0, -1, -1, false, true}, true, true, true, false},
        {"4 samples without multisampling", {4, -1, -1, false, true}, false, false, false, false},
        {"half the size", {0, 320, 568, false, true}, false, true, true, true},
        // A colour change with a target: the target framebuffer is new and needs its depth.
        {"the colour flag with a target", {0, 320, 568, true, true}, true, true, true, true},
        {"the same again", {0, 320, 568, true, true}, false, false, false, true},
    };
    GLuint systemColor = 0;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        const RebuiltSurfaceGroups rebuilt = Recreate(step.request);
        EXPECT_EQ(rebuilt.system, step.system);
        EXPECT_EQ(rebuilt.target, step.target);
        EXPECT_EQ(rebuilt.depth, step.depth);
        if (!step.system)
        {
            EXPECT_EQ(m_Surface.systemColorRB, systemColor);
        }
        systemColor = m_Surface.systemColorRB;
        EXPECT_EQ(m_Surface.msaaSamples, 0);
        EXPECT_EQ(m_Surface.msaaFB, 0u);
        EXPECT_NE(m_Surface.systemFB, 0u);
        EXPECT_NE(m_Surface.systemColorRB, 0u);
        EXPECT_NE(m_Surface.depthRB, 0u);
        EXPECT_EQ(m_Surface.colorFormat, step.request.use32bitColor ? 0x8058u : 0x8D62u);
        EXPECT_EQ(m_Surface.systemW, 640u);
        EXPECT_EQ(m_Surface.systemH, 1136u);
        EXPECT_TRUE(m_Drawable.opaque);
        EXPECT_NE(m_Surface.vexelColorBuffer, nullptr);
        EXPECT_NE(m_Surface.vexelDepthBuffer, nullptr);
        EXPECT_TRUE(IsComplete(m_Surface.systemFB));
        EXPECT_EQ(Attached(m_Surface.systemFB, GL_COLOR_ATTACHMENT0), m_Surface.systemColorRB);
        if (step.hasTarget)
        {
            EXPECT_EQ(m_Surface.targetW, 320u);
            EXPECT_NE(m_Surface.targetFB, 0u);
            EXPECT_NE(m_Surface.targetColorRT, 0u);
            EXPECT_TRUE(IsComplete(m_Surface.targetFB));
            EXPECT_EQ(Attached(m_Surface.targetFB, GL_DEPTH_ATTACHMENT), m_Surface.depthRB);
            EXPECT_NE(m_Surface.systemColorBuffer, nullptr);
            EXPECT_NE(m_Surface.systemDepthBuffer, nullptr);
        }
        else
        {
            EXPECT_EQ(m_Surface.targetW, 640u);
            EXPECT_EQ(m_Surface.targetFB, 0u);
            EXPECT_EQ(m_Surface.targetColorRT, 0u);
            EXPECT_EQ(Attached(m_Surface.systemFB, GL_DEPTH_ATTACHMENT), m_Surface.depthRB);
            EXPECT_EQ(m_Surface.systemColorBuffer, nullptr);
            EXPECT_EQ(m_Surface.systemDepthBuffer, nullptr);
        }
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(SurfaceTest, TheFeatureFlagsFollowTheApiAndTheExtensionsAndChooseTheDepthFormat)
{
    Start(2);
    // Mesa lists the discard and packed depth-stencil extensions, not the vendor multisample one.
    const SurfaceGLFeatures api2 = DetectSurfaceGLFeatures(2);
    EXPECT_TRUE(api2.discardSupported);
    EXPECT_FALSE(api2.msaaSupported);
    EXPECT_TRUE(api2.packedDepthStencilSupported);
    const SurfaceGLFeatures api3 = DetectSurfaceGLFeatures(3);
    EXPECT_TRUE(api3.discardSupported && api3.msaaSupported && api3.packedDepthStencilSupported);

    struct Case
    {
        bool use24bitDepth;
        bool packed;
        uint32_t format;
    };
    for (const Case& c : {Case{false, true, 0x81A5}, Case{true, false, 0x81A6}, Case{true, true, 0x88F0}})
    {
        SetSurfaceGLFeatures({.discardSupported = true, .packedDepthStencilSupported = c.packed});
        DestroyAllRenderingSurfaceGroups(m_Surface);
        m_Surface = {.layer = &m_Drawable, .context = &m_Host.GetContext()};
        Recreate({0, -1, -1, true, c.use24bitDepth});
        EXPECT_EQ(m_Surface.depthFormat, c.format);
        EXPECT_TRUE(IsComplete(m_Surface.systemFB));
        EXPECT_EQ(Attached(m_Surface.systemFB, GL_STENCIL_ATTACHMENT),
                  c.format == 0x88F0 ? m_Surface.depthRB : 0u);
    }
}

TEST_F(SurfaceTest, ASmallerTargetIsCopiedOntoTheSystemBufferAtPresent)
{
    Start(2);
    Recreate({0, 320, 568, true, false});
    ASSERT_NE(m_Surface.targetFB, 0u);
    const Pixel red{255, 0, 0, 255};
    Clear(m_Surface.systemFB, {0, 0, 0, 255});
    Clear(m_Surface.targetFB, red);
    PreparePresentRenderingSurface(m_Surface, &m_Host.GetContext());
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{639, 1135}, std::pair{320, 568}})
        EXPECT_EQ(Read(m_Surface.systemFB, x, y), red) << x << "," << y;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SurfaceTest, FourSamplesOnApi3AreResolvedIntoTheSystemBufferAtPresent)
{
    Start(3);
    // Without a target the resolve goes to the system buffer; with one, to the target, which
    // is then copied (and the discards after the copy must not reach the system buffer).
    for (const int32_t width : {-1, 320})
    {
        SCOPED_TRACE(width);
        Recreate({4, width, width > 0 ? 568 : -1, true, true});
        ASSERT_EQ(m_Surface.msaaSamples, 4);
        ASSERT_NE(m_Surface.msaaFB, 0u);
        EXPECT_EQ(m_Surface.targetFB != 0, width > 0);
        EXPECT_TRUE(IsComplete(m_Surface.msaaFB));
        EXPECT_EQ(Attached(m_Surface.msaaFB, GL_DEPTH_ATTACHMENT), m_Surface.depthRB);
        EXPECT_NE(m_Surface.systemColorBuffer, nullptr);
        const Pixel green{0, 255, 0, 255};
        Clear(m_Surface.systemFB, {0, 0, 0, 255});
        Clear(m_Surface.msaaFB, green);
        PreparePresentRenderingSurface(m_Surface, &m_Host.GetContext());
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{639, 1135}})
            EXPECT_EQ(Read(m_Surface.systemFB, x, y), green) << x << "," << y;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(SurfaceTest, ARequestedScreenshotIsTakenOnlyFromASurfaceThatAllowsIt)
{
    Start(2);
    TemporaryFolder home;
    SetPlatformHomeFolder(home.Path());
    InitializeRenderManager();
    GetRenderManager()->SetWindowRect({0.0f, 0.0f, 320.0f, 568.0f});
    Recreate({0, 320, 568, true, false});
    Clear(m_Surface.targetFB, {255, 0, 0, 255});
    RequestScreenshot("shot.png", 0);
    PreparePresentRenderingSurface(m_Surface, &m_Host.GetContext());
    EXPECT_TRUE(IsScreenshotPending());
    m_Surface.allowScreenshot = true;
    PreparePresentRenderingSurface(m_Surface, &m_Host.GetContext());
    EXPECT_FALSE(IsScreenshotPending());
    WaitForScreenshotThread();
    EXPECT_TRUE(std::filesystem::exists(home.Path() + "/Documents/shot.png"));
    CleanupRenderManager();
    SetPlatformHomeFolder("");
}

TEST_F(SurfaceTest, WithoutAContextOnlyTheFieldsChange)
{
    m_Surface.layer = &m_Drawable;
    const RebuiltSurfaceGroups rebuilt = Recreate({4, 320, 568, true, true});
    EXPECT_FALSE(rebuilt.system || rebuilt.target || rebuilt.depth);
    EXPECT_EQ(m_Surface.targetW, 320u);
    EXPECT_EQ(m_Surface.systemH, 1136u);
    EXPECT_EQ(m_Surface.msaaSamples, 0);
    EXPECT_EQ(m_Surface.systemFB, 0u);
}

TEST(EaglContext, Api3IsAskedForOnlyOnIOS7WhenAllowedAndASharedContextHasItsShareesApi)
{
    EXPECT_EQ(FirstEaglContextApi(true, true), 3);
    EXPECT_EQ(FirstEaglContextApi(true, false), 2);
    EXPECT_EQ(FirstEaglContextApi(false, true), 2);
    EXPECT_EQ(FirstEaglContextApi(false, false), 2);

    HeadlessHost host(64, 64);
    // Without player settings API 3 is not allowed.
    EglContext* main = CreateEaglContext(host, nullptr);
    ASSERT_EQ(main, &host.GetContext());
    EXPECT_EQ(main->GetClientVersion(), 2);
    EglContext* shared = CreateEaglContext(host, main);
    ASSERT_NE(shared, nullptr);
    EXPECT_NE(shared, main);
    EXPECT_EQ(shared->GetClientVersion(), 2);

    // The guard makes its context current only for its scope.
    EXPECT_TRUE(main->IsCurrent());
    {
        EaglContextGuard guard(shared);
        EXPECT_TRUE(shared->IsCurrent());
    }
    EXPECT_TRUE(main->IsCurrent());
}

TEST(GLESHelper, AGLErrorIsPrintedWithTheFileAndLineOfTheCall)
{
    HeadlessHost host(16, 16);
    ASSERT_EQ(host.CreateMainContext(2), 2);
    LogCapture capture;
    GLESCHK(glEnable(0xFFFF));
    const int line = __LINE__ - 1;
    GLESCHK(glDisable(GL_BLEND));
    EXPECT_EQ(capture.Console(),
              "OpenGLES error 0x0500 in " + std::string(__FILE__) + ":" + std::to_string(line) + "\n");
}

TEST(RenderingSurfaceDeathTest, APresentWithATargetButNoSystemPairStops)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    VexelRenderingSurface surface;
    surface.targetColorRT = 1;
    surface.targetFB = 1;
    EXPECT_DEATH(PreparePresentRenderingSurface(surface, nullptr),
                 "surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0");
}
} // namespace
