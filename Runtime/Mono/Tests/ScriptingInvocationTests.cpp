/*
 * Checks calls from native code into scripts and the lookups behind them. A ScriptingInvocation
 * takes a method, an object and arguments; Check validates them, and the invoke functions run the
 * method and report what it throws. Methods come from a registry that caches what a factory finds,
 * and classes from a similar registry. The fixtures' counter fields show whether a script method
 * really ran, while LogCapture shows which messages were logged. Lookups need the assemblies
 * loaded, so tests start the runtime before using them.
 */
#include <algorithm>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingMethodFactory.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingTypeRegistry.h"
#include "Runtime/Mono/Tests/MonoTestHarness.h"

using namespace monotest;

namespace
{
// Goes through the manager's registry, so asking twice gives the same record. The registry owns
// it, and callers do not release it.
ScriptingMethodPtr Method(const char* className, const char* name, int flags = kScriptingMethodAny)
{
    return GetMonoManager().GetMethodRegistry().GetMethod(TestClass(className), name, flags);
}

// Reads the field through Mono directly, so the evidence that a method ran does not depend on the
// invocation code under test.
int Counter(ScriptingObjectPtr target)
{
    int counter = 0;
    mono_field_get_value(target, mono_class_get_field_from_name(TestClass("Target"), "counter"), &counter);
    return counter;
}

// Counts how often the factory is asked, to see what the registry caches.
class CountingFactory : public ScriptingMethodFactory_Mono
{
public:
    // Counts before searching, so misses are counted as well as hits.
    ScriptingMethodPtr FindMethod(ScriptingClassPtr klass, const char* name, int searchFlags) override
    {
        ++finds;
        return ScriptingMethodFactory_Mono::FindMethod(klass, name, searchFlags);
    }
    int finds = 0;
};
} // namespace

TEST(ScriptingInvocation, CheckRefusesCallsThatCannotBeMade)
{
    StartRuntimeAndLoadAssemblies();
    ScriptingObjectPtr target = NewScriptingObject(TestClass("Target"));
    LogCapture capture;

    // Without a method there is nothing to name in the message, so this case is refused first and
    // with a text of its own.
    ScriptingInvocation noMethod;
    noMethod.logContextInstanceID = 17;
    EXPECT_FALSE(noMethod.Check());
    ScriptingInvocation noObject(Method("Target", "Tick"));
    EXPECT_FALSE(noObject.Check());
    // An object given to a static method is refused, just as a missing one is for an instance
    // method; it is not silently ignored.
    ScriptingInvocation staticWithObject(Method("Target", "StaticMethod"));
    staticWithObject.object = target;
    EXPECT_FALSE(staticWithObject.Check());
    EXPECT_EQ(capture.Texts(),
              (std::vector<std::string>{
                  "Failed to call function because it was null",
                  "Failed to call instance function Tick because the no object was provided",
                  "Failed to call static function StaticMethod because an object was provided"}));

    ScriptingInvocation good(Method("Target", "Tick"));
    good.object = target;
    EXPECT_TRUE(good.Check());
    // Tick returns nothing, so null here does not mean failure. The counter is what proves the
    // call was made.
    EXPECT_EQ(good.InvokeIfValid(), nullptr);
    EXPECT_EQ(Counter(target), 1);
    // The form without arguments follows the same checks and acts on the same object, which takes
    // the counter from 1 to 2.
    ScriptingInvocationNoArgs bare(Method("Target", "Tick"));
    bare.object = target;
    EXPECT_TRUE(bare.Check());
    bare.InvokeIfValid();
    EXPECT_EQ(Counter(target), 2);
}

