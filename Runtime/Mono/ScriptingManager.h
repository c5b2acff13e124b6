#pragma once

// The runtime-neutral half of the scripting host: the class and method registries with the
// provider and factory behind them, the common classes, the two-way mapping between engine
// class IDs and managed classes, and the runtime script set. Only MonoManager derives from
// it. Main thread only.

#include <utility>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingTypes.h"

class IScriptingMethodFactory;
class IScriptingTypeProvider;
class ScriptingMethodRegistry;
class ScriptingTypeRegistry;

class ScriptingManager
{
public:
    // Takes ownership of the factory; the provider is not owned.
    ScriptingManager(IScriptingTypeProvider& provider, IScriptingMethodFactory* factory);
    virtual ~ScriptingManager();
    ScriptingManager(const ScriptingManager&) = delete;
    ScriptingManager& operator=(const ScriptingManager&) = delete;

    // Rebuilds both class tables after the assemblies are loaded.
    virtual void RebuildClassIDToScriptingClass();
    virtual bool ReservedFlagQuery() const { return false; }

    ScriptingTypeRegistry& GetTypeRegistry() { return *m_TypeRegistry; }
    ScriptingMethodRegistry& GetMethodRegistry() { return *m_MethodRegistry; }
    CommonScriptingClasses& GetCommonClasses() { return m_CommonClasses; }

    // The managed class of the class ID, or of its nearest ancestor that has one; null for
    // an ID outside the table.
    ScriptingClassPtr ClassIDToScriptingClass(int32_t classID) const;
    // The class ID whose own managed class this is; -1 when none.
    int32_t ClassIDForScriptingClass(ScriptingClassPtr klass) const;
    // A new object of the class, no constructor run; null for null.
    ScriptingObjectPtr InstantiateClass(ScriptingClassPtr klass) const;

protected:
    // Indexed by class ID.
    dynamic_array<ScriptingClassPtr> m_ClassIDToScriptingClass{kMemMono};

private:
    using ClassAndID = std::pair<ScriptingClassPtr, int32_t>;

    CommonScriptingClasses m_CommonClasses{};
    // Sorted by class address.
    dynamic_array<ClassAndID> m_ScriptingClassToClassID{kMemMono};
    IScriptingMethodFactory* m_MethodFactory;
    ScriptingTypeRegistry* m_TypeRegistry;
    ScriptingMethodRegistry* m_MethodRegistry;
};
