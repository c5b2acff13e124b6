#pragma once

// The class registry: finds managed classes by assembly, namespace and name through the type
// provider and remembers every answer, missing classes included. Main thread only.

#include <utility>

#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Mono/ScriptingTypes.h"

class IScriptingTypeProvider;

class ScriptingTypeRegistry
{
public:
    explicit ScriptingTypeRegistry(IScriptingTypeProvider& provider);

    ScriptingClassPtr GetClass(const char* assemblyName, const char* nameSpace, const char* name);
    ScriptingClassPtr GetClassForType(ScriptingTypePtr type);
    // Forgets every answer (assembly reload).
    void Clear();

private:
    // (namespace "." name, or the name alone without a namespace; assembly name)
    using ClassKey = std::pair<core::string, core::string>;

    IScriptingTypeProvider& m_Provider;
    core::map<ClassKey, ScriptingClassPtr, kMemMono> m_ClassesByName;
    core::map<ScriptingTypePtr, ScriptingClassPtr, kMemMono> m_ClassesByType;
};
