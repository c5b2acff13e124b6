#include "Runtime/Mono/ScriptingRuntime.h"

#include <cstdlib>
#include <string_view>

#include <mono/jit/jit.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/mono-config.h>
#include <mono/metadata/mono-debug.h>
#include <mono/metadata/mono-gc.h>
#include <mono/metadata/threads.h>
#include <mono/utils/mono-logger.h>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/EngineModules.h"
#include "Runtime/Core/Objects/ScriptingObjectHooks.h"
#include "Runtime/Mono/CheckedAssemblyImage.h"
#include "Runtime/Mono/ScriptLogForwarder.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingLayout.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingThreads.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Serialize/PreloadManager.h"

// Exported by the runtime but missing from its public headers.
extern "C" void mono_set_defaults(int verboseLevel, uint32_t optimizations);
extern "C" uint32_t mono_parse_default_optimizations(const char* text);
extern "C" void mono_trace_init();

namespace
{
using FolderList = core::vector<core::string>;

// Main thread only: created by the runtime start, freed by its stop.
FolderList* g_RuntimeAssemblyFolders = nullptr;
bool g_RuntimeRunning = false;
bool g_ScriptModulesRegistered = false;

// The runtime resolves a reference to an assembly by name through this hook before it
// searches anywhere itself: a file of that name in an assembly folder (the first folder that
// has one) is checked before its image is opened, so a damaged one is refused and the
// reference fails in the script instead of the runtime reading the file. Names come from
// the assemblies' metadata: only a plain file name is looked for. Null leaves the name to
// the runtime's own folders (the class libraries). Any attached thread; the folder list is
// written only at start and stop.
MonoAssembly* LoadFromAssemblyFolders(MonoAssemblyName* name, char**, void*)
{
    const char* simpleName = mono_assembly_name_get_name(name);
    if (simpleName == nullptr || g_RuntimeAssemblyFolders == nullptr)
        return nullptr;
    const core::string fileName = core::string(simpleName) + ".dll";
    if (!IsSinglePathComponent(fileName))
        return nullptr;
    for (const core::string& folder : *g_RuntimeAssemblyFolders)
    {
        const core::string path = AppendPathName(folder, fileName);
        if (!IsFileCreated(path))
            continue;
        MonoImageOpenStatus status = MONO_IMAGE_OK;
        MonoImage* image = OpenCheckedAssemblyImage(path, path, status);
        if (image == nullptr)
            return nullptr;
        MonoAssembly* assembly = mono_assembly_load_from_full(image, path.c_str(), &status, 0);
        mono_image_close(image);
        return assembly;
    }
    return nullptr;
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
    hooks.detachThread = [](void* thread)
    {
        mono_thread_detach(static_cast<MonoThread*>(thread));
        ForgetScriptingThreadAttached();
    };
    return hooks;
}

// Installed while the runtime runs.
constexpr ScriptingObjectHooks kObjectHooks = MakeObjectHooks();
constexpr PreloadThreadHooks kLoadingThreadHooks = MakeLoadingThreadHooks();

// The two lines the runtime prints at every start when the version asked for is not one it
// has (the assemblies' version, always run by its own): a warning no one can act on, kept
// off the console.
bool IsRuntimeVersionNotice(const char* text)
{
    constexpr std::string_view kRequested = "WARNING: The requested runtime version \"";
    constexpr std::string_view kDefault = "Using default runtime: ";
    const std::string_view line(text != nullptr ? text : "");
    return line.starts_with(kRequested) || line.starts_with(kDefault);
}

// The runtime's own console text (its notices and its log, which it would write to
// standard output) goes where the engine's console text goes, straight to the stream: it
// is not an engine message. A fatal log entry still ends the process, as the runtime's
// own writer does. The runtime's log is set up first (its start would set it up later and
// replace the writer).
void RouteRuntimeConsoleText()
{
    mono_trace_init();
    mono_trace_set_print_handler(
        [](const char* text, mono_bool)
        {
            if (!IsRuntimeVersionNotice(text))
                fputs(text, GetLogConsoleStream());
        });
    mono_trace_set_log_handler(
        [](const char* domain, const char*, const char* message, mono_bool fatal, void*)
        {
            FILE* stream = GetLogConsoleStream();
            fprintf(stream, "%s%s%s\n", domain != nullptr ? domain : "", domain != nullptr ? ": " : "",
                    message);
            fflush(stream);
            if (fatal)
                abort();
        },
        nullptr);
}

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
    RouteRuntimeConsoleText();
    g_RuntimeAssemblyFolders = VEXEL_NEW(FolderList, kMemMono);
    for (size_t i = 0; i < assemblyFolders.size(); ++i)
        LogPrintf("Mono path[%d] = '%s'\n", static_cast<int>(i), assemblyFolders[i].c_str());
    LogPrintf("Mono config path = '%s'\n", configFolder.c_str());

