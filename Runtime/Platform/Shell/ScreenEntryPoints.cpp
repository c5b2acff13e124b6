/*
 * Answers the shell's questions about layout, surfaces and pacing from the player settings, the
 * quality settings and the screen manager. Nothing is cached here, so a changed setting shows in
 * the next query. The screen manager is used without a null test, so those calls need a started
 * engine.
 */
#include "Runtime/Platform/Shell/ScreenEntryPoints.h"

#include <algorithm>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/Player/Engine/ApplicationPlayerServices.h"
#include "Runtime/Player/Engine/PlayerStartup.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/QualitySettings.h"

namespace
{
constexpr int32_t kDisplayRefreshRate = -1;
constexpr int32_t kMaxAntiAliasing = 4;
constexpr int32_t kDefaultFrameRate = 30;
constexpr int32_t kMaxFrameRate = 60;
} // namespace

void RequestMainRenderingResolution(uint32_t width, uint32_t height)
{
    LogPrintf("Requesting Resolution: %ux%u\n", width, height);
    GetScreenManager()->RequestResolution(static_cast<int32_t>(width), static_cast<int32_t>(height), true,
                                          kDisplayRefreshRate);
}

bool IsOrientationAllowed(int32_t orientationBit)
{
    return GetScreenManager()->IsOrientationAllowed(orientationBit);
}

bool Use32BitDisplayBuffer()
{
    return GetPlayerSettings().use32BitDisplayBuffer;
}

bool Use24BitDepthBuffer()
{
    return GetPlayerSettings().use24BitDepthBuffer;
}

bool UseOSAutorotation()
{
    return GetPlayerSettings().useOSAutorotation;
}

int32_t TargetResolution()
{
    return GetPlayerSettings().targetResolution;
}

int32_t ActivityIndicatorStyle()
{
    return GetPlayerSettings().iosShowActivityIndicatorOnLoading;
}

int32_t AccelerometerFrequency()
{
    return GetPlayerSettings().accelerometerFrequency;
}

int32_t QualityAntiAliasing()
{
    const QualitySettings* quality = TryGetQualitySettings();
    // With no levels there is no current one to read, so this counts as no anti-aliasing.
    if (quality == nullptr || quality->GetLevelCount() == 0)
        return 0;
    // A level that asks for 8 samples gives 4, and a negative count gives 0.
    return std::clamp(quality->GetCurrent().antiAliasing, 0, kMaxAntiAliasing);
}

int32_t DisplayLinkFrameRate()
{
    const int32_t target = GetTargetFrameRate();
    // The default is for unset targets only; a small positive target such as 10 is kept, not
    // raised to 30.
    return target <= 0 ? kDefaultFrameRate : std::min(target, kMaxFrameRate);
}
