#pragma once

// The scripting host: knows the game's script assemblies, loads them from the data folder's
// "Managed" folder into the runtime, keeps one image per assembly and answers class lookups
// for the class registry. Main thread only.

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/EngineSubsystem.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Mono/IScriptingTypeProvider.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Serialize/ObjectTransfer.h"

// The assembly file names. Index 0 of the names is the engine assembly; index 1 is handled
// like it but never loaded by the player; the game's assemblies follow.
constexpr const char* kEngineAssemblyName = "VexelEngine.dll";
constexpr const char* kEditorAssemblyName = "VexelEditor.dll";
constexpr const char* kGamePluginsAssemblyName = "GamePlugins.dll";
constexpr const char* kGameScriptsAssemblyName = "GameScripts.dll";
// The data folder's sub-folder that holds them.
constexpr const char* kManagedFolderName = "Managed";

class MonoManager : public ScriptingManager, public IScriptingTypeProvider
{
public:
    // Which assembly indexes a load covers.
    using AssemblyMask = core::vector<bool>;

    MonoManager(MemoryLabel label, ObjectCreationMode mode);
    ~MonoManager() override;
    // The serialized form, for every transfer visitor (MonoManagerTransfer.h).
    DECLARE_OBJECT_SERIALIZE(MonoManager)

    int32_t GetClassID() const override { return ClassID::MonoManager; }
    // Loads every script assembly that exists; the mode is not looked at.
    void PostLoad(int32_t mode) override;

    void RebuildClassIDToScriptingClass() override;
    // Fills the common classes and tells the stack-trace utility the project folder.
    void SetupCommonClasses();

    ScriptingClassPtr FindType(const char* assemblyName, const char* nameSpace, const char* name) override;
    ScriptingClassPtr ClassForType(ScriptingClassPtr type) override { return type; }
    void ReleaseType(ScriptingClassPtr) override {}

    // The core library first, then each loaded image in index order.
    ScriptingClassPtr FindClass(const char* nameSpace, const char* name) const;
    // In the image of the named assembly; a name not in the list is looked for among the
    // assemblies the runtime has loaded (without its ".dll"). "Outer/Inner" names a nested
    // class.
    ScriptingClassPtr FindScriptClass(const char* className, const char* nameSpace,
                                      const char* assemblyName) const;
    // The class in namespace "VexelEngine" of the engine assembly; a missing one is
    // reported unless optional.
    ScriptingClassPtr GetEngineScriptingClass(const char* className, bool optional) const;

    int GetAssemblyIndex(const char* assemblyName) const;
    int GetAssemblyIndexFromImage(ScriptingImagePtr image) const;
    ScriptingImagePtr GetImage(int assemblyIndex) const;
    ScriptingImagePtr GetEngineImage() const { return GetImage(0); }
    // "Managed/<name>", relative to the application base path.
    core::string GetAssemblyPath(int assemblyIndex) const;

    const core::vector<core::string>& GetAssemblyNames() const { return m_AssemblyNames; }
    void SetAssemblyNames(const core::vector<core::string>& names) { m_AssemblyNames = names; }

    // A new managed object of the class ID's managed class, constructor not run; null for
    // a class ID without one.
    ScriptingObjectPtr CreateObjectForClassID(int32_t classID) const;

    // The assemblies that exist: bit 0 whenever there are names, never bit 1, bit i >= 2
    // when the file exists.
    AssemblyMask GetAvailableAssemblyMask() const;
    // 0 when the engine assembly loaded, 2 when it failed (nothing else is loaded then).
    int ReloadAssembly();
    // Loads the game's assemblies and rebuilds the tables; true when a load failed.
    bool EndReloadAssembly(const AssemblyMask& mask);
    // Loads the assemblies whose bit is set; true when a load failed.
    bool LoadAssemblies(const AssemblyMask& mask);

private:
    ScriptingImagePtr LoadAssemblyImage(int assemblyIndex);
    // Every live script behaviour lets go of its script instance, in execution order (ties by
    // instance ID), through the script classes' hook.
    void ReleaseScriptInstances();
    // Every live object lets go of its managed wrapper.
    void ReleaseManagedWrappers();
    void ClearAssemblyTables();

    dynamic_array<ScriptingImagePtr> m_Images{kMemMono};
    core::vector<core::string> m_AssemblyNames;
    // Parallel to the class-ID table: the managed class's table in the current domain.
    dynamic_array<MonoVTable*> m_ClassIDToVTable{kMemMono};
    double m_ReloadStartTime = 0.0;
};

// Gives the MonoManager class its factory; run before the core classes are registered.
void InstallMonoManagerClass();

// The manager, or null while none exists.
MonoManager* FindMonoManager();
MonoManager& GetMonoManager();
ScriptingManager& GetScriptingManager();
// The manager's class for the type a System.Type object describes; null for null.
ScriptingClassPtr ScriptingClassFromSystemType(ScriptingSystemTypeObjectPtr type);

// The static method or any overload of it, on the class found in "VexelEngine",
// "VexelEditor" or "VexelEditorInternal" in that order; null when either is missing.
MonoMethod* FindMethodByClassName(const char* className, const char* methodName);
ScriptingObjectPtr CreateObjectForClassID(int32_t classID);
ScriptingClassPtr GetEngineScriptingClass(const char* className, bool optional = false);
// The managed post-processing of a stack text. The output is empty when no call is made and
// stays as it was when the call throws.
void PostprocessStackTrace(const char* stackTrace, core::string& output);

// The subsystem's row of the engine's table, with the rows it needs.
extern const EngineSubsystem kScriptingRuntimeSubsystem;
