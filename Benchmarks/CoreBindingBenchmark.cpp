// The core script API's hot operations from scripts, each beside its native peer in the same
// run, script passes reported per operation as "time_per_op": the value types' Matrix4x4
// product, MultiplyPoint3x4 and Quaternion * Vector3 over 1000 independent inputs beside the
// native math kernels, with the managed bytes that 10^6 rotations of a vector allocate (the
// runtime's allocation counter of the thread, before and after); a script's Debug.Log of a
// short text, stack extraction included, beside the sink's bare native log of it, both
// printed to a capturing hook; and VexelEvent.Invoke with four runtime listeners, with the
// managed bytes an invocation allocates; a GUI pass's look-ups of existing control states
// through GUIControlStateCache beside a bare Dictionary<int, object>.TryGetValue with the same
// type test (the cache's ratio to it printed as "ratio_to_bare"), and the bytes a text element
// list's enumeration allocates beside those of its enumerator alone.

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/MathConstants.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"

namespace
{
constexpr const EngineSubsystem* kCoreBindingBenchmarkRows[] = {&kScriptingRuntimeSubsystem};

// The length of the scripts' input arrays (MathLoops.kLength): one invoke runs one pass.
constexpr int32_t kOpsPerPass = 1000;

// The runtime starts once per process: every benchmark shares it.
ScriptingClassPtr BenchmarkScripts(const char* className)
{
    static const bool started = []
    {
        void (*const bindings[])() = {&AddCoreScriptBindings};
        return StartScriptHost({.rows = kCoreBindingBenchmarkRows,
                                .frameManagers = false,
                                .bindings = bindings,
                                .dataFolder = VEXEL_BENCHMARK_DATA,
                                .scriptsAssembly = "BenchmarkScripts.dll"});
    }();
    ScriptingClassPtr found = started ? GetMonoManager().FindClass("VexelBenchmarks", className) : nullptr;
    if (found == nullptr)
        abort();
    return found;
}

MonoMethod* LoopMethod(const char* className, const char* name, int parameterCount)
{
    MonoMethod* method = FindScriptingClassMethod(BenchmarkScripts(className), name, parameterCount);
    if (method == nullptr)
        abort();
    return method;
}

void PerOperation(benchmark::State& state, int32_t opsPerIteration = kOpsPerPass)
{
    state.counters["time_per_op"] = benchmark::Counter(
        opsPerIteration, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One invoke runs a script pass of kOpsPerPass operations, so the invoke's own cost is spread
// over them.
void ScriptPass(benchmark::State& state, const char* className, const char* passName)
{
    MonoMethod* pass = LoopMethod(className, passName, 0);
    MonoObject* exception = nullptr;
    for (auto _ : state)
        benchmark::DoNotOptimize(InvokeScriptingMethod(pass, nullptr, nullptr, &exception));
    if (exception != nullptr)
        abort();
    PerOperation(state);
}
BENCHMARK_CAPTURE(ScriptPass, MatrixProduct, "MathLoops", "MatrixProducts");
BENCHMARK_CAPTURE(ScriptPass, MultiplyPoint3x4, "MathLoops", "PointTransforms");
BENCHMARK_CAPTURE(ScriptPass, QuaternionTimesVector3, "MathLoops", "Rotations");

// The scripts' inputs: a rigid motion, the matrices it composes and the points it moves.
struct NativeInputs
{
    Quaternionf rotation = AxisAngleToQuaternion(Normalize(Vector3f(1, 2, 3)), 10.0f * kPI / 180.0f);
    Matrix4x4f turn;
    std::vector<Matrix4x4f> matrices = std::vector<Matrix4x4f>(kOpsPerPass);
    std::vector<Vector3f> points = std::vector<Vector3f>(kOpsPerPass);

    NativeInputs()
    {
        turn.SetTRS(Vector3f(0.5f, -0.25f, 1.0f), rotation, Vector3f(1, 1, 1));
        Matrix4x4f m = Matrix4x4f::identity;
        for (int32_t i = 0; i < kOpsPerPass; ++i)
        {
            matrices[i] = m;
            m = m * turn;
            const float f = static_cast<float>(i);
            points[i] = Vector3f(f, -0.5f * f, 0.25f * f);
        }
    }
};

void NativeMatrixProduct(benchmark::State& state)
{
    const NativeInputs inputs;
    std::vector<Matrix4x4f> products(kOpsPerPass);
    for (auto _ : state)
    {
        for (int32_t i = 0; i < kOpsPerPass; ++i)
            products[i] = inputs.matrices[i] * inputs.turn;
        benchmark::DoNotOptimize(products.data());
        benchmark::ClobberMemory();
    }
    PerOperation(state);
}
BENCHMARK(NativeMatrixProduct);

// Each of the inputs' points moved by transform.
template <class Transform> void MovePoints(benchmark::State& state, Transform transform)
{
    const NativeInputs inputs;
    std::vector<Vector3f> moved(kOpsPerPass);
    for (auto _ : state)
    {
        for (int32_t i = 0; i < kOpsPerPass; ++i)
            moved[i] = transform(inputs, inputs.points[i]);
        benchmark::DoNotOptimize(moved.data());
        benchmark::ClobberMemory();
    }
    PerOperation(state);
}

void NativeMultiplyPoint3(benchmark::State& state)
{
    MovePoints(state,
               [](const NativeInputs& inputs, const Vector3f& p) { return inputs.turn.MultiplyPoint3(p); });
}
BENCHMARK(NativeMultiplyPoint3);

void NativeRotateVectorByQuat(benchmark::State& state)
{
    MovePoints(state, [](const NativeInputs& inputs, const Vector3f& p)
               { return RotateVectorByQuat(inputs.rotation, p); });
}
BENCHMARK(NativeRotateVectorByQuat);

void ScriptRotationAllocations(benchmark::State& state)
{
    // 1000 passes of kOpsPerPass: 10^6 rotations.
    MonoMethod* loop = LoopMethod("MathLoops", "RotationAllocatedBytes", 1);
    int32_t passes = 1000000 / kOpsPerPass;
    void* arguments[] = {&passes};
    int64_t bytes = 0;
    for (auto _ : state)
    {
        MonoObject* exception = nullptr;
        MonoObject* boxed = InvokeScriptingMethod(loop, nullptr, arguments, &exception);
        if (exception != nullptr)
            abort();
        bytes = *static_cast<int64_t*>(ScriptingObjectUnbox(boxed));
    }
    state.counters["bytes_per_1e6_rotations"] = static_cast<double>(bytes);
}
BENCHMARK(ScriptRotationAllocations)->Iterations(3)->Unit(benchmark::kMillisecond);

// The print hook that takes the console text of the log benchmarks.
char g_Sink[512];

int CapturingPrintHook(int, const char* format, va_list args)
{
    vsnprintf(g_Sink, sizeof(g_Sink), format, args);
    return 0;
}

// A script's Debug.Log of a short text, the script's call stack extracted for the message.
void ScriptDebugLogShortMessage(benchmark::State& state)
{
    SetLogPrintHook(&CapturingPrintHook);
    ScriptPass(state, "LogAndEventLoops", "LogShortMessages");
    SetLogPrintHook(nullptr);
}
BENCHMARK(ScriptDebugLogShortMessage);

// The same text as a plain native message: the sink without a stack extraction.
void NativeLogShortMessage(benchmark::State& state)
{
    BenchmarkScripts("LogAndEventLoops");
    SetLogPrintHook(&CapturingPrintHook);
    for (auto _ : state)
    {
        LogDebugString("Short message", 0, "File.cpp", 12, kLogLog, 0, 0);
        benchmark::DoNotOptimize(g_Sink);
    }
    SetLogPrintHook(nullptr);
    PerOperation(state, 1);
}
BENCHMARK(NativeLogShortMessage);

BENCHMARK_CAPTURE(ScriptPass, VexelEventInvokeFourListeners, "LogAndEventLoops", "InvokeEvent");

void VexelEventInvokeAllocations(benchmark::State& state)
{
    MonoMethod* count = LoopMethod("LogAndEventLoops", "EventAllocatedBytes", 1);
    int32_t passes = 1000;
    void* arguments[] = {&passes};
    int64_t bytes = 0;
    for (auto _ : state)
    {
        MonoObject* exception = nullptr;
        MonoObject* result = InvokeScriptingMethod(count, nullptr, arguments, &exception);
        if (exception != nullptr)
            abort();
        bytes = *static_cast<int64_t*>(ScriptingObjectUnbox(result));
    }
    state.counters["bytes_per_invoke"] = static_cast<double>(bytes) / (passes * kOpsPerPass);
}
BENCHMARK(VexelEventInvokeAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace

// Times its own passes so that the ratio to the bare look-up is printed beside it.
double PassSeconds(const char* passName, int passes)
{
    MonoMethod* pass = LoopMethod("ControlStateLoops", passName, 0);
    MonoObject* exception = nullptr;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < passes; ++i)
        InvokeScriptingMethod(pass, nullptr, nullptr, &exception);
    if (exception != nullptr)
        abort();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void ScriptControlStateLookups(benchmark::State& state)
{
    ScriptPass(state, "ControlStateLoops", "CachedStates");
    // One side-by-side measure of both passes for the ratio, the bare pass first.
    constexpr int kPasses = 2000;
    const double bare = PassSeconds("BareDictionaryStates", kPasses);
    const double cached = PassSeconds("CachedStates", kPasses);
    state.counters["ratio_to_bare"] = cached / bare;
}
BENCHMARK_CAPTURE(ScriptPass, BareDictionaryStateLookups, "ControlStateLoops", "BareDictionaryStates");
BENCHMARK(ScriptControlStateLookups);

void ScriptTextElementEnumeration(benchmark::State& state)
{
    int32_t passes = 10000;
    void* arguments[] = {&passes};
    int64_t enumeration = 0;
    int64_t enumerator = 0;
    for (auto _ : state)
    {
        for (const auto& [name, bytes] : {std::pair{"EnumerationAllocatedBytes", &enumeration},
                                          std::pair{"EnumeratorAllocatedBytes", &enumerator}})
        {
            MonoObject* exception = nullptr;
            MonoObject* boxed = InvokeScriptingMethod(LoopMethod("ControlStateLoops", name, 1), nullptr,
                                                      arguments, &exception);
            if (exception != nullptr)
                abort();
            *bytes = *static_cast<int64_t*>(ScriptingObjectUnbox(boxed));
        }
    }
    state.counters["bytes_per_enumeration"] = static_cast<double>(enumeration) / passes;
    state.counters["bytes_per_enumerator"] = static_cast<double>(enumerator) / passes;
}
BENCHMARK(ScriptTextElementEnumeration)->Iterations(3)->Unit(benchmark::kMillisecond);
