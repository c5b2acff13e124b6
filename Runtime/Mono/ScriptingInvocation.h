#pragma once

// Every call from engine code into a managed method goes through an invocation object. It
// checks the call, runs it, and keeps the exception it threw; a thrown exception never
// reaches engine code and is logged with the context object unless logging is off.
// Invocations live on the caller's stack and allocate no engine memory.

#include <cstdint>

#include "Runtime/Mono/ScriptingTypes.h"

// Up to kMaxArguments typed arguments, in order. The Add operations do not check the count.
struct ScriptingArguments
{
    static constexpr int kMaxArguments = 10;

    enum ArgumentKind
    {
        kBoolean = 0,
        kInt = 1,
        kFloat = 2,
        kString = 3,
        kObject = 4,
        kArray = 6,
    };

    void AddBool(bool value);
    void AddInt(int32_t value);
    void AddFloat(float value);
    // UTF-8; invalid text gives the empty string.
    void AddString(const char* utf8);
    void AddObject(ScriptingObjectPtr object);
    void AddArray(ScriptingArrayPtr array);

    // What the runtime receives for each argument.
    void** InArgs() { return arguments; }

    // Storage of bool, int and float arguments (a bool in the low byte).
    int32_t values[kMaxArguments] = {};
    // The address of the value slot for bool, int and float; the object itself otherwise.
    void* arguments[kMaxArguments] = {};
    int32_t kinds[kMaxArguments] = {};
    int32_t count = 0;
};

class ScriptingInvocationNoArgs
{
public:
    // Inline: script dispatch builds one per call.
    ScriptingInvocationNoArgs() = default;
    explicit ScriptingInvocationNoArgs(ScriptingMethodPtr invokedMethod) : method(invokedMethod) {}
    virtual ~ScriptingInvocationNoArgs() = default;

    // Clears the slot, calls, stores and (with logging on) logs a thrown exception. The
    // result, or null when the call threw.
    virtual ScriptingObjectPtr Invoke(ScriptingExceptionPtr* exception);
    // Logs why the call may not be made.
    virtual bool Check();

    ScriptingObjectPtr InvokeDiscardingException();
    ScriptingObjectPtr InvokeIfValid();
    // True when the call did not throw and returned true.
    bool InvokeReturningBool(ScriptingExceptionPtr* exception);

    ScriptingMethodPtr method = nullptr;
    ScriptingObjectPtr object = nullptr;
    // Context object of logged messages; 0 for none.
    int32_t logContextInstanceID = 0;
    ScriptingClassPtr classContext = nullptr;
    bool logException = true;
    ScriptingExceptionPtr exception = nullptr;

protected:
    ScriptingObjectPtr InvokeWith(void** arguments, ScriptingExceptionPtr* exception);
};

class ScriptingInvocation : public ScriptingInvocationNoArgs
{
public:
    ScriptingInvocation();
    explicit ScriptingInvocation(ScriptingMethodPtr method);
    // The method is found through the method registry with flags 0.
    ScriptingInvocation(ScriptingClassPtr klass, const char* methodName);

    ScriptingObjectPtr Invoke(ScriptingExceptionPtr* exception) override;
    // The base checks, then the argument count and the class of each object argument.
    bool Check() override;
    // Lowers the argument count to the method's parameter count when it is larger.
    void AdjustArgumentCount();

    ScriptingArguments& Arguments() { return m_Arguments; }
    void AddBool(bool value) { m_Arguments.AddBool(value); }
    void AddInt(int32_t value) { m_Arguments.AddInt(value); }
    void AddFloat(float value) { m_Arguments.AddFloat(value); }
    void AddString(const char* utf8) { m_Arguments.AddString(utf8); }
    void AddObject(ScriptingObjectPtr value) { m_Arguments.AddObject(value); }
    void AddArray(ScriptingArrayPtr value) { m_Arguments.AddArray(value); }

private:
    ScriptingArguments m_Arguments;
};

// Static calls by name. Missing classes or methods are logged; the result is null then.
ScriptingObjectPtr CallScriptingMethodByName(ScriptingClassPtr klass, const char* methodName,
                                             void** arguments, ScriptingExceptionPtr* exception);
ScriptingObjectPtr CallScriptingMethodByClassName(const char* className, const char* methodName,
                                                  void** arguments, ScriptingExceptionPtr* exception);
// Calls a static method on an attached thread; a thrown exception is logged.
ScriptingObjectPtr CallScriptingMethodLogged(MonoMethod* method, void** arguments,
                                             ScriptingExceptionPtr* exception);

// Logs the exception's message (after the prefix) and stack trace as an exception entry.
void LogScriptingException(ScriptingExceptionPtr exception, int32_t contextInstanceID, const char* prefix);
// The method called on the target (null for a static method) with the arguments as the
// runtime takes them (values by address, references as they are); a thrown exception is
// stored in *exception and not logged. The caller checks the thread is attached.
ScriptingObjectPtr InvokeScriptingMethod(MonoMethod* method, void* target, void** arguments,
                                         ScriptingExceptionPtr* exception);
// The same with the arguments in a managed object array.
ScriptingObjectPtr InvokeScriptingMethodWithArray(MonoMethod* method, ScriptingObjectPtr target,
                                                  ScriptingArrayPtr arguments,
                                                  ScriptingExceptionPtr* exception);
