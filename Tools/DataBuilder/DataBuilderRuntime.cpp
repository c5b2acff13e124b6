#include "Tools/DataBuilder/DataBuilderRuntime.h"

#include <algorithm>
#include <cstdio>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/ObjectModelStartup.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Player/Engine/EngineSubsystems.h"

namespace
{
// The one start of the managed runtime in this process, and how it went.
struct ScriptingStart
{
    bool attempted = false;
    bool started = false;
    core::string dataFolder;
    core::vector<core::string> assemblies;
    core::string error;
    MonoManager* manager = nullptr;
};

ScriptingStart& GetScriptingStart()
{
    static ScriptingStart start;
    return start;
}

bool StartScripting(ScriptingStart& start)
{
    const core::string managed = AppendPathName(start.dataFolder, kManagedFolderName);
    if (!IsDirectoryCreated(managed))
    {
        start.error = Format("the script assemblies' folder %s is missing", managed.c_str());
        return false;
    }
    if (!IsFileCreated(AppendPathName(managed, kEngineAssemblyName)))
    {
        start.error = Format("the engine assembly \"%s\" is not in %s", kEngineAssemblyName, managed.c_str());
        return false;
    }
    // The bindings are added before the runtime starts, which registers them.
    RunEngineSubsystemStep(GetEngineSubsystems(), &EngineSubsystem::addScriptBindings);
    if (!InitializeScriptingRuntime({managed}, managed))
    {
        start.error = Format("the managed runtime does not start on %s", managed.c_str());
        return false;
    }
    Object* object = CreateObjectOfClass(ClassID::MonoManager, 0, kMemManager, kCreateObjectDefault);
    if (object == nullptr)
    {
        start.error = "the scripting host cannot be created";
        return false;
    }
    start.manager = static_cast<MonoManager*>(object);
    core::vector<core::string> names = {kEngineAssemblyName, kEditorAssemblyName, kGamePluginsAssemblyName};
    // A name that is not a file of the folder is left out; the host skips missing files.
    for (const core::string& assembly : start.assemblies)
        if (IsConfinedRelativePath(assembly) &&
            std::find(names.begin(), names.end(), assembly) == names.end())
            names.push_back(assembly);
    start.manager->SetAssemblyNames(names);
    // The host finds its assemblies below the base path, as the player's below its data
    // folder; the builder's own paths are its caller's, so the base path is put back.
    const core::string basePath = GetBasePath();
    SetBasePath(start.dataFolder);
    start.manager->PostLoad(0);
    SetBasePath(basePath);
    return true;
}
// The runtime's start and the host's first load say a good deal on the console: the
// runtime's paths and the version it runs for the one asked, each assembly loaded, the
// reload's time, and that behaviours exist before the scripts load (which holds in the
// builder, whose behaviours are made before their script fields need the runtime). A good
// build keeps that to itself; a failed start shows it on standard error before its error.
bool StartScriptingQuietly(ScriptingStart& start)
{
    FILE* const kept = std::tmpfile();
    FILE* const previous = kept != nullptr ? SetLogConsoleStream(kept) : nullptr;
    const bool started = StartScripting(start);
    if (kept == nullptr)
        return started;
    SetLogConsoleStream(previous);
    if (!started)
    {
        std::rewind(kept);
        char buffer[4096];
        for (size_t got; (got = std::fread(buffer, 1, sizeof(buffer), kept)) > 0;)
            std::fwrite(buffer, 1, got, stderr);
    }
    std::fclose(kept);
    return started;
}
} // namespace

void StartDataBuilderRuntime()
{
    // Every class the player installs, script assets, script behaviours and the scripting
    // host among them: they are built from their transfers alone until a description sets
    // script fields (StartDataBuilderScripting).
    StartObjectModel(GetEngineSubsystems());
    // Empty, as the player's before its resource file is registered: objects whose reset
    // looks for a built-in resource (a material's default shader) find none.
    CreateBuiltinResourceTables();
}

bool StartDataBuilderScripting(const core::string& dataFolder,
                               const core::vector<core::string>& scriptAssemblies, core::string& error)
{
    ScriptingStart& start = GetScriptingStart();
    if (!start.attempted)
    {
        start.attempted = true;
        start.dataFolder = dataFolder;
        start.assemblies = scriptAssemblies;
        start.started = StartScriptingQuietly(start);
    }
    else if (start.dataFolder != dataFolder || start.assemblies != scriptAssemblies)
    {
        error =
            Format("the managed runtime was started on %s already, with other assemblies or another folder",
                   start.dataFolder.c_str());
        return false;
    }
    if (!start.started)
        error = start.error;
    return start.started;
}

void KeepDataBuilderScriptingHost()
{
    const ScriptingStart& start = GetScriptingStart();
    if (start.manager != nullptr && FindMonoManager() != start.manager)
        SetManagerPtrInContext(kMonoManagerIndex, start.manager);
}

void StopDataBuilderRuntime()
{
    ScriptingStart& start = GetScriptingStart();
    if (start.manager != nullptr)
    {
        DeleteObject(start.manager);
        start.manager = nullptr;
    }
    if (start.started && IsScriptingRuntimeRunning())
        CleanupScriptingRuntime();
    DestroyBuiltinResourceTables();
    ShutdownObjectModel();
}
