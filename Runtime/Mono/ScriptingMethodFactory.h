#pragma once

// Makes the engine's method handles. The method registry owns the handles and asks the
// factory to make and delete them.

#include "Runtime/Mono/ScriptingTypes.h"

class IScriptingMethodFactory
{
public:
    virtual ~IScriptingMethodFactory() = default;
    // The first method of the class itself (base classes are not searched) with the name
    // that passes the search flags, as a new handle; null when none does.
    virtual ScriptingMethodPtr FindMethod(ScriptingClassPtr klass, const char* name, int searchFlags) = 0;
    // A new handle of the runtime method; null when its signature cannot be loaded.
    virtual ScriptingMethodPtr Produce(MonoMethod* method) = 0;
    virtual void Release(ScriptingMethodPtr method) = 0;
};

class ScriptingMethodFactory_Mono : public IScriptingMethodFactory
{
public:
    ScriptingMethodPtr FindMethod(ScriptingClassPtr klass, const char* name, int searchFlags) override;
    ScriptingMethodPtr Produce(MonoMethod* method) override;
    void Release(ScriptingMethodPtr method) override;
};

// True when a method of this signature passes the search flags (instance, static,
// parameterless).
bool ScriptingMethodPassesSearchFlags(bool isInstance, int parameterCount, int searchFlags);
