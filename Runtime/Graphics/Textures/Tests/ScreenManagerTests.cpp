#include <gtest/gtest.h>

#include "Runtime/Graphics/Textures/ScreenManager.h"

TEST(ScreenManager, AppliesAPendingRequestOnceAndReportsOnlyAChange)
{
    ScreenManager screen;
    EXPECT_FALSE(screen.ApplyRequestedResolution());

    // The display keeps its one size; asking for the current full-screen state changes
    // nothing, but the request is consumed either way.
    screen.RequestResolution(640, 480, true, 60);
    EXPECT_FALSE(screen.ApplyRequestedResolution());
    EXPECT_EQ(screen.GetPendingRequest().width, -1);

    screen.RequestResolution(640, 480, false, 60);
    EXPECT_TRUE(screen.ApplyRequestedResolution());
    EXPECT_FALSE(screen.IsFullScreen());
    EXPECT_FALSE(screen.ApplyRequestedResolution());
    EXPECT_EQ(screen.GetPendingRequest().fullScreen, -1);
    EXPECT_EQ(screen.GetPendingRequest().refreshRate, -1);
}

TEST(ScreenManager, WithdrawingLockPermissionUnlocksTheCursor)
{
    ScreenManager screen;
    screen.SetLockCursor(true);
    screen.SetAllowCursorLock(true);
    EXPECT_TRUE(screen.GetLockCursor());
    screen.SetAllowCursorLock(false);
    EXPECT_FALSE(screen.GetLockCursor());
    EXPECT_FALSE(screen.GetAllowCursorLock());

    screen.SetShowCursor(false);
    screen.SetCursorInsideScreen(false);
    EXPECT_FALSE(screen.GetCursorInsideScreen());
    EXPECT_FALSE(screen.GetShowCursor());
}
