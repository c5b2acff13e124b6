#include "Runtime/Mono/ScriptingRuntime.h"

#include <cstdlib>

#include <mono/jit/jit.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/mono-config.h>
#include <mono/metadata/mono-debug.h>
#include <mono/metadata/threads.h>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/EngineModules.h"
#include "Runtime/Core/Objects/ScriptingObjectHooks.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingLayout.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Serialize/PreloadManager.h"

// Exported by the runtime but missing from its public headers.
extern "C" void mono_set_defaults(int verboseLevel, uint32_t optimizations);
extern "C" uint32_t mono_parse_default_optimizations(const char* text);

namespace
{
using FolderList = core::vector<core::string>;

// Main thread only: created by the runtime start, freed by its stop.
FolderList* g_RuntimeAssemblyFolders = nullptr;
bool g_RuntimeRunning = false;
bool g_ScriptModulesRegistered = false;

core::string JoinSearchPath(const FolderList& folders)
{
    core::string path;
    for (const core::string& folder : folders)
    {
        if (!path.empty())
            path += ':';
        path += folder;
    }
    return path;
}

// The collector suspends threads with signals under this policy, which makes the calls
// between native and managed code several times cheaper. A policy set in the environment
// is kept.
void ChooseThreadSuspendPolicy()
{
    setenv("MONO_THREADS_SUSPEND", "preemptive", 0);
}

// Engine objects pin their wrappers and clear the wrappers' cached pointers through these.
constexpr ScriptingObjectHooks MakeObjectHooks()
{
    ScriptingObjectHooks hooks;
    hooks.newPinnedGCHandle = [](ScriptingObject* wrapper)
    { return NewScriptingGCHandlePinned(reinterpret_cast<ScriptingObjectPtr>(wrapper)); };
    hooks.freeGCHandle = &FreeScriptingGCHandle;
    hooks.setWrapperNativeObject = [](ScriptingObject* wrapper, Object* native)
    { ScriptingObjectSetCachedPointer(reinterpret_cast<ScriptingObjectPtr>(wrapper), native); };
    return hooks;
}

// The loading thread reads script assets and behaviours, which creates managed objects, so
// it runs attached to the runtime's domain.
constexpr PreloadThreadHooks MakeLoadingThreadHooks()
{
    PreloadThreadHooks hooks;
    hooks.recordRuntimeDomain = []() -> void* { return mono_domain_get(); };
    hooks.attachThread = [](void* domain) -> void*
    { return mono_thread_attach(static_cast<MonoDomain*>(domain)); };
    hooks.detachThread = [](void* thread) { mono_thread_detach(static_cast<MonoThread*>(thread)); };
    return hooks;
}

// Installed while the runtime runs.
constexpr ScriptingObjectHooks kObjectHooks = MakeObjectHooks();
constexpr PreloadThreadHooks kLoadingThreadHooks = MakeLoadingThreadHooks();

// Float expressions in scripts keep double intermediates, rounded to float when stored.
void ParseJitOptions()
{
    char option[] = "-O=-float32";
    char* options[] = {option};
    mono_jit_parse_options(1, options);
}
} // namespace

bool InitializeScriptingRuntime(const core::vector<core::string>& assemblyFolders,
                                const core::string& configFolder)
{
    g_RuntimeAssemblyFolders = VEXEL_NEW(FolderList, kMemMono);
    for (size_t i = 0; i < assemblyFolders.size(); ++i)
        LogPrintf("Mono path[%d] = '%s'\n", static_cast<int>(i), assemblyFolders[i].c_str());
    LogPrintf("Mono config path = '%s'\n", configFolder.c_str());

    // The class libraries stay in the runtime's own folders; the script assemblies and
    // their references are found through the search path.
    const core::string searchPath = JoinSearchPath(assemblyFolders);
    mono_set_assemblies_path(searchPath.c_str());
    *g_RuntimeAssemblyFolders = assemblyFolders;

    mono_config_parse(nullptr);
    mono_set_defaults(0, mono_parse_default_optimizations(nullptr));
    ChooseThreadSuspendPolicy();
    ParseJitOptions();
    // Stack traces of scripts carry file and line from the assemblies' debug files.
    mono_debug_init(MONO_DEBUG_FORMAT_MONO);

    MonoDomain* domain = mono_jit_init_version(kScriptingRootDomainName, kScriptingRequestedRuntimeVersion);
    if (domain == nullptr)
        return false;

    mono_thread_set_main(mono_thread_current());
    if (!MeasureScriptingRuntimeLayout(domain))
        return false;
    // Every engine-object wrapper compares through these, so they come with the runtime.
    AddScriptingWrapperInternalCalls();
    g_RuntimeRunning = true;
    HookSlot<ScriptingObjectHooks>::Install(kObjectHooks);
    HookSlot<PreloadThreadHooks>::Install(kLoadingThreadHooks);
    RegisterAllScriptingInternalCalls();
    RunModuleScriptBindingHooks();
    return true;
}

void CleanupScriptingRuntime()
{
    SetLogPreprocessHook(nullptr);
    HookSlot<PreloadThreadHooks>::Remove(kLoadingThreadHooks);
    // The runtime's cleanup stops the thread pool and the other managed threads itself.
    mono_runtime_set_shutting_down();
    mono_jit_cleanup(mono_get_root_domain());
    g_RuntimeRunning = false;
    HookSlot<ScriptingObjectHooks>::Remove(kObjectHooks);
    VEXEL_DELETE(g_RuntimeAssemblyFolders, kMemMono);
    g_RuntimeAssemblyFolders = nullptr;
}

bool IsScriptingRuntimeRunning()
{
    return g_RuntimeRunning;
}

bool IsPlatformAssembly(const char* imageFileName)
{
    core::string path(imageFileName != nullptr ? imageFileName : "");
    for (char& c : path)
    {
        if (c == '\\')
            c = '/';
    }
    const size_t slash = path.rfind('/');
    const core::string folder = slash == core::string::npos ? core::string() : path.substr(0, slash);

    bool platform = false;
    if (g_RuntimeAssemblyFolders != nullptr)
    {
        for (const core::string& candidate : *g_RuntimeAssemblyFolders)
            platform = platform || candidate == folder;
    }
    if (platform)
        LogPrintf("Platform assembly: %s (this message is harmless)\n", imageFileName);
    else
        LogPrintf("Non platform assembly: %s (this message is harmless)\n", imageFileName);
    return platform;
}

void RegisterScriptModules()
{
    LogPrintf("-> registered mono modules %p\n", reinterpret_cast<void*>(&RegisterScriptModules));
    g_ScriptModulesRegistered = true;
}

bool AreScriptModulesRegistered()
{
    return g_ScriptModulesRegistered;
}
