#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Platform/Device/ScreenManagerIPhone.h"
#include "Runtime/Platform/ScreenSleep.h"

namespace
{
// The screen state is process-wide: each test starts from no request, no rotation and a
// portrait 320 x 480 drawable.
class ScreenManagerIPhoneTest : public testing::Test
{
protected:
    void SetUp() override
    {
        screen.RequestResolution(0, 0, true, -1);
        screen.RequestOrientation(1);
        UpdateSurfaceSize(320, 480, 1);
    }

    ScreenManagerIPhone screen;
};

bool operator==(const ScreenSize& a, const ScreenSize& b)
{
    return a.width == b.width && a.height == b.height;
}
} // namespace

TEST_F(ScreenManagerIPhoneTest, ARequestedSizeIsKeptTheRightWayRoundForTheRequestedOrientation)
{
    screen.RequestResolution(480, 320, true, -1);
    EXPECT_TRUE((GetRequestedRenderSize() == ScreenSize{320, 480}));
    EXPECT_EQ(screen.GetPendingRequest().width, 480);
    screen.RequestOrientation(3);
    EXPECT_EQ(GetRequestedOrientation(), 3);
    EXPECT_EQ(screen.GetRequestedOrientation(), 3);
    EXPECT_TRUE((GetRequestedRenderSize() == ScreenSize{480, 320}));

    // Under automatic rotation the current orientation decides.
    screen.RequestOrientation(5);
    UpdateSurfaceSize(320, 480, 1);
    screen.RequestResolution(480, 320, true, -1);
    EXPECT_TRUE((GetRequestedRenderSize() == ScreenSize{320, 480}));
    // The next layout shows the requested size.
    UpdateSurfaceSize(640, 960, 1);
    EXPECT_EQ(screen.GetWidth(), 320);
    EXPECT_EQ(screen.GetHeight(), 480);
    EXPECT_TRUE((GetSystemSurfaceSize() == ScreenSize{640, 960}));
}

TEST_F(ScreenManagerIPhoneTest, TheDrawablesAspectCorrectsTheViewsOrientation)
{
    UpdateSurfaceSize(1136, 640, 1);
    EXPECT_EQ(screen.GetScreenOrientation(), 3);
    const ScreenManager::Resolution resolution = screen.GetCurrentResolution();
    EXPECT_EQ(resolution.width, 1136);
    EXPECT_EQ(resolution.height, 640);
    EXPECT_EQ(resolution.refreshRate, 60);
    EXPECT_TRUE((GetSystemSurfaceSize() == ScreenSize{1136, 640}));

    struct Case
    {
        int32_t width, height, viewOrientation, orientation;
    };
    for (const Case& c :
         {Case{1136, 640, 2, 4}, {640, 1136, 3, 2}, {640, 1136, 4, 1}, {640, 1136, 2, 2}, {1136, 640, 4, 4}})
    {
        UpdateSurfaceSize(c.width, c.height, c.viewOrientation);
        EXPECT_EQ(screen.GetScreenOrientation(), c.orientation) << c.viewOrientation;
    }
}

TEST_F(ScreenManagerIPhoneTest, TheRenderSizeFillsAComponentThatIsNotPositiveFromTheScreen)
{
    screen.RequestResolution(-1, 500, true, -1);
    EXPECT_TRUE((GetRequestedRenderSize() == ScreenSize{320, 500}));
    screen.RequestResolution(200, 0, true, -1);
    EXPECT_TRUE((GetRequestedRenderSize() == ScreenSize{200, 480}));
    // A size that is not a request is never turned round.
    screen.RequestOrientation(3);
    EXPECT_TRUE((GetRequestedRenderSize() == ScreenSize{200, 480}));
}

TEST_F(ScreenManagerIPhoneTest, OnlyANeverSleepTimeoutKeepsTheScreenAwake)
{
    screen.SetScreenTimeout(-1);
    EXPECT_FALSE(GetScreenCanSleep());
    EXPECT_EQ(screen.GetScreenTimeout(), -1);
    for (const int32_t seconds : {0, 30, -2})
    {
        screen.SetScreenTimeout(-1);
        screen.SetScreenTimeout(seconds);
        EXPECT_TRUE(GetScreenCanSleep()) << seconds;
        EXPECT_EQ(screen.GetScreenTimeout(), 15) << seconds;
    }
}

TEST_F(ScreenManagerIPhoneTest, TheEngineCannotRotateTheScreen)
{
    LogCapture log;
    screen.SetScreenOrientation(3);
    EXPECT_EQ(log.Console(), "DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n");
    EXPECT_EQ(screen.GetScreenOrientation(), 1);
    EXPECT_EQ(GetRequestedOrientation(), 1);
    EXPECT_TRUE(screen.SetResolutionImmediate(100, 100, false, 30));
    EXPECT_EQ(screen.GetWidth(), 320);
}

TEST_F(ScreenManagerIPhoneTest, TheRenderedSizeBecomesTheScreenAndTheRenderWindow)
{
    SetRenderedSize(1136, 640);
    EXPECT_EQ(screen.GetWidth(), 1136);
    InitializeRenderManager();
    SetRenderedSize(640, 1136);
    const Rectf window = GetRenderManager()->GetWindowRect();
    EXPECT_EQ(window.x, 0.0f);
    EXPECT_EQ(window.y, 0.0f);
    EXPECT_EQ(window.width, 640.0f);
    EXPECT_EQ(window.height, 1136.0f);
    EXPECT_EQ(screen.GetHeight(), 1136);
    CleanupRenderManager();
}

TEST(ScreenManagerIPhone, OnceInstalledItIsTheScreenManagerEngineStartMakes)
{
    InstallScreenManagerIPhone();
    CreateScreenManager();
    EXPECT_NE(dynamic_cast<ScreenManagerIPhone*>(GetScreenManager()), nullptr);
    DestroyScreenManager();
    EXPECT_EQ(GetScreenManager(), nullptr);
}
