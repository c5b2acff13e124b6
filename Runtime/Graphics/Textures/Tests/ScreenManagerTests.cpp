// The screen manager's base: its defaults, the pending request and its application, the
// size rounding, the orientations and the platform's hooks, the cursor switches.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"

namespace
{
// Records what the base's algorithms ask of the operations a platform replaces.
class RecordingScreen : public ScreenManager
{
public:
    // Recording comes first and the base's own answer is passed on, so the calling algorithm
    // behaves as it would without the recorder. The text is one fixed form, such as "resize
    // 640x480 windowed 60", which the cases compare whole.
    bool SetResolutionImmediate(int32_t width, int32_t height, bool fullScreen, int32_t refreshRate) override
    {
        calls.push_back("resize " + std::to_string(width) + "x" + std::to_string(height) +
                        (fullScreen ? " full " : " windowed ") + std::to_string(refreshRate));
        return ScreenManager::SetResolutionImmediate(width, height, fullScreen, refreshRate);
    }
    void SetShowCursor(bool show) override
    {
        calls.push_back(show ? "show" : "hide");
        ScreenManager::SetShowCursor(show);
    }

    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST(ScreenManager, StartsEmptyWithTheBasesAnswers)
{
    ScreenManager screen;
    EXPECT_EQ(screen.GetWidth(), 0);
    EXPECT_EQ(screen.GetHeight(), 0);
    EXPECT_FALSE(screen.IsFullscreen());
    EXPECT_EQ(screen.GetScreenOrientation(), 1);
    EXPECT_EQ(screen.GetRequestedOrientation(), 0);
    EXPECT_EQ(screen.GetAllowedOrientations(), 0);
    EXPECT_FALSE(screen.GetCursorInsideWindow());
    EXPECT_TRUE(screen.GetAllowCursorLock());
    EXPECT_EQ(screen.GetScreenTimeout(), -1);
    EXPECT_EQ(screen.GetDPI(), 0.0f);
    EXPECT_TRUE(screen.GetResolutions().empty());
    // The base answers false even to a complete request, and it leaves nothing pending: the four
    // -1 values read next would change if the call were stored.
    EXPECT_FALSE(screen.SetResolutionImmediate(640, 480, true, 60));
    const ScreenManager::PendingRequest& request = screen.GetPendingRequest();
    EXPECT_EQ(request.width, -1);
    EXPECT_EQ(request.height, -1);
    EXPECT_EQ(request.fullScreen, -1);
    EXPECT_EQ(request.refreshRate, -1);
    // The current resolution is derived from the stored sides, so setting them is enough to change
    // it; the base has no rate to report and gives 0.
    screen.SetWidthAndHeight(320.0f, 480.0f);
    const ScreenManager::Resolution current = screen.GetCurrentResolution();
    EXPECT_EQ(current.width, 320);
    EXPECT_EQ(current.height, 480);
    EXPECT_EQ(current.refreshRate, 0);
}

TEST(ScreenManager, APendingRequestIsAppliedOnceThenForgotten)
{
    // In the first case the missing width discards the 480 as well, and the call carries the
    // screen's own 0x0 with rate 0 instead of the 60 asked for. In the last case the missing
    // height leaves a request for windowed mode, which a new screen is already in, so no call is
    // made.
    struct Case
    {
        int32_t width, height;
        bool fullScreen;
        Calls calls;
    };
    // A request without a size is a full-screen request only, made through the current size.
    const Case cases[] = {
        {-1, 480, true, {"resize 0x0 full 0"}},
        {640, 480, false, {"resize 640x480 windowed 60"}},
        {640, -1, false, {}},
    };
    for (const Case& c : cases)
    {
        RecordingScreen screen;
        EXPECT_FALSE(screen.ApplyRequestedResolution());
        screen.RequestResolution(c.width, c.height, c.fullScreen, 60);
        // True means that a request was pending and has been consumed, not that the resize worked:
        // the base refuses the resize, and the last case makes no call at all.
        EXPECT_TRUE(screen.ApplyRequestedResolution()) << c.width;
        EXPECT_EQ(screen.calls, c.calls) << c.width;
        EXPECT_EQ(screen.GetPendingRequest().fullScreen, -1) << c.width;
        EXPECT_FALSE(screen.ApplyRequestedResolution()) << c.width;
    }

    RecordingScreen screen;
    screen.RequestResolution(640, 480, true, 60);
    screen.ApplyRequestedResolution();
    const ScreenManager::PendingRequest& request = screen.GetPendingRequest();
    EXPECT_EQ(request.width, -1);
    EXPECT_EQ(request.height, -1);
    EXPECT_EQ(request.refreshRate, -1);

    // A full-screen request for the state the screen is in acts on nothing.
    screen.calls.clear();
    // The base's refused resize left the screen windowed, so false asks for the state it already
    // has. The request still counts as applied.
    screen.RequestSetFullscreen(false);
    EXPECT_TRUE(screen.ApplyRequestedResolution());
    EXPECT_TRUE(screen.calls.empty());
}

TEST(ScreenManager, SidesRoundToTheNearestPixelAndNeverBelowZero)
{
    // A half rounds up (319.5 gives 320), while negatives and NaN give 0. Values past the int32_t
    // range stop at its maximum; the limit must be applied before the conversion, because
    // converting an out-of-range float to an integer is undefined in C++.
    struct Case
    {
        float width, height;
        int32_t expectedWidth, expectedHeight;
    };
    const Case cases[] = {
        {319.5f, 479.4f, 320, 479},
        {-3.0f, -0.4f, 0, 0},
        {std::nanf(""), 0.49f, 0, 0},
        {1e12f, std::numeric_limits<float>::infinity(), std::numeric_limits<int32_t>::max(),
         std::numeric_limits<int32_t>::max()},
    };
    ScreenManager screen;
    for (const Case& c : cases)
    {
        screen.SetWidthAndHeight(c.width, c.height);
        EXPECT_EQ(screen.GetWidth(), c.expectedWidth) << c.width;
        EXPECT_EQ(screen.GetHeight(), c.expectedHeight) << c.height;
    }
}

TEST(ScreenManager, AllowedOrientationsChangeBitByBitAndAskThePlatformToTurn)
{
    // Static, so that the lambda can count without a capture.
    static int s_Attempts = 0;
    ScopedHookOverride<InterfaceRotationHooks> rotation;
    rotation.Entries().attemptRotationToDeviceOrientation = [] { ++s_Attempts; };
    ScreenManager screen;
    screen.SetAllowOrientation(1 | 4, true);
    screen.SetAllowOrientation(8, true);
    EXPECT_EQ(screen.GetAllowedOrientations(), 1 | 4 | 8);
    screen.SetAllowOrientation(8, false);
    EXPECT_EQ(screen.GetAllowedOrientations(), 1 | 4);
    EXPECT_TRUE(screen.IsOrientationAllowed(4));
    EXPECT_FALSE(screen.IsOrientationAllowed(8));
    // One attempt for each call, not for each bit: 1 | 4 sets two bits with one attempt, and
    // clearing 8 asks as well.
    EXPECT_EQ(s_Attempts, 3);
}

TEST(ScreenManager, TheDefaultOrientationSettingRequestsItsOrientation)
{
    ScreenManager screen;
    const int32_t expected[] = {1, 2, 4, 3};
    for (int32_t index = 0; index < 4; ++index)
    {
        screen.RequestDefaultOrientation(index);
        EXPECT_EQ(screen.GetRequestedOrientation(), expected[index]) << index;
    }
    // Indices outside 0 to 3 leave the request alone, so the 3 set by the last index above still
    // stands.
    for (int32_t index : {-1, 4, 5})
    {
        screen.RequestDefaultOrientation(index);
        EXPECT_EQ(screen.GetRequestedOrientation(), 3) << index;
    }
}

TEST(ScreenManager, TheCursorSwitches)
{
    RecordingScreen screen;
    screen.SetShowCursor(false);
    // Changing the confinement goes through the virtual SetShowCursor with the current visibility,
    // which is where the second "hide" comes from.
    screen.SetCursorInsideWindow(true);
    EXPECT_TRUE(screen.GetCursorInsideWindow());
    // The visibility is applied again as it stands.
    EXPECT_EQ(screen.calls, (Calls{"hide", "hide"}));

    screen.SetLockCursor(true);
    screen.SetAllowCursorLock(true);
    EXPECT_TRUE(screen.GetLockCursor());
    // Withdrawing the permission also releases a lock that is held, whereas granting it above left
    // the lock in place.
    screen.SetAllowCursorLock(false);
    EXPECT_FALSE(screen.GetLockCursor());
    EXPECT_FALSE(screen.GetAllowCursorLock());
}

TEST(ScreenManager, CreationMakesThePlatformsManagerWhereItGivesOne)
{
    CreateScreenManager();
    const ScreenManager* screen = GetScreenManager();
    ASSERT_NE(screen, nullptr);
    // typeid on the dereferenced pointer compares the dynamic type, so a derived manager would
    // fail here.
    EXPECT_EQ(typeid(*screen), typeid(ScreenManager));
    DestroyScreenManager();
    EXPECT_EQ(GetScreenManager(), nullptr);

    // Installed only now, so the creation above ran without this hook.
    ScopedHookOverride<ScreenManagerHooks> platform;
    platform.Entries().createPlatformScreenManager = []() -> ScreenManager*
    { return VEXEL_NEW(RecordingScreen, kMemDefault); };
    CreateScreenManager();
    EXPECT_NE(dynamic_cast<RecordingScreen*>(GetScreenManager()), nullptr);
    // The manager is global, so it is destroyed here and does not reach the next test.
    DestroyScreenManager();
}
} // namespace
