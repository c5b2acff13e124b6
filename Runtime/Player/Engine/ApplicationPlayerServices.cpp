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

// The indicator is the shell's; the movie player is not built yet, so no movie plays.
constexpr HandheldPlayerHooks kHandheldPlayerHooks{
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
