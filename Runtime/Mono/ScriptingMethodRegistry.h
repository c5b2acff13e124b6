#pragma once

// The method registry: finds methods of managed classes by name (searching base classes
// unless told not to) through the method factory, and owns the handles it made. Every
// answer is remembered, missing methods included. Main thread only.

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Mono/ScriptingTypes.h"

class IScriptingMethodFactory;

class ScriptingMethodRegistry
{
public:
    explicit ScriptingMethodRegistry(IScriptingMethodFactory& factory);
    ~ScriptingMethodRegistry();
    ScriptingMethodRegistry(const ScriptingMethodRegistry&) = delete;
    ScriptingMethodRegistry& operator=(const ScriptingMethodRegistry&) = delete;

    // searchFlags: ScriptingMethodSearchFlags.
    ScriptingMethodPtr GetMethod(ScriptingClassPtr klass, const char* name,
                                 int searchFlags = kScriptingMethodAny);
    // The handle of a runtime method, made once.
    ScriptingMethodPtr GetMethodHandle(MonoMethod* method);
    // Appends every method of the class that passes the flags, then those of its base
    // classes (unless kScriptingMethodDontSearchBaseClasses).
    void CollectMethods(ScriptingClassPtr klass, dynamic_array<ScriptingMethodPtr>& methods, int searchFlags);
    // Deletes every handle once and forgets every answer (assembly reload).
    void Clear();

private:
    // Null entries stand for a lookup that found nothing.
    using MethodList = dynamic_array<ScriptingMethodPtr>;
    using MethodsByName = core::map<core::string, MethodList, kMemMono>;

    IScriptingMethodFactory& m_Factory;
    core::map<ScriptingClassPtr, MethodsByName, kMemMono> m_MethodsByClass;
    core::map<MonoMethod*, ScriptingMethodPtr, kMemMono> m_MethodsByRuntimeMethod;
};
