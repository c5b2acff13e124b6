#include "Runtime/Player/Engine/ApplicationPlayerServices.h"

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Loading/PreloadOperations.h"
#include "Runtime/Player/Engine/LevelLoading.h"
#include "Runtime/Player/Engine/PlayerStartup.h"
#include "Runtime/Player/Engine/Screenshot.h"
#include "Runtime/Scripting/CoreBindings/ApplicationPlayerHooks.h"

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
} // namespace

void InstallApplicationPlayerHooks()
{
    HookSlot<ApplicationPlayerHooks>::Install(kApplicationPlayerHooks);
}