TEST(ScriptingInvocation, ArgumentsMustMatchTheParameters)
{
    StartRuntimeAndLoadAssemblies();
    ScriptingObjectPtr target = NewScriptingObject(TestClass("Target"));
    ScriptingInvocation invocation(Method("Target", "TwoInts"));
    invocation.object = target;
    invocation.AddInt(4);
    invocation.AddInt(2);
    // A third argument for a method with two parameters. Check refuses the surplus until
    // AdjustArgumentCount drops it.
    invocation.AddInt(9);
    EXPECT_FALSE(invocation.Check());
    invocation.AdjustArgumentCount();
    EXPECT_TRUE(invocation.Check());
    invocation.InvokeIfValid();
    // The digits show that 4 and 2 arrived in that order and that the 9 was left out.
    EXPECT_EQ(Counter(target), 42);

    // Objects are tested against the parameter's class: an instance of Base is refused, while a
    // Transform is accepted as a component.
    ScriptingInvocation component(Method("Target", "TakesComponent"));
    component.object = target;
    component.AddObject(NewScriptingObject(TestClass("Base")));
    EXPECT_FALSE(component.Check());
    ScriptingInvocation derivedComponent(Method("Target", "TakesComponent"));
    derivedComponent.object = target;
    derivedComponent.AddObject(NewScriptingObject(EngineClass("Transform")));
    EXPECT_TRUE(derivedComponent.Check());
    derivedComponent.InvokeIfValid();
    EXPECT_EQ(Counter(target), 1);
}

TEST(ScriptingInvocation, ResultsOfEveryArgumentKind)
{
    StartRuntimeAndLoadAssemblies();
    ScriptingObjectPtr target = NewScriptingObject(TestClass("Target"));
    ScriptingInvocation echo(Method("Target", "Echo"));
    echo.object = target;
    // The last two bytes are one character in UTF-8. It has to survive the conversion to a managed
    // string and back.
    echo.AddString("caf\xc3\xa9");
    EXPECT_EQ(ToStd(echo.InvokeDiscardingException()), "caf\xc3\xa9");

    // Built from a class and a name, which also records the class as context. The method is
    // static, so no object is set.
    ScriptingInvocation increment(TestClass("Target"), "StaticWithInt");
    EXPECT_EQ(increment.classContext, TestClass("Target"));
    increment.AddInt(41);
    EXPECT_EQ(UnboxInt(increment.InvokeDiscardingException()), 42);

    ScriptingExceptionPtr exception = nullptr;
    ScriptingInvocation yes(Method("Target", "ReturnsTrue"));
    yes.object = target;
    EXPECT_TRUE(yes.InvokeReturningBool(&exception));
    ScriptingInvocation no(Method("Target", "ReturnsFalse"));
    no.object = target;
    EXPECT_FALSE(no.InvokeReturningBool(&exception));

    // Value arguments are reached through a pointer to their stored value, so slot 1 is read as a
    // float pointer. Objects go in directly, so slot 3 equals target.
    ScriptingArguments arguments;
    arguments.AddBool(true);
    arguments.AddFloat(1.5f);
    // A null array still takes up a slot and keeps its kind, which is why the count below is 4.
    arguments.AddArray(nullptr);
    arguments.AddObject(target);
    EXPECT_EQ(arguments.count, 4);
    EXPECT_EQ(arguments.kinds[0], ScriptingArguments::kBoolean);
    EXPECT_EQ(*static_cast<float*>(arguments.arguments[1]), 1.5f);
    EXPECT_EQ(arguments.kinds[2], ScriptingArguments::kArray);
    EXPECT_EQ(arguments.arguments[3], target);
}

