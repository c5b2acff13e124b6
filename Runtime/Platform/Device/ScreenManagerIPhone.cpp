/*
 * Keeps one process-wide record of the requested, rendered and drawable sizes and of the
 * orientations. The ScreenManager overrides write requests into it, and UpdateSurfaceSize and
 * SetRenderedSize write what the shell reports. A request is refitted whenever it or an
 * orientation changes, and the getters read the result. Nothing here locks.
 */
#include "Runtime/Platform/Device/ScreenManagerIPhone.h"

#include <utility>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Platform/DeviceSettings.h"
#include "Runtime/Platform/ScreenSleep.h"

namespace
{
constexpr int32_t kPortrait = 1;
constexpr int32_t kPortraitUpsideDown = 2;
constexpr int32_t kLandscapeLeft = 3;
constexpr int32_t kLandscapeRight = 4;
constexpr int32_t kAutoRotation = 5;
constexpr int32_t kRefreshRate = 60;
constexpr int32_t kSleepTimeout = 15;
constexpr int32_t kNeverSleep = -1;

// Main thread.
struct DeviceScreen
{
    ScreenSize screen;
    // A component of 0 or less means there is no request for it.
    ScreenSize requested;
    ScreenSize system;
    int32_t currentOrientation = 0;
    int32_t requestedOrientation = 0;
};
DeviceScreen g_Screen;

bool IsPortrait(int32_t orientation)
{
    // Codes 0 and 5 are neither portrait nor landscape, so they never cause a swap.
    return orientation == kPortrait || orientation == kPortraitUpsideDown;
}

bool IsLandscape(int32_t orientation)
{
    return orientation == kLandscapeLeft || orientation == kLandscapeRight;
}

// Swaps a requested size that does not fit the orientation; no request stays none.
void FitRequestedSize(int32_t orientation)
{
    ScreenSize& requested = g_Screen.requested;
    if (requested.width <= 0 || requested.height <= 0)
        return;
    // A 640 x 1136 request under orientation 3 becomes 1136 x 640. Square sizes stay as they are.
    if ((IsPortrait(orientation) && requested.height < requested.width) ||
        (IsLandscape(orientation) && requested.width < requested.height))
        std::swap(requested.width, requested.height);
}

// The view's orientation, corrected where the drawable's aspect says otherwise.
int32_t OrientationForAspect(int32_t orientation, int32_t width, int32_t height)
{
    // Each correction is one quarter turn in the cycle 1, 3, 2, 4, 1. Orientation 1 with a 1136 x
    // 640 drawable gives 3; orientation 3 with 640 x 1136 gives 2.
    if (IsPortrait(orientation) && height < width)
        return orientation == kPortrait ? kLandscapeLeft : kLandscapeRight;
    if (IsLandscape(orientation) && width < height)
        return orientation == kLandscapeLeft ? kPortraitUpsideDown : kPortrait;
    return orientation;
}
} // namespace

void ScreenManagerIPhone::RequestResolution(int32_t width, int32_t height, bool fullScreen,
                                            int32_t refreshRate)
{
    ScreenManager::RequestResolution(width, height, fullScreen, refreshRate);
    g_Screen.requested = {width, height};
    // Automatic rotation names no side to fit to, so the current orientation stands in for it.
    const int32_t orientation = g_Screen.requestedOrientation == kAutoRotation
                                    ? g_Screen.currentOrientation
                                    : g_Screen.requestedOrientation;
    FitRequestedSize(orientation);
}

bool ScreenManagerIPhone::SetResolutionImmediate(int32_t, int32_t, bool, int32_t)
{
    return true;
}

ScreenManager::Resolution ScreenManagerIPhone::GetCurrentResolution() const
{
    return {g_Screen.screen.width, g_Screen.screen.height, kRefreshRate};
}

int32_t ScreenManagerIPhone::GetWidth() const
{
    return g_Screen.screen.width;
}

int32_t ScreenManagerIPhone::GetHeight() const
{
    return g_Screen.screen.height;
}

float ScreenManagerIPhone::GetDPI() const
{
    return GetScreenDPI();
}

int32_t ScreenManagerIPhone::GetScreenTimeout() const
{
    // The stored state is a yes or no, not a time: after SetScreenTimeout(300) this still returns
    // 15.
    return GetScreenCanSleep() ? kSleepTimeout : kNeverSleep;
}

void ScreenManagerIPhone::SetScreenTimeout(int32_t seconds)
{
    SetScreenCanSleep(seconds != kNeverSleep);
}

void ScreenManagerIPhone::RequestOrientation(int32_t orientation)
{
    ScreenManager::RequestOrientation(orientation);
    g_Screen.requestedOrientation = orientation;
    // Code 5 swaps nothing here; the next UpdateSurfaceSize fits the request to the orientation it
    // finds.
    FitRequestedSize(orientation);
}

int32_t ScreenManagerIPhone::GetScreenOrientation() const
{
    return g_Screen.currentOrientation;
}

void ScreenManagerIPhone::SetScreenOrientation(int32_t)
{
    LogPrintf("DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n");
}

void InstallScreenManagerIPhone()
{
    static constexpr ScreenManagerHooks kHooks{.createPlatformScreenManager = []() -> ScreenManager*
                                               { return VEXEL_NEW(ScreenManagerIPhone, kMemDefault); }};
    HookSlot<ScreenManagerHooks>::Install(kHooks);
}

void UpdateSurfaceSize(int32_t width, int32_t height, int32_t orientation)
{
    g_Screen.system = {width, height};
    // The order matters: the fit needs the corrected orientation, and the screen size copies the
    // fitted request. With a 1136 x 640 drawable, orientation 1 and a 480 x 800 request, the
    // orientation becomes 3 and both request and screen become 800 x 480.
    g_Screen.currentOrientation = OrientationForAspect(orientation, width, height);
    FitRequestedSize(g_Screen.currentOrientation);
    g_Screen.screen.width = g_Screen.requested.width > 0 ? g_Screen.requested.width : width;
    g_Screen.screen.height = g_Screen.requested.height > 0 ? g_Screen.requested.height : height;
}

void SetRenderedSize(int32_t width, int32_t height)
{
    // The request is left alone, so a later rebuild can still ask for it.
    g_Screen.screen = {width, height};
    if (RenderManager* renderManager = GetRenderManager())
        renderManager->SetWindowRect({0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)});
}

ScreenSize GetRequestedRenderSize()
{
    const ScreenSize& requested = g_Screen.requested;
    // Each component falls back by itself: a request of 800 x 0 on a 640 x 1136 screen gives 800 x
    // 1136.
    return {requested.width > 0 ? requested.width : g_Screen.screen.width,
            requested.height > 0 ? requested.height : g_Screen.screen.height};
}

ScreenSize GetScreenSize()
{
    return g_Screen.screen;
}

ScreenSize GetSystemSurfaceSize()
{
    return g_Screen.system;
}

int32_t GetRequestedOrientation()
{
    return g_Screen.requestedOrientation;
}

// constinit fills the row before any dynamic initializer runs, so code that runs that early can
// already read it.
constinit const EngineSubsystem kDeviceScreenSubsystem = {.name = "Device screen",
                                                          .install = &InstallScreenManagerIPhone,
                                                          .startEngine = &CreateScreenManager,
                                                          .finalCleanup = &DestroyScreenManager};
