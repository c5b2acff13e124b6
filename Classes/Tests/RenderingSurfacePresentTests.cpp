// The presents of the rendering surfaces that draw, on the headless host's context with the
// least device: the target copy and the multisample resolve read back from the system buffer,
// the framebuffers the discards reach, and the screenshot taken only from a surface that
// allows it.

#include <dlfcn.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "Classes/Tests/RenderingSurfaceFixture.h"
#include "Runtime/Core/PlatformServices/LinuxPlatformServices.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Player/Engine/Screenshot.h"

// The invalidations of the present, each with the framebuffer bound to its target at the
// time: the shell is linked into this executable, so this definition stands in for the
// driver's, and forwards to it. (The driver here keeps the contents anyway, so a read-back
// cannot tell which framebuffer lost them.)
struct Invalidation
{
    GLenum target;
    GLint framebuffer;
    std::vector<GLenum> attachments;
    bool operator==(const Invalidation&) const = default;
};
std::vector<Invalidation> g_Invalidations;

extern "C" void glInvalidateFramebuffer(GLenum target, GLsizei count, const GLenum* attachments)
{
    GLint bound = 0;
    glGetIntegerv(target == GL_READ_FRAMEBUFFER ? GL_READ_FRAMEBUFFER_BINDING : GL_DRAW_FRAMEBUFFER_BINDING,
                  &bound);
    g_Invalidations.push_back({target, bound, {attachments, attachments + count}});
    static const auto driver =
        reinterpret_cast<PFNGLINVALIDATEFRAMEBUFFERPROC>(dlsym(RTLD_NEXT, "glInvalidateFramebuffer"));
    driver(target, count, attachments);
}

namespace
{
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

TEST_F(SurfaceTest, TheDeviceClearsTheShellsTargetAsItsBackBufferWhateverFramebufferIsBound)
{
    Start(2);
    Recreate({0, 320, 568, true, false});
    ASSERT_NE(m_Surface.targetFB, 0u);
    const Pixel black{0, 0, 0, 255};
    const Pixel green{0, 255, 0, 255};
    Clear(m_Surface.systemFB, black);
    Clear(m_Surface.targetFB, black);
    SetRenderingSurfaceAsBackBuffer(m_Surface);
    // The device binds its back buffer itself, not whatever the shell left bound.
    glBindFramebuffer(GL_FRAMEBUFFER, m_Surface.systemFB);
    m_Device->Clear(kGfxClearColor, ColorRGBAf{0, 1, 0, 1}, 1.0f, 0);
    EXPECT_EQ(Read(m_Surface.targetFB, 10, 10), green);
    EXPECT_EQ(Read(m_Surface.systemFB, 10, 10), black);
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
        g_Invalidations.clear();
        PreparePresentRenderingSurface(m_Surface, &m_Host.GetContext());
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{639, 1135}})
            EXPECT_EQ(Read(m_Surface.systemFB, x, y), green) << x << "," << y;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

        // The multisample buffer's depth before the resolve, then all of it: bound for reading
        // each time, whatever the copy left bound; the target's colour too; the system
        // buffer's depth only.
        const auto msaa = static_cast<GLint>(m_Surface.msaaFB);
        const auto target = static_cast<GLint>(m_Surface.targetFB);
        const auto system = static_cast<GLint>(m_Surface.systemFB);
        std::vector<Invalidation> expected{
            {GL_READ_FRAMEBUFFER, msaa, {GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT}},
            {GL_READ_FRAMEBUFFER, msaa, {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT}}};
        if (target != 0)
            expected.push_back(
                {GL_FRAMEBUFFER, target, {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT}});
        expected.push_back({GL_FRAMEBUFFER, system, {GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT}});
        EXPECT_EQ(g_Invalidations, expected);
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

} // namespace