    // The class libraries and the machine configuration are the installed runtime's, found
    // in its own folders: pointing its root and configuration folders at the assembly
    // folder (mono_set_dirs) would leave it without its core library. The script
    // assemblies and their references are found in the assembly folders by the checking
    // hook rather than through the runtime's search path, which would open a damaged file
    // unchecked.
    *g_RuntimeAssemblyFolders = assemblyFolders;
    mono_install_assembly_preload_hook(&LoadFromAssemblyFolders, nullptr);

    mono_config_parse(nullptr);
    mono_set_defaults(0, mono_parse_default_optimizations(nullptr));
    ChooseThreadSuspendPolicy();
    ParseJitOptions();
    // Stack traces of scripts carry file and line from the assemblies' debug files.
    mono_debug_init(MONO_DEBUG_FORMAT_MONO);

    MonoDomain* domain = mono_jit_init_version(kScriptingRootDomainName, kScriptingRequestedRuntimeVersion);
    if (domain == nullptr)
        return false;

    // The legacy policy for unhandled exceptions (threads other than the main thread end
    // alone) cannot be chosen: this runtime keeps its setter internal and ignores the
    // configuration element. The engine's calls into scripts catch what they throw, so only
    // threads that scripts start themselves meet the current policy.
    mono_thread_set_main(mono_thread_current());
    if (!MeasureScriptingRuntimeLayout(domain))
        return false;
    // Every engine-object wrapper compares through these, so they come with the runtime.
    AddScriptingWrapperInternalCalls();
    g_RuntimeRunning = true;
    HookSlot<ScriptingObjectHooks>::Install(kObjectHooks);
    HookSlot<PreloadThreadHooks>::Install(kLoadingThreadHooks);
    HookSlot<ScriptLogHooks>::Install(kScriptLogForwarder);
    RegisterAllScriptingInternalCalls();
    RunModuleScriptBindingHooks();
    return true;
}

void CleanupScriptingRuntime()
{
    SetLogPreprocessHook(nullptr);
    HookSlot<ScriptLogHooks>::Remove(kScriptLogForwarder);
    HookSlot<PreloadThreadHooks>::Remove(kLoadingThreadHooks);
    // The runtime's cleanup stops the thread pool and the other managed threads itself.
    mono_runtime_set_shutting_down();
    mono_jit_cleanup(mono_get_root_domain());
    ForgetScriptingThreadAttached();
    g_RuntimeRunning = false;
    HookSlot<ScriptingObjectHooks>::Remove(kObjectHooks);
    VEXEL_DELETE(g_RuntimeAssemblyFolders, kMemMono);
    g_RuntimeAssemblyFolders = nullptr;
}

bool IsScriptingRuntimeRunning()
{
    return g_RuntimeRunning;
}

void CollectManagedHeap()
{
    if (g_RuntimeRunning)
        mono_gc_collect(mono_gc_max_generation());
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