TEST(ScriptingInvocation, AThrownExceptionIsStoredAndLoggedWithTheContext)
{
    StartRuntimeAndLoadAssemblies();
    ScriptingObjectPtr target = NewScriptingObject(TestClass("Target"));
    LogCapture capture;
    ScriptingInvocation invocation(Method("Target", "Throws"));
    invocation.object = target;
    invocation.logContextInstanceID = 1234;
    ScriptingExceptionPtr exception = nullptr;
    // The result is null when the method throws. The exception is stored both in the out parameter
    // and in the invocation.
    EXPECT_EQ(invocation.Invoke(&exception), nullptr);
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(invocation.exception, exception);
    const std::vector<CapturedMessage> messages = capture.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, "InvalidOperationException: boom");
    EXPECT_EQ(messages[0].logType, LogType_Exception);

    capture.Clear();
    // Turns off the logging only: the exception is still handed back, and the bool form answers
    // false when the method throws.
    invocation.logException = false;
    EXPECT_FALSE(invocation.InvokeReturningBool(&exception));
    EXPECT_NE(exception, nullptr);
    EXPECT_TRUE(capture.Empty());
    // The caller's prefix is put directly before the message with nothing added between them, so
    // it has to bring its own colon and space.
    LogScriptingException(exception, 0, "Prefix: ");
    LogScriptingException(exception, 0, "");
    EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"Prefix: InvalidOperationException: boom",
                                                         "InvalidOperationException: boom"}));
}

TEST(ScriptingInvocation, CallsFromUnattachedThreadsAreRefused)
{
    StartRuntimeAndLoadAssemblies();
    ScriptingObjectPtr target = NewScriptingObject(TestClass("Target"));
    // Both methods are looked up here, on the attached thread, because the worker below is not
    // attached to the runtime.
    ScriptingMethodPtr tick = Method("Target", "Tick");
    MonoMethod* count = mono_class_get_method_from_name(TestClass("Calls"), "CountCall", 0);
    LogCapture capture;
    // The lambda uses the locals by reference. That holds because the thread is joined in the same
    // statement, which also orders its writes before the checks below.
    std::thread(
        [&]
        {
            ScriptingInvocation invocation(tick);
            invocation.object = target;
            ScriptingExceptionPtr exception = nullptr;
            EXPECT_EQ(invocation.Invoke(&exception), nullptr);
            EXPECT_EQ(CallScriptingMethodLogged(count, nullptr, &exception), nullptr);
        })
        .join();
    // The refusal comes before the method is entered: the counter is untouched, and both ways of
    // calling log the same line.
    EXPECT_EQ(Counter(target), 0);
    EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"Thread is not attached to scripting runtime",
                                                         "Thread is not attached to scripting runtime"}));
}

TEST(ScriptingInvocation, CallsByName)
{
    StartRuntimeAndLoadAssemblies();
    LogCapture capture;
    ScriptingExceptionPtr exception = nullptr;
    // This call succeeds and logs nothing; the three after it each fail and leave one message.
    CallScriptingMethodByName(TestClass("Calls"), "CountCall", nullptr, &exception);
    CallScriptingMethodByName(TestClass("Calls"), "Missing", nullptr, &exception);
    // Here the class name is known and the method is not; in the next call it is the class. Both
    // give the same wording, as the lookup by class name does not tell them apart.
    CallScriptingMethodByClassName("StackTraceUtility", "Missing", nullptr, &exception);
    CallScriptingMethodByClassName("NoSuchClass", "SetProjectFolder", nullptr, &exception);
    EXPECT_EQ(
        capture.Texts(),
        (std::vector<std::string>{
            "Couldn't call method Missing in class Calls because it wasn't found.",
            "Couldn't call method Missing because the class StackTraceUtility or method couldn't be found.",
            "Couldn't call method SetProjectFolder because the class NoSuchClass or method couldn't be "
            "found."}));
    int calls = 0;
    // A static field belongs to the class's vtable in a domain, not to an object. The value 1
    // shows that the failed calls ran nothing.
    mono_field_static_get_value(mono_class_vtable(mono_domain_get(), TestClass("Calls")),
                                mono_class_get_field_from_name(TestClass("Calls"), "s_Calls"), &calls);
    EXPECT_EQ(calls, 1);
}

