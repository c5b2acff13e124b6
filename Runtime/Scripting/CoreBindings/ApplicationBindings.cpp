// VexelEngine.Application: quitting, the level list and level loading, streaming progress
// (everything is local on this platform), paths, the platform's answers, the frame-rate and
// background settings, screenshots, URLs, the web-player bridge (only logged here), crash
// testing, user authorization and the registration of the script log handler. The player
// engine's side is reached through ApplicationPlayerHooks.

#include <cstdlib>

#include "Runtime/Core/Files/ApplicationFolders.h"
#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Logging/ScriptLogCallback.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/PlatformServices/RuntimePlatform.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Core/Utilities/Version.h"
#include "Runtime/Core/Utilities/Word.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Platform/Device/UserAuthorizationManager.h"
#include "Runtime/Platform/InternetReachability.h"
#include "Runtime/Platform/OpenURL.h"
#include "Runtime/Platform/SystemLanguage.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Scripting/CoreBindings/ApplicationPlayerHooks.h"
#include "Runtime/Scripting/CoreBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/CoreBindings/Internal/ScriptAsyncOperation.h"
#include "Runtime/Serialize/AsyncOperation.h"
#include "Runtime/Serialize/PreloadManager.h"

namespace
{
const ApplicationPlayerHooks& PlayerHooks()
{
    return HookSlot<ApplicationPlayerHooks>::Get();
}

int32_t LevelCount()
{
    const BuildSettings* build = TryGetBuildSettings();
    return build != nullptr ? build->GetLevelCount() : 0;
}

ScriptingObjectPtr LoadLevelAsync(ScriptingStringPtr levelName, int32_t index, bool additive,
                                  bool mustCompleteNextFrame)
{
    const ApplicationPlayerHooks& hooks = PlayerHooks();
    if (hooks.loadLevelAsync == nullptr)
        return nullptr;
    const core::string name = ScriptingStringToStd(levelName);
    return NewScriptAsyncOperation(hooks.loadLevelAsync(name, index, additive, mustCompleteNextFrame));
}

ScriptingStringPtr LoadedLevelName()
{
    const ApplicationPlayerHooks& hooks = PlayerHooks();
    return NewScriptingStringFromStd(hooks.loadedLevelName != nullptr ? hooks.loadedLevelName()
                                                                      : core::string());
}

bool CanStreamedLevelBeLoadedByName(ScriptingStringPtr levelName)
{
    const core::string name = ScriptingStringToStd(levelName);
    const BuildSettings* build = TryGetBuildSettings();
    if (build != nullptr && build->GetLevelIndex(name) >= 0)
        return true;
    const ApplicationPlayerHooks& hooks = PlayerHooks();
    return hooks.canStreamedLevelBeLoaded != nullptr && hooks.canStreamedLevelBeLoaded(name);
}

void CaptureScreenshot(ScriptingStringPtr fileName, int32_t superSize)
{
    const ApplicationPlayerHooks& hooks = PlayerHooks();
    if (hooks.requestScreenshot != nullptr)
        hooks.requestScreenshot(ScriptingStringToStd(fileName), superSize);
}

bool GetRunInBackground()
{
    const PlayerSettings* settings = TryGetPlayerSettings();
    return settings != nullptr && settings->runInBackground;
}

void SetRunInBackground(bool runInBackground)
{
    const ApplicationPlayerHooks& hooks = PlayerHooks();
    if (hooks.setRunInBackground != nullptr)
        hooks.setRunInBackground(runInBackground);
}

ScriptingStringPtr PlayerSettingsText(core::string PlayerSettings::*text)
{
    const PlayerSettings* settings = TryGetPlayerSettings();
    return NewScriptingStringFromStd(settings != nullptr ? settings->*text : core::string());
}

// The script is the message's argument, never its format: a script's text may hold '%'.
void ExternalCall(ScriptingStringPtr script)
{
    LogString(Format("External Call: %s", ScriptingStringToStd(script).c_str()));
}

int32_t GetBuildVexelVersion()
{
    const BuildSettings* build = TryGetBuildSettings();
    return static_cast<int32_t>(VersionStringToNumber(build != nullptr ? build->GetVersion().c_str()
                                                                       : BuildSettings::kDefaultVersion));
}

void OpenURL(ScriptingStringPtr url)
{
    OpenURLWithPlatform(ScriptingStringToStd(url).c_str());
}

// Crash testing: the process ends on request. abort() rather than a null write, which is
// undefined and may be removed by the compiler.
void CommitSuicide(int32_t mode)
{
    switch (mode)
    {
    case 0:
        LogPrintf("Committing suicide -- Intentionally Dereferencing NULL pointer\n");
        abort();
    case 1:
        DebugStringToFile("Intentionally caused fatal error", 0, __FILE__, __LINE__, kLogOutOfMemory, 0, 0);
        return;
    case 2:
        abort();
    default:
        return;
    }
}

int32_t GetTargetFrameRate()
{
    const ApplicationPlayerHooks& hooks = PlayerHooks();
    return hooks.getTargetFrameRate != nullptr ? hooks.getTargetFrameRate() : -1;
}

void SetTargetFrameRate(int32_t frameRate)
{
    const ApplicationPlayerHooks& hooks = PlayerHooks();
    if (hooks.setTargetFrameRate != nullptr)
        hooks.setTargetFrameRate(frameRate);
}

// Without an input manager (a host without the player's managers) there is no loop to leave.
void SetShouldQuit(bool quit)
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetShouldQuit(quit);
}

