#pragma once

// The engine's names for the managed runtime's handles. Engine code outside this folder
// uses these names and the functions of the Scripting*.h headers, never the runtime's
// interface directly.

#include <cstdint>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

using ScriptingObjectPtr = MonoObject*;
using ScriptingStringPtr = MonoString*;
using ScriptingArrayPtr = MonoArray*;
using ScriptingExceptionPtr = MonoObject*;
using ScriptingClassPtr = MonoClass*;
using ScriptingTypePtr = MonoType*;
using ScriptingFieldPtr = MonoClassField*;
using ScriptingImagePtr = MonoImage*;
using ScriptingSystemTypeObjectPtr = MonoReflectionType*;
// A runtime handle number; 0 is no handle.
using ScriptingGCHandle = uint32_t;

// The engine's handle of a managed method. Made and deleted only by the method factory,
// kept by the method registry.
struct ScriptingMethod
{
    MonoMethod* monoMethod = nullptr;
    // An unmanaged entry point (ScriptingCompiledCode) for instance methods of classes that
    // take no parameters and return nothing; null otherwise. Lets callers skip the
    // runtime's invoke path.
    void* compiledCode = nullptr;
    bool isInstance = false;
};
using ScriptingMethodPtr = ScriptingMethod*;

// Method search flags of the method factory and the method registry.
enum ScriptingMethodSearchFlags
{
    kScriptingMethodAny = 0,
    kScriptingMethodInstanceOnly = 1,
    kScriptingMethodStaticOnly = 2,
    kScriptingMethodNoArguments = 4,
    // Registry only: this class, not its base classes.
    kScriptingMethodDontSearchBaseClasses = 8,
};

// What a managed method's unmanaged entry point looks like.
using ScriptingCompiledCode = void (*)(MonoObject* self, MonoException** exception);
