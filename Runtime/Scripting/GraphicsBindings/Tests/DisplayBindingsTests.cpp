// The display script class over the shell's display backends: sizes, buffers and
// resolution requests reach the backends by the display's screen handle; an unknown handle
// or a size that cannot be rendered at logs an error and changes nothing. Each test starts
// the managed runtime in a process of its own.

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Platform/Device/DisplayList.h"
#include "Runtime/Scripting/GraphicsBindings/DisplayScriptHooks.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"
#include "Runtime/Scripting/GraphicsBindings/Tests/InternalCallCount.h"

namespace
{
constexpr const EngineSubsystem* kDisplayBindingsTestsRows[] = {&kScriptingRuntimeSubsystem};

// Two connected screens; their handles are the addresses of these records.
struct FakeScreen
{
    int32_t width, height;
    uintptr_t color, depth;
};
FakeScreen g_MainScreen{640, 1136, 0x10, 0x20};
FakeScreen g_ExternalScreen{1920, 1080, 0x30, 0x40};
std::vector<std::string> g_Requests;

const FakeScreen* Connected(const void* screen)
{
    return screen == &g_MainScreen || screen == &g_ExternalScreen ? static_cast<const FakeScreen*>(screen)
                                                                  : nullptr;
}

constexpr DisplayScriptHooks kFakeDisplays{
    .getSystemSize =
        [](const void* screen, int32_t& width, int32_t& height)
    {
        const FakeScreen* s = Connected(screen);
        if (s == nullptr)
            return false;
        width = s->width;
        height = s->height;
        return true;
    },
    .getRenderingBuffers =
        [](const void* screen, RenderSurfaceHandle* color, RenderSurfaceHandle* depth)
    {
        const FakeScreen* s = Connected(screen);
        if (s == nullptr)
            return false;
        if (color != nullptr)
            *color = reinterpret_cast<RenderSurfaceHandle>(s->color);
        if (depth != nullptr)
            *depth = reinterpret_cast<RenderSurfaceHandle>(s->depth);
        return true;
    },
    .setRenderingResolution =
        [](const void* screen, int32_t width, int32_t height)
    {
        if (Connected(screen) == nullptr)
            return false;
        g_Requests.push_back(std::string(screen == &g_MainScreen ? "main " : "external ") +
                             std::to_string(width) + "x" + std::to_string(height));
        return true;
    },
};

class DisplayBindingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        StartSceneRuntime(kDisplayBindingsTestsRows);
        AddGraphicsScriptBindings();
        ASSERT_TRUE(StartRuntimeWithScriptHost(VEXEL_BINDING_TEST_DATA));
        g_Requests.clear();
    }

    std::string Call(const char* method)
    {
        ScriptingClassPtr klass = GetMonoManager().FindClass("BindingTests", "Displays");
        EXPECT_NE(klass, nullptr);
        ScriptingObjectPtr result = CallStaticMethod(klass, "Displays", method, nullptr);
        return result != nullptr ? ScriptingStringToStd(reinterpret_cast<ScriptingStringPtr>(result)).c_str()
                                 : "";
    }
};
} // namespace

TEST_F(DisplayBindingTest, TheFiveCallsAreRegistered)
{
    EXPECT_EQ(CountRegisteredInternalCalls(GetMonoManager().FindClass("VexelEngine", "Display")), 5);
}

TEST_F(DisplayBindingTest, SizesAndBuffersAreTheBackendsByHandleAndRequestsGoToTheirDisplay)
{
    ScopedHookOverride<DisplayScriptHooks> hooks(kFakeDisplays);
    void* const screens[] = {&g_MainScreen, &g_ExternalScreen};
    UpdateDisplayList(screens);
    LogCapture log;
    // The rendering size is the system size; the buffers' texture word stays 0 (the screen).
    // Activating and asking for a resolution change no reading.
    EXPECT_EQ(Call("Reads"), "2 | 640x1136 640x1136 0:16 0:32 | 1920x1080 1920x1080 0:48 0:64 | "
                             "640x1136 640x1136 0:16 0:32");
    EXPECT_EQ(g_Requests, (std::vector<std::string>{"main 320x200", "external 64x48"}));
    EXPECT_EQ(log.Console(), "");
}

TEST_F(DisplayBindingTest, AnUnknownHandleOrNoShellLogsAndReadsAsNothing)
{
    const std::string unknown = "Display: the display's screen is not connected.";
    const std::string zeros = "0x0 0x0 0:0 0:0";
    // Before the first display list the main display has the zero handle; a display whose
    // screen went is unknown to the shell.
    FakeScreen gone{1, 1, 1, 1};
    void* const goneScreens[] = {&gone};
    struct Case
    {
        const char* name;
        bool withShell;
        bool listGone;
    } cases[] = {{"zero handle", true, false}, {"screen gone", true, true}, {"no shell", false, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScopedHookOverride<DisplayScriptHooks> hooks(c.withShell ? kFakeDisplays : DisplayScriptHooks{});
        if (c.listGone)
            UpdateDisplayList(goneScreens);
        LogCapture log;
        EXPECT_EQ(Call("Reads"), "1 | " + zeros + " | " + zeros);
        EXPECT_TRUE(g_Requests.empty());
        // Six reads of the list, six of the main display again, one resolution request each.
        size_t errors = 0;
        for (size_t at = log.Console().find(unknown); at != std::string::npos;
             at = log.Console().find(unknown, at + 1))
            ++errors;
        EXPECT_EQ(errors, 14u) << log.Console();
    }
}

// Only the surface word (offset 8) of each buffer is written, for a known display and an
// unknown one alike: the texture words the script passed stay.
TEST_F(DisplayBindingTest, TheBuffersKeepTheTextureWordsTheScriptPassed)
{
    void* const screens[] = {&g_MainScreen};
    UpdateDisplayList(screens);
    {
        ScopedHookOverride<DisplayScriptHooks> hooks(kFakeDisplays);
        EXPECT_EQ(Call("MainBuffersOverIDs"), "7:16 9:32");
    }
    ScopedHookOverride<DisplayScriptHooks> noShell(DisplayScriptHooks{});
    LogCapture log;
    EXPECT_EQ(Call("MainBuffersOverIDs"), "7:0 9:0");
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Display: the display's screen is not connected."});
}

TEST_F(DisplayBindingTest, ASizeThatCannotBeRenderedAtIsRefused)
{
    ScopedHookOverride<DisplayScriptHooks> hooks(kFakeDisplays);
    void* const screens[] = {&g_MainScreen};
    UpdateDisplayList(screens);
    LogCapture log;
    EXPECT_EQ(Call("BadResolutions"), "done");
    EXPECT_TRUE(g_Requests.empty());
    EXPECT_NE(log.Console().find("Display.SetRenderingResolution: the width and height must be positive."),
              std::string::npos);
}