const ScriptingClassCalls kApplication("VexelEngine.Application");

const ScriptingInternalCall kApplicationCalls[] = {
    kApplication.Call("Quit", [] { SetShouldQuit(true); }),
    kApplication.Call("CancelQuit", [] { SetShouldQuit(false); }),
    kApplication.Call("get_loadedLevel",
                      []
                      {
                          const ApplicationPlayerHooks& hooks = PlayerHooks();
                          return hooks.loadedLevelIndex != nullptr ? hooks.loadedLevelIndex() : -1;
                      }),
    kApplication.Call("get_loadedLevelName", &LoadedLevelName),
    kApplication.Call("LoadLevelAsync", &LoadLevelAsync),
    kApplication.Call("get_isLoadingLevel",
                      []
                      {
                          const ApplicationPlayerHooks& hooks = PlayerHooks();
                          return hooks.isLoadingLevel != nullptr && hooks.isLoadingLevel();
                      }),
    kApplication.Call("get_levelCount", &LevelCount),
    kApplication.Call("GetStreamProgressForLevelByName", [](ScriptingStringPtr) { return 1.0f; }),
    kApplication.Call("GetStreamProgressForLevel", [](int32_t levelIndex)
                      { return levelIndex >= 0 && levelIndex < LevelCount() ? 1.0f : 0.0f; }),
    kApplication.Call("get_streamedBytes", [] { return 0; }),
    kApplication.Call("CanStreamedLevelBeLoadedByName", &CanStreamedLevelBeLoadedByName),
    kApplication.Call("CanStreamedLevelBeLoaded",
                      [](int32_t levelIndex) { return levelIndex >= 0 && levelIndex < LevelCount(); }),
    // The player's run state (set from the start); there is no editor.
    kApplication.Call("get_isPlaying", &IsPlayerRunning),
    kApplication.Call("get_isEditor", [] { return false; }),
    kApplication.Call("get_isWebPlayer",
                      []
                      {
                          const int32_t platform = GetRuntimePlatform();
                          return platform == 3 || platform == 5;
                      }),
    kApplication.Call("get_platform", &GetRuntimePlatform),
    kApplication.Call("CaptureScreenshot", &CaptureScreenshot),
    kApplication.Call("get_runInBackground", &GetRunInBackground),
    kApplication.Call("set_runInBackground", &SetRunInBackground),
    kApplication.Call("get_dataPath", [] { return NewScriptingStringFromStd(GetDataPath()); }),
    kApplication.Call("get_streamingAssetsPath",
                      [] { return NewScriptingStringFromStd(GetStreamingAssetsPath()); }),
    kApplication.Call("get_persistentDataPath",
                      [] { return NewScriptingStringFromStd(GetPersistentDataPath()); }),
    kApplication.Call("get_temporaryCachePath",
                      [] { return NewScriptingStringFromStd(GetTemporaryCachePath()); }),
    kApplication.Call("get_srcValue", [] { return PlayerSettingsText(&PlayerSettings::srcValue); }),
    kApplication.Call("get_absoluteURL", [] { return PlayerSettingsText(&PlayerSettings::absoluteURL); }),
    kApplication.Call("Internal_ExternalCall", &ExternalCall),
    kApplication.Call("get_vexelVersion", [] { return NewScriptingStringCStr(kVexelVersion); }),
    kApplication.Call("GetBuildVexelVersion", &GetBuildVexelVersion),
    kApplication.Call(
        "GetNumericVexelVersion", [](ScriptingStringPtr version)
        { return static_cast<int32_t>(VersionStringToNumber(ScriptingStringToStd(version).c_str())); }),
    kApplication.Call("get_webSecurityEnabled", [] { return false; }),
    kApplication.Call("get_webSecurityHostUrl", [] { return NewScriptingStringCStr(""); }),
    kApplication.Call("OpenURL", &OpenURL),
    kApplication.Call("CommitSuicide", &CommitSuicide),
    kApplication.Call("get_targetFrameRate", &GetTargetFrameRate),
    kApplication.Call("set_targetFrameRate", &SetTargetFrameRate),
    kApplication.Call("get_systemLanguage", &GetSystemLanguage),
    kApplication.Call("SetLogCallbackDefined", &SetLogCallbackDefined),
    kApplication.Call("get_backgroundLoadingPriority",
                      [] { return GetPreloadManager().GetThreadPriority(); }),
    kApplication.Call("set_backgroundLoadingPriority",
                      [](int32_t priority) { GetPreloadManager().SetThreadPriority(priority); }),
    kApplication.Call("get_internetReachability",
                      [] { return static_cast<int32_t>(GetInternetReachability()); }),
    kApplication.Call(
        "RequestUserAuthorization", [](int32_t mode)
        { return NewScriptAsyncOperation(GetUserAuthorizationManager().RequestUserAuthorization(mode)); }),
    kApplication.Call("HasUserAuthorization",
                      [](int32_t mode) { return GetUserAuthorizationManager().HasUserAuthorization(mode); }),
    kApplication.Call("ReplyToUserAuthorizationRequest", [](bool reply, bool)
                      { GetUserAuthorizationManager().ReplyToUserAuthorizationRequest(reply); }),
    kApplication.Call("GetUserAuthorizationRequestMode_Internal",
                      [] { return GetUserAuthorizationManager().GetPendingMode(); }),
};
} // namespace

void AddApplicationInternalCalls()
{
    AddScriptingInternalCalls(kApplicationCalls);
}
