// VexelEngine.Screen: the display's size, density, resolutions, full-screen state,
// orientation and the orientations it may turn to, the cursor switches and the sleep timeout.
// Each body asks the one screen manager (the device's, installed at engine start) and holds
// nothing itself; resolution and orientation changes are requests the frame applies later.
// No body checks its arguments; without a screen manager every call raises.

#include <cstring>

#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingTables.h"

namespace
{
using Resolution = ScreenManager::Resolution;

// The allowed-orientation bits.
constexpr int32_t kPortraitBit = 1;
constexpr int32_t kPortraitUpsideDownBit = 2;
constexpr int32_t kLandscapeLeftBit = 4;
constexpr int32_t kLandscapeRightBit = 8;

// A host that never made a screen (a tool, a test without the device's) gets a managed
// error from every call rather than a null dereference.
ScreenManager& Screen()
{
    ScreenManager* screen = GetScreenManager();
    if (screen == nullptr)
        RaiseVexelException("There is no screen: the screen manager was never created.");
    return *screen;
}

ScriptingArrayPtr GetResolutions()
{
    const dynamic_array<Resolution> resolutions = Screen().GetResolutions();
    ScriptingArrayPtr array =
        NewScriptingArray(GetScriptingManager().GetCommonClasses().resolution, resolutions.size());
    if (!resolutions.empty())
        std::memcpy(ScriptingArrayElementAddress<Resolution>(array, 0), resolutions.data(),
                    resolutions.size() * sizeof(Resolution));
    return array;
}

void SetFullScreen(bool fullScreen)
{
    // Asking for the state the screen is in leaves any pending request as it was.
    if (fullScreen != Screen().IsFullscreen())
        Screen().RequestSetFullscreen(fullScreen);
}

template <int32_t Bit> bool GetAutorotate()
{
    return Screen().IsOrientationAllowed(Bit);
}

template <int32_t Bit> void SetAutorotate(bool allowed)
{
    Screen().SetAllowOrientation(Bit, allowed);
}

const ScriptingClassCalls kScreen("VexelEngine.Screen");

const ScriptingInternalCall kScreenCalls[] = {
    kScreen.Call("get_resolutions", &GetResolutions),
    kScreen.Call("get_currentResolution", [] { return Screen().GetCurrentResolution(); }),
    kScreen.Call("SetResolution", [](int32_t width, int32_t height, bool fullScreen, int32_t refreshRate)
                 { Screen().RequestResolution(width, height, fullScreen, refreshRate); }),
    kScreen.Call("get_showCursor", [] { return Screen().GetShowCursor(); }),
    kScreen.Call("set_showCursor", [](bool show) { Screen().SetShowCursor(show); }),
    kScreen.Call("get_lockCursor", [] { return Screen().GetLockCursor(); }),
    kScreen.Call("set_lockCursor", [](bool lock) { Screen().SetLockCursor(lock); }),
    kScreen.Call("get_width", [] { return Screen().GetWidth(); }),
    kScreen.Call("get_height", [] { return Screen().GetHeight(); }),
    kScreen.Call("get_dpi", [] { return Screen().GetDPI(); }),
    kScreen.Call("get_fullScreen", [] { return Screen().IsFullscreen(); }),
    kScreen.Call("set_fullScreen", &SetFullScreen),
    kScreen.Call("get_autorotateToPortrait", &GetAutorotate<kPortraitBit>),
    kScreen.Call("set_autorotateToPortrait", &SetAutorotate<kPortraitBit>),
    kScreen.Call("get_autorotateToPortraitUpsideDown", &GetAutorotate<kPortraitUpsideDownBit>),
    kScreen.Call("set_autorotateToPortraitUpsideDown", &SetAutorotate<kPortraitUpsideDownBit>),
    kScreen.Call("get_autorotateToLandscapeLeft", &GetAutorotate<kLandscapeLeftBit>),
    kScreen.Call("set_autorotateToLandscapeLeft", &SetAutorotate<kLandscapeLeftBit>),
    kScreen.Call("get_autorotateToLandscapeRight", &GetAutorotate<kLandscapeRightBit>),
    kScreen.Call("set_autorotateToLandscapeRight", &SetAutorotate<kLandscapeRightBit>),
    kScreen.Call("get_orientation", [] { return Screen().GetScreenOrientation(); }),
    kScreen.Call("set_orientation", [](int32_t orientation) { Screen().RequestOrientation(orientation); }),
    kScreen.Call("get_sleepTimeout", [] { return Screen().GetScreenTimeout(); }),
    kScreen.Call("set_sleepTimeout", [](int32_t seconds) { Screen().SetScreenTimeout(seconds); }),
};
static_assert(sizeof(kScreenCalls) / sizeof(kScreenCalls[0]) == 24, "24 calls of the managed Screen");
} // namespace

void AddScreenInternalCalls()
{
    AddScriptingInternalCalls(kScreenCalls);
}
