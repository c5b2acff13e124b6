#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

// Finds managed classes for the class registry. The runtime's type handles are its classes.
class IScriptingTypeProvider
{
public:
    virtual ~IScriptingTypeProvider() = default;
    // (assembly name, namespace, class name) -> the runtime type handle, or null.
    virtual ScriptingClassPtr FindType(const char* assemblyName, const char* nameSpace, const char* name) = 0;
    // The class the registry stores for a type handle.
    virtual ScriptingClassPtr ClassForType(ScriptingClassPtr type) = 0;
    // Gives a handle back.
    virtual void ReleaseType(ScriptingClassPtr type) = 0;
};
