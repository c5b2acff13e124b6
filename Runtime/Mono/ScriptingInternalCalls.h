#pragma once

// The native bodies of the script API's internal calls. Binding families add their tables
// before the runtime starts; the start registers them all before any script runs. A table
// added while the runtime runs is registered at once.
//
// A table names its managed class once and each call's managed method once:
//
//   const ScriptingClassCalls kQualitySettings("VexelEngine.QualitySettings");
//   const ScriptingInternalCall kQualitySettingsCalls[] = {
//       kQualitySettings.Call("get_names", &LevelNames),
//       kQualitySettings.Call("set_currentLevel", [](int32_t index) { ... }),
//   };
//
// registers "VexelEngine.QualitySettings::get_names" and so on. The templates that make
// call bodies from native accessors are in ScriptingAccessors.h.

#include <cstddef>
#include <type_traits>

#include "Runtime/Core/Memory/dynamic_array.h"

struct ScriptingInternalCall
{
    // "Namespace.Class", the managed class that declares the method.
    const char* className;
    // The managed method as the runtime names it: "SetKeys", "get_lodBias",
    // "INTERNAL_CALL_SetCursor".
    const char* methodName;
    const void* function;
};

// Makes the rows of one managed class.
class ScriptingClassCalls
{
public:
    explicit constexpr ScriptingClassCalls(const char* className) : m_ClassName(className) {}

    // function: a function pointer or a lambda without captures, whose parameters and result
    // are what the managed declaration passes (see ScriptingAccessors.h).
    template <class Function> ScriptingInternalCall Call(const char* methodName, Function function) const
    {
        static_assert(std::is_function_v<std::remove_pointer_t<decltype(+function)>>,
                      "an internal call is a plain function");
        return {m_ClassName, methodName, reinterpret_cast<const void*>(+function)};
    }

private:
    const char* m_ClassName;
};

// The table must outlive the runtime (binding families pass static arrays). Main thread
// only: a call from another thread is logged as an assertion and the table is not added.
void AddScriptingInternalCalls(const ScriptingInternalCall* calls, size_t count);

template <size_t N> void AddScriptingInternalCalls(const ScriptingInternalCall (&calls)[N])
{
    AddScriptingInternalCalls(calls, N);
}

// Registers every table added so far with the runtime; run by the runtime start.
void RegisterAllScriptingInternalCalls();

// Every row of every table added so far, in the order added: what the completeness check of
// the binding families compares with the engine assembly's declarations.
dynamic_array<ScriptingInternalCall> GetAddedScriptingInternalCalls();
