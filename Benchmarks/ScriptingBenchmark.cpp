// The scripting bridge's hot paths: converting a wrapper to its engine object through the
// cached pointer; calling a parameterless script method through the bridge, side by side
// with a bare runtime invoke of the same method and with its unmanaged entry point; and a
// script's internal call, to a body written by hand and to the same body made by the getter
// template (each reported per call as "time_per_call").

#include <benchmark/benchmark.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/EngineSubsystem.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Utilities/InitCleanup.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingRuntime.h"

namespace
{
// A fixed iteration count for the three invoke benchmarks, so that each makes the same 1,000,000
// calls instead of a number the library picks per benchmark.
constexpr int64_t kCalls = 1000000;

class BenchmarkObject : public Object
{
public:
    explicit BenchmarkObject(MemoryLabel label) : Object(label) {}
    int32_t GetClassID() const override { return ClassID::GameObject; }
};

// Filled once by World() and then read by the benchmarks. The pointers are raw, so behaviour
// relies on the handle beside it to stay valid.
struct ScriptingWorld
{
    MonoManager* manager = nullptr;
    ScriptingClassPtr behaviourClass = nullptr;
    ScriptingMethodPtr update = nullptr;
    ScriptingObjectPtr behaviour = nullptr;
    // Pins behaviour: the collector neither frees nor moves the object, so the raw pointer can be
    // used across a million calls. The handle is kept for the life of the process.
    ScriptingGCHandle behaviourHandle = 0;
};

struct Counter
{
    int32_t value = 0;
};

Counter g_Counter;

// Both internal calls reach the counter through this function: the hand-written body calls it, and
// the getter template takes it as a template argument.
Counter& TheCounter()
{
    return g_Counter;
}

int32_t ReadCounterByHand()
{
    return TheCounter().value;
}

const ScriptingClassCalls kInternalCalls("VexelBenchmarks.InternalCalls");

// Both entries return the same field of the same counter, so a difference between their timings
// comes from how the body was made, not from what it reads.
const ScriptingInternalCall kBenchmarkCalls[] = {
    kInternalCalls.Call("get_handWritten", &ReadCounterByHand),
    kInternalCalls.Call("get_templated", ScriptingGetter<&TheCounter, &Counter::value>),
};

// The runtime starts once per process: every benchmark shares it.
ScriptingWorld& World()
{
    // The lambda runs on the first call to World(), from whichever benchmark happens to run first.
    // Each benchmark calls World() ahead of its timed loop, which keeps the startup out of the
    // results.
    static ScriptingWorld world = []
    {
        ScriptingWorld made;
        AddScriptingInternalCalls(kBenchmarkCalls);
        static constexpr const EngineSubsystem* kRows[] = {&kScriptingRuntimeSubsystem};
        RunInitCallbacks();
        RunEngineSubsystemStep(ResolveEngineSubsystems(kRows), &EngineSubsystem::install);
        // The manager is made further down from its class ID, so the classes have to be registered
        // and the class tables built by then.
        RegisterCoreClasses();
        InitializeClassTables();
        SetBasePath(VEXEL_BENCHMARK_DATA);
        // The two literals are joined at compile time, so VEXEL_BENCHMARK_DATA must expand to a
        // string literal and not to a variable.
        const core::string managed = VEXEL_BENCHMARK_DATA "/Managed";
        if (!InitializeScriptingRuntime({managed}, managed))
            abort();
        made.manager = static_cast<MonoManager*>(
            CreateObjectOfClass(ClassID::MonoManager, 0, kMemManager, kCreateObjectDefault));
        // The assembly names are set before PostLoad, and the class lookups come after it. Keep
        // this order, since FindClass is asked for a type from the benchmark scripts.
        made.manager->SetAssemblyNames({kEngineAssemblyName, kEditorAssemblyName, "BenchmarkScripts.dll"});
        made.manager->PostLoad(0);
        made.behaviourClass = made.manager->FindClass("VexelBenchmarks", "EmptyBehaviour");
        made.update = made.manager->GetMethodRegistry().GetMethod(made.behaviourClass, "Update");
        made.behaviour = NewScriptingObject(made.behaviourClass);
        made.behaviourHandle = NewScriptingGCHandlePinned(made.behaviour);
        // The benchmarks use update without a check of their own: InvokeBareRuntime reads its
        // monoMethod and the thunk benchmark copies the whole struct. A missing method therefore
        // ends the process here.
        if (made.update == nullptr)
            abort();
        return made;
    }();
    return world;
}

void CachedWrapperToNative(benchmark::State& state)
{
    ScriptingWorld& world = World();
    BenchmarkObject* native = VEXEL_NEW(BenchmarkObject, kMemBaseObject, kMemBaseObject);
    // The ID must exist before it is copied into the wrapper below. The links then go both ways:
    // the wrapper holds the ID and the cached pointer, the native object holds the wrapper.
    native->AllocateAndRegisterInstanceID();
    ScriptingObjectPtr wrapper = NewScriptingObject(world.manager->FindClass("VexelEngine", "GameObject"));
    ScriptingObjectSetInstanceID(wrapper, native->GetInstanceID());
    native->SetCachedScriptingObject(reinterpret_cast<ScriptingObject*>(wrapper));
    ScriptingObjectSetCachedPointer(wrapper, native);
    for (auto _ : state)
    {
        // Makes the compiler treat the wrapper as used in each round, so that it can't convert
        // once and reuse the result for the whole loop.
        benchmark::DoNotOptimize(wrapper);
        benchmark::DoNotOptimize(ScriptingObjectToNative<Object>(wrapper));
    }
    DeleteObject(native);
}
BENCHMARK(CachedWrapperToNative);

void InvokeThroughBridge(benchmark::State& state)
{
    ScriptingWorld& world = World();
    // Built once outside the loop, so the time covers Invoke and not the setting up of the
    // invocation.
    ScriptingInvocationNoArgs invocation(world.update);
    invocation.object = world.behaviour;
    ScriptingExceptionPtr exception = nullptr;
    for (auto _ : state)
        benchmark::DoNotOptimize(invocation.Invoke(&exception));
}
BENCHMARK(InvokeThroughBridge)->Iterations(kCalls);

void InvokeBareRuntime(benchmark::State& state)
{
    ScriptingWorld& world = World();
    MonoMethod* method = world.update->monoMethod;
    MonoObject* exception = nullptr;
    // The same method and object as in InvokeThroughBridge, but with no invocation object in
    // between. The argument array is null because the method takes no parameters.
    for (auto _ : state)
        benchmark::DoNotOptimize(InvokeScriptingMethod(method, world.behaviour, nullptr, &exception));
}
BENCHMARK(InvokeBareRuntime)->Iterations(kCalls);

void InvokeUnmanagedThunkThroughBridge(benchmark::State& state)
{
    ScriptingWorld& world = World();
    // A copy, because the registry's entry is shared with the other benchmarks: setting
    // compiledCode on it would change what InvokeThroughBridge measures. The invocation points at
    // this local, which outlives the loop.
    ScriptingMethod thunkMethod = *world.update;
    thunkMethod.compiledCode = mono_method_get_unmanaged_thunk(thunkMethod.monoMethod);
    ScriptingInvocationNoArgs invocation(&thunkMethod);
    invocation.object = world.behaviour;
    ScriptingExceptionPtr exception = nullptr;
    for (auto _ : state)
        benchmark::DoNotOptimize(invocation.Invoke(&exception));
}
BENCHMARK(InvokeUnmanagedThunkThroughBridge)->Iterations(kCalls);

// One invoke runs a script loop of internal calls, so the invoke's own cost is spread over
// many of them.
void InternalCallsFromScript(benchmark::State& state, const char* loopName)
{
    constexpr int32_t kCallsPerLoop = 1000;
    ScriptingWorld& world = World();
    ScriptingClassPtr klass = world.manager->FindClass("VexelBenchmarks", "InternalCalls");
    ScriptingMethodPtr loop = world.manager->GetMethodRegistry().GetMethod(klass, loopName);
    if (loop == nullptr)
        abort();
    int32_t count = kCallsPerLoop;
    // Mono's invoke takes a value-type argument as a pointer to the value, so the array holds the
    // address of count and not the number itself.
    void* arguments[] = {&count};
    g_Counter.value = count;
    MonoObject* exception = nullptr;
    for (auto _ : state)
        benchmark::DoNotOptimize(InvokeScriptingMethod(loop->monoMethod, nullptr, arguments, &exception));
    // The flags multiply the value by the iteration count, divide by the elapsed time and invert
    // the result, which leaves time per internal call. An invoke of 5 microseconds over 1000 calls
    // shows as 5 nanoseconds.
    state.counters["time_per_call"] = benchmark::Counter(
        kCallsPerLoop, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(InternalCallsFromScript, HandWritten, "ReadHandWritten");
BENCHMARK_CAPTURE(InternalCallsFromScript, GetterTemplate, "ReadTemplated");
} // namespace
