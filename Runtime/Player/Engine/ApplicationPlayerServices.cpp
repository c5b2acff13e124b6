#include "Runtime/Player/Engine/ApplicationPlayerServices.h"

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/GfxDevice/GLES/ShaderBinaryCache.h"
#include "Runtime/Loading/PreloadOperations.h"
#include "Runtime/Player/Engine/LevelLoading.h"
#include "Runtime/Player/Engine/PlayerStartup.h"
#include "Runtime/Player/Engine/Screenshot.h"
#include "Runtime/Player/Engine/ShellCallbackHooks.h"
#include "Runtime/Scripting/CoreBindings/ApplicationPlayerHooks.h"
#include "Runtime/Scripting/CoreBindings/HandheldPlayerHooks.h"

namespace
{
int32_t g_TargetFrameRate = -1;

AsyncOperation* LoadLevelForScripts(core::string_view name, int32_t index, bool additive,
                                    bool mustCompleteNextFrame)
{
    return LoadLevelAsync(name, index, additive, mustCompleteNextFrame);
}

constexpr ApplicationPlayerHooks kApplicationPlayerHooks{
    .loadLevelAsync = &LoadLevelForScripts,
    .loadedLevelIndex = &GetLoadedLevelIndex,
    .loadedLevelName = &GetLoadedLevelName,
    .isLoadingLevel = &IsLoadingLevel,
    .canStreamedLevelBeLoaded = &CanStreamedLevelBeLoaded,
    .requestScreenshot = &RequestScreenshot,
    .setRunInBackground = &SetPlayerRunInBackground,
    .getTargetFrameRate = &GetTargetFrameRate,
    .setTargetFrameRate = &SetTargetFrameRate,
};

// The movie player and the indicator are the shell's.
constexpr HandheldPlayerHooks kHandheldPlayerHooks{
    .playFullScreenMovie =
        [](core::string_view path, MovieColorBytes background, int32_t controlMode, int32_t scalingMode)
    {
        const auto play = HookSlot<ShellCallbackHooks>::Get().playFullScreenMovie;
        return play != nullptr && play(path, background, controlMode, scalingMode);
    },
    .startActivityIndicator =
        [](int32_t style)
    {
        if (const auto start = HookSlot<ShellCallbackHooks>::Get().startActivityIndicator)
            start(style);
    },
    .stopActivityIndicator =
        []
    {
        if (const auto stop = HookSlot<ShellCallbackHooks>::Get().stopActivityIndicator)
            stop();
    },
    .clearShaderCache = &ClearShaderBinaryCache,
};
} // namespace

void InstallApplicationPlayerHooks()
{
    HookSlot<ApplicationPlayerHooks>::Install(kApplicationPlayerHooks);
    HookSlot<HandheldPlayerHooks>::Install(kHandheldPlayerHooks);
}

int32_t GetTargetFrameRate()
{
    return g_TargetFrameRate;
}

void SetTargetFrameRate(int32_t frameRate)
{
    g_TargetFrameRate = frameRate;
    if (const auto changed = HookSlot<ShellCallbackHooks>::Get().targetFrameRateChanged)
        changed(frameRate);
}
