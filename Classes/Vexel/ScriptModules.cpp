/*
 * Holds two fixed tables, module names and native symbols, and hides both until registration has
 * run. RegisterScriptModulesAndSymbols raises the shared flag, and the two getters return an empty
 * span while it is down. The spans view static arrays, so they stay valid for the life of the
 * process and callers own nothing.
 */
#include "Classes/Vexel/ScriptModules.h"

#include "Classes/AdBanner/AdBannerEntryPoints.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Platform/MotionSensors.h"
#include "Runtime/Platform/PlatformObject.h"

namespace
{
constexpr const char* kScriptModules[] = {
    "GamePlugins", "GameScripts", "Mono.Security", "System.Core", "System", "VexelEngine", "mscorlib",
};

template <class Function> constexpr NativeSymbol Symbol(const char* name, Function* function)
{
    return {name, reinterpret_cast<const void*>(function)};
}

// Const and not constexpr, because the reinterpret_cast of a function address in Symbol is not a
// constant expression.
const NativeSymbol kNativeSymbols[] = {
    Symbol("installAdMobIOS_", &installAdMobIOS_),
    Symbol("addTestDeviceIDIOS_", &addTestDeviceIDIOS_),
    Symbol("hideAdIOS_", &hideAdIOS_),
    Symbol("showAdIOS_", &showAdIOS_),
    Symbol("refreshAdIOS_", &refreshAdIOS_),
    Symbol("releaseAdMobIOS_", &releaseAdMobIOS_),
    Symbol("isIpadAdMob_", &isIpadAdMob_),
    Symbol("VexelNSObject_RetainObject", &VexelNSObject_RetainObject),
    Symbol("VexelNSObject_ReleaseObject", &VexelNSObject_ReleaseObject),
    Symbol("VexelNSError_Code", &VexelNSError_Code),
    Symbol("VexelNSError_Description", &VexelNSError_Description),
    Symbol("VexelNSError_Reason", &VexelNSError_Reason),
    Symbol("VexelNSNotification_Name", &VexelNSNotification_Name),
};

// Main thread.
bool g_Registered = false;
} // namespace

void RegisterScriptModulesAndSymbols()
{
    SetGyroscopeUpdatesAllowed(false);
    // Raised before the modules are registered, so a getter called from inside
    // RegisterScriptModules already sees the full tables.
    g_Registered = true;
    RegisterScriptModules();
}

std::span<const char* const> GetRegisteredScriptModules()
{
    if (!g_Registered)
        return {};
    return kScriptModules;
}

std::span<const NativeSymbol> GetRegisteredNativeSymbols()
{
    if (!g_Registered)
        return {};
    return kNativeSymbols;
}