TEST(ScriptingMethodRegistry, BaseClassesSearchFlagsAndCachedMisses)
{
    StartRuntimeAndLoadAssemblies();
    // A registry apart from the manager's, so the count starts at zero. The registry uses the
    // factory by reference, so the factory is declared first and outlives it.
    CountingFactory factory;
    ScriptingMethodRegistry registry(factory);
    ScriptingClassPtr derived = TestClass("Derived");
    ScriptingClassPtr base = TestClass("Base");

    ScriptingMethodPtr inherited = registry.GetMethod(derived, "BaseOnly");
    ASSERT_NE(inherited, nullptr);
    EXPECT_EQ(mono_method_get_class(inherited->monoMethod), base);
    // Asking the base class gives the very same record as asking the derived one: there is one
    // record per Mono method, however it was found. Lookup by handle leads to it too.
    EXPECT_EQ(registry.GetMethod(base, "BaseOnly"), inherited);
    EXPECT_EQ(registry.GetMethodHandle(inherited->monoMethod), inherited);

    const int findsBefore = factory.finds;
    // The earlier hit for this name must not answer here, because the flags are different and
    // exclude base classes.
    EXPECT_EQ(registry.GetMethod(derived, "BaseOnly", kScriptingMethodDontSearchBaseClasses), nullptr);
    EXPECT_EQ(registry.GetMethod(derived, "Nothing"), nullptr);
    const int findsAfterMisses = factory.finds;
    // The second request for a name that was not found is answered from the cache, so the
    // factory's count stays where it was.
    EXPECT_EQ(registry.GetMethod(derived, "Nothing"), nullptr);
    EXPECT_EQ(factory.finds, findsAfterMisses);
    EXPECT_GT(findsAfterMisses, findsBefore);

    struct Case
    {
        const char* name;
        int flags;
        bool found;
    };
    const Case cases[] = {
        {"StaticOnly", kScriptingMethodAny, true},
        {"StaticOnly", kScriptingMethodStaticOnly, true},
        {"StaticOnly", kScriptingMethodInstanceOnly, false},
        {"Virtual", kScriptingMethodInstanceOnly | kScriptingMethodNoArguments, true},
        {"Virtual", kScriptingMethodStaticOnly, false},
    };
    for (const Case& c : cases)
    {
        // A new registry for each case, so that no answer cached under other flags can influence
        // the result.
        ScriptingMethodRegistry fresh(factory);
        EXPECT_EQ(fresh.GetMethod(base, c.name, c.flags) != nullptr, c.found) << c.name << " " << c.flags;
    }

    ScriptingMethodPtr direct =
        factory.FindMethod(base, "StaticOnly", kScriptingMethodInstanceOnly | kScriptingMethodNoArguments);
    EXPECT_EQ(direct, nullptr);
    direct = factory.FindMethod(base, "StaticOnly", kScriptingMethodAny);
    ASSERT_NE(direct, nullptr);
    EXPECT_FALSE(direct->isInstance);
    // A record obtained from the factory directly is in no registry's cache, so the caller has to
    // give it back.
    factory.Release(direct);
    // Base classes are the registry's business, not the factory's.
    EXPECT_EQ(factory.FindMethod(derived, "BaseOnly", kScriptingMethodAny), nullptr);

    dynamic_array<ScriptingMethodPtr> collected(kMemTempAlloc);
    registry.CollectMethods(derived, collected, kScriptingMethodInstanceOnly);
    std::vector<std::string> names;
    for (ScriptingMethodPtr method : collected)
        names.push_back(mono_method_get_name(method->monoMethod));
    // Collecting includes inherited methods by default and applies the instance filter to them:
    // BaseOnly is there, StaticOnly is not.
    EXPECT_NE(std::find(names.begin(), names.end(), "BaseOnly"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "StaticOnly"), names.end());
    // Emptied first, so that the size below counts the second collection alone: the three methods
    // of Derived itself.
    collected.clear();
    registry.CollectMethods(derived, collected, kScriptingMethodDontSearchBaseClasses);
    EXPECT_EQ(collected.size(), 3u);
    // Clearing also forgets misses, so the same name is searched again and the factory's count
    // rises.
    registry.Clear();
    EXPECT_EQ(registry.GetMethod(derived, "Nothing"), nullptr);
    EXPECT_GT(factory.finds, findsAfterMisses);
}

