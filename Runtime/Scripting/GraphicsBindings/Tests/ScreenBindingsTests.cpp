// The screen's script bindings called from scripts, over the device's screen manager. Each
// test starts the object model and the managed runtime in a process of its own.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/PlatformServices/PlatformServices.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Platform/Device/ScreenManagerIPhone.h"
#include "Runtime/Platform/DeviceSettings.h"
#include "Runtime/Platform/LocationService.h"
#include "Runtime/Platform/ScreenSleep.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"

namespace
{
// Runs script methods against the device's screen manager and compares both the text they return
// and the state the native manager is left in. The set-up has a fixed order: object model, screen
// manager, surface size, bindings, then the runtime with its script host. Each test then passes
// values in as addresses of its own locals and gets one string back, in which a raised exception
// also appears as text. Some tests depend on the order of their calls, since the manager keeps its
// state between them.
constexpr const EngineSubsystem* kScreenBindingsTestsRows[] = {&kScriptingRuntimeSubsystem,
                                                               &kDeviceScreenSubsystem};

class ScreenBindingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        StartSceneRuntime(kScreenBindingsTestsRows);
        CreateScreenManager();
        // A portrait phone's drawable.
        UpdateSurfaceSize(640, 1136, 1);
        AddGraphicsScriptBindings();
        ASSERT_TRUE(StartRuntimeWithScriptHost(VEXEL_BINDING_TEST_DATA));
    }

    // Value arguments are passed by address, so the locals they point to must live until the call
    // returns. A null result becomes an empty string, which lets the same helper call methods that
    // return nothing.
    std::string Call(const char* method, std::vector<void*> arguments = {})
    {
        ScriptingClassPtr klass = GetMonoManager().FindClass("BindingTests", "Screens");
        EXPECT_NE(klass, nullptr);
        ScriptingObjectPtr result = CallStaticMethod(klass, "Screens", method, arguments.data());
        return result != nullptr ? ScriptingStringToStd(reinterpret_cast<ScriptingStringPtr>(result)).c_str()
                                 : "";
    }

    ScreenManager& Screen() { return *GetScreenManager(); }
};

TEST_F(ScreenBindingTest, SizeAndDensityAreTheDevicesAndItOffersNoDisplayModes)
{
    // The density is read from the device and cut to a whole number, so the expected text holds on
    // whichever device runs the test.
    const std::string dpi = std::to_string(static_cast<int>(GetScreenDPI()));
    EXPECT_EQ(Call("Reads"), "640x1136 " + dpi + " 0 640x1136@60");
}

TEST_F(ScreenBindingTest, WithoutAScreenManagerACallRaisesInsteadOfCrashing)
{
    // The manager is removed only after the set-up, with the runtime already running. Screen()
    // can't be used past this point, as it dereferences the manager's pointer.
    DestroyScreenManager();
    EXPECT_EQ(Call("ReadWithoutAScreen"),
              "VexelException: There is no screen: the screen manager was never created.");
}

TEST_F(ScreenBindingTest, SleepTimeoutReadsFifteenWhileTheScreenMaySleepElseMinusOne)
{
    // Only the sign of the answer follows the value set: 30 reads back as 15, so the seconds
    // themselves aren't kept. The second -1 puts the screen back to staying awake, so that 30 has
    // something to change.
    const struct
    {
        int32_t set;
        const char* read;
    } cases[] = {{-1, "-1"}, {0, "15"}, {-1, "-1"}, {30, "15"}};
    for (auto c : cases)
    {
        int32_t seconds = c.set;
        EXPECT_EQ(Call("SleepTimeout", {&seconds}), c.read) << c.set;
    }
}

TEST_F(ScreenBindingTest, FullScreenAtItsCurrentValueLeavesThePendingRequestAlone)
{
    ASSERT_FALSE(Screen().IsFullscreen());
    bool fullScreen = false;
    Call("SetFullScreen", {&fullScreen});
    // Here -1 means that no full-screen change is pending. Setting false while the screen is
    // already windowed keeps it at -1, while the later true differs from the current value and is
    // stored as 1.
    EXPECT_EQ(Screen().GetPendingRequest().fullScreen, -1);
    fullScreen = true;
    Call("SetFullScreen", {&fullScreen});
    EXPECT_EQ(Screen().GetPendingRequest().fullScreen, 1);
}

