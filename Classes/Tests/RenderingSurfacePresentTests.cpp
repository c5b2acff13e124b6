// The presents of the rendering surfaces that draw, on the headless host's context with the
// least device: the target copy and the multisample resolve read back from the system buffer,
// and the screenshot taken only from a surface that allows it.

#include <filesystem>
#include <utility>

#include "Classes/Tests/RenderingSurfaceFixture.h"
#include "Runtime/Core/PlatformServices/LinuxPlatformServices.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Player/Engine/Screenshot.h"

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

} // namespace