TEST(ScriptingMethodFactory, UnmanagedEntryPointsOnlyAfterModuleRegistration)
{
    // Registered before the runtime starts, so the entry points are known by the time the methods
    // are looked up.
    RegisterScriptModules();
    StartRuntimeAndLoadAssemblies();
    ScriptingMethodPtr tick = Method("Target", "Tick");
    ScriptingMethodPtr returnsTrue = Method("Target", "ReturnsTrue");
    ScriptingMethodPtr twoInts = Method("Target", "TwoInts");
    ScriptingMethodPtr staticMethod = Method("Target", "StaticMethod");
    ASSERT_NE(tick, nullptr);
    // Tick is an instance method without arguments or result and gets an entry point. ReturnsTrue
    // has a result, TwoInts has parameters and StaticMethod has no object, and these three get
    // none.
    EXPECT_NE(tick->compiledCode, nullptr);
    EXPECT_EQ(returnsTrue->compiledCode, nullptr);
    EXPECT_EQ(twoInts->compiledCode, nullptr);
    EXPECT_EQ(staticMethod->compiledCode, nullptr);

    ScriptingObjectPtr target = NewScriptingObject(TestClass("Target"));
    ScriptingInvocationNoArgs invocation(tick);
    invocation.object = target;
    invocation.InvokeDiscardingException();
    invocation.InvokeDiscardingException();
    EXPECT_EQ(Counter(target), 2);

    LogCapture capture;
    ScriptingInvocationNoArgs throwing(Method("Target", "Throws"));
    // Without an entry point this would repeat the test of the ordinary call path, so its presence
    // is required first.
    ASSERT_NE(throwing.method->compiledCode, nullptr);
    throwing.object = target;
    ScriptingExceptionPtr exception = nullptr;
    // An exception that leaves the compiled entry point is still delivered in the out parameter
    // and logged once, as with a normal invoke.
    throwing.Invoke(&exception);
    EXPECT_NE(exception, nullptr);
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{"InvalidOperationException: boom"});
}

TEST(ScriptingMethodFactory, NoEntryPointsWithoutModuleRegistration)
{
    StartRuntimeAndLoadAssemblies();
    // The same method as above, but without the registration it has no entry point.
    EXPECT_EQ(Method("Target", "Tick")->compiledCode, nullptr);
}

TEST(ScriptingTypeRegistry, ClassesAndMissesAreCached)
{
    MonoManager& manager = StartRuntimeAndLoadAssemblies();
    ScriptingTypeRegistry& registry = manager.GetTypeRegistry();
    ScriptingClassPtr target = registry.GetClass("GameScripts.dll", "VexelTests", "Target");
    EXPECT_EQ(target, TestClass("Target"));
    // The class is absent from an assembly that exists, which gives null rather than an error.
    EXPECT_EQ(registry.GetClass("GameScripts.dll", "VexelTests", "Nope"), nullptr);
    EXPECT_EQ(registry.GetClass("mscorlib.dll", "", "Nope"), nullptr);
    // A class and its type lead back to each other, and a null type gives null.
    EXPECT_EQ(registry.GetClassForType(mono_class_get_type(target)), target);
    EXPECT_EQ(registry.GetClassForType(nullptr), nullptr);
    registry.Clear();
    // The class belongs to Mono and not to the registry, so clearing the cache costs a new lookup
    // but yields the same pointer.
    EXPECT_EQ(registry.GetClass("GameScripts.dll", "VexelTests", "Target"), target);
}