TEST_F(ScreenBindingTest, EachAutorotationFlagReadsBackIndependently)
{
    EXPECT_EQ(Call("Autorotation"), "0000");
    // The rows build on each other and must stay in this order. Flag `which` is the character at
    // that position and the bit of that number: after 2, 0 and 3 are allowed the text is "1011"
    // and the bits are 4 + 1 + 8 = 13.
    const struct
    {
        int32_t which;
        bool allowed;
        const char* flags;
        int32_t bits;
    } cases[] = {
        {2, true, "0010", 4},  {0, true, "1010", 5},   {3, true, "1011", 13},
        {1, true, "1111", 15}, {2, false, "1101", 11}, {0, false, "0101", 10},
    };
    for (auto c : cases)
    {
        int32_t which = c.which;
        bool allowed = c.allowed;
        Call("SetAutorotation", {&which, &allowed});
        EXPECT_EQ(Call("Autorotation"), c.flags) << c.which << " " << c.allowed;
        EXPECT_EQ(Screen().GetAllowedOrientations(), c.bits);
    }
}

TEST_F(ScreenBindingTest, AResolutionRequestIsTurnedToFitPortraitUnlessASideIsNotPositive)
{
    // The orientation request comes first because the render size is fitted to it: 1024 by 768 is
    // rendered as 768 by 1024, while the pending request keeps the sides as the script gave them.
    Screen().RequestOrientation(1);
    int32_t width = 1024;
    int32_t height = 768;
    bool fullScreen = true;
    Call("SetResolution", {&width, &height, &fullScreen});
    EXPECT_EQ(Screen().GetPendingRequest().width, 1024);
    EXPECT_EQ(Screen().GetPendingRequest().height, 768);
    EXPECT_EQ(Screen().GetPendingRequest().refreshRate, 0);
    EXPECT_EQ(GetRequestedRenderSize().width, 768);
    EXPECT_EQ(GetRequestedRenderSize().height, 1024);

    // No full request: nothing is turned, the 768 stays a height and the missing width is
    // the screen's.
    width = 0;
    Call("SetResolution", {&width, &height, &fullScreen});
    EXPECT_EQ(Screen().GetPendingRequest().width, 0);
    EXPECT_EQ(Screen().GetPendingRequest().height, 768);
    EXPECT_EQ(GetRequestedRenderSize().width, 640);
    EXPECT_EQ(GetRequestedRenderSize().height, 768);
}

TEST_F(ScreenBindingTest, OrientationIsARequestAndTheCursorStaysAsTheManagerKeepsIt)
{
    int32_t landscape = 3;
    // The shell rotates: the current orientation stays portrait.
    EXPECT_EQ(Call("Orientation", {&landscape}), "1");
    EXPECT_EQ(Screen().GetRequestedOrientation(), 3);
    bool show = false;
    bool locked = true;
    EXPECT_EQ(Call("Cursor", {&show, &locked}), "False True");
}
} // namespace

TEST_F(ScreenBindingTest, TheOlderSettingsReportTheOrientationRequestAndKeepTheRestInPlace)
{
    LogCapture capture;
    const DeviceDescription& device = GetDeviceDescription();
    // Started location updates are initialising (1) until the location manager answers.
    EXPECT_EQ(Call("OlderSettings"), "1 True 1 False " + std::string(device.model.c_str()) + " " +
                                         device.systemName.c_str() + " 1 " +
                                         std::to_string(DeviceGenerationFromModel()));
    // The whole console text is compared, so the older orientation setter must log this line once
    // and the other settings must log nothing.
    EXPECT_EQ(capture.Console(), "DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n");
    EXPECT_FALSE(GetScreenCanSleep());
    EXPECT_EQ(Screen().GetScreenOrientation(), 1);
    EXPECT_EQ(GetLocationDesiredAccuracy(), 10.0f);
    EXPECT_EQ(GetLocationDistanceFilter(), 10.0f);

    float accuracy = 25.0f;
    void* arguments[] = {&accuracy};
    // Giving only an accuracy changes that one value to 25; the distance filter keeps the 10 it
    // had.
    EXPECT_EQ(Call("OlderLocationWithAccuracy", {arguments[0]}), "done");
    EXPECT_EQ(GetLocationDesiredAccuracy(), 25.0f);
    EXPECT_EQ(GetLocationDistanceFilter(), 10.0f);
    // The sleep flag is held outside the fixture, and the script turned it off, so it is turned on
    // again here.
    SetScreenCanSleep(true);
}
