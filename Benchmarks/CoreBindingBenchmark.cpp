// The value types' hot operations from scripts, each beside the same operation of the native
// math kernels in the same run: a Matrix4x4 product, MultiplyPoint3x4 and Quaternion * Vector3
// (reported per operation as "time_per_op"), and the managed bytes that 10^6 rotations of a
// vector allocate (the runtime's allocation counter of the thread, before and after).

#include <benchmark/benchmark.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Math/MathConstants.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"

namespace
{
constexpr int32_t kOpsPerLoop = 1000;

// The runtime starts once per process: every benchmark shares it.
ScriptingClassPtr MathLoops()
{
    static ScriptingClassPtr loops = []
    {
        StartSceneRuntime(&InstallMonoManagerClass);
        AddCoreScriptBindings();
        if (!StartRuntimeWithScriptHost(VEXEL_BENCHMARK_DATA, "BenchmarkScripts.dll"))
            abort();
        ScriptingClassPtr found = GetMonoManager().FindClass("VexelBenchmarks", "MathLoops");
        if (found == nullptr)
            abort();
        return found;
    }();
    return loops;
}

MonoMethod* LoopMethod(const char* name)
{
    MonoMethod* method = mono_class_get_method_from_name(MathLoops(), name, 1);
    if (method == nullptr)
        abort();
    return method;
}

void PerOperation(benchmark::State& state)
{
    state.counters["time_per_op"] = benchmark::Counter(
        kOpsPerLoop, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One invoke runs a script loop of kOpsPerLoop operations, so the invoke's own cost is spread
// over them.
void ScriptLoop(benchmark::State& state, const char* loopName)
{
    MonoMethod* loop = LoopMethod(loopName);
    int32_t count = kOpsPerLoop;
    void* arguments[] = {&count};
    MonoObject* exception = nullptr;
    for (auto _ : state)
        benchmark::DoNotOptimize(mono_runtime_invoke(loop, nullptr, arguments, &exception));
    if (exception != nullptr)
        abort();
    PerOperation(state);
}
BENCHMARK_CAPTURE(ScriptLoop, MatrixProduct, "MatrixProducts");
BENCHMARK_CAPTURE(ScriptLoop, MultiplyPoint3x4, "PointTransforms");
BENCHMARK_CAPTURE(ScriptLoop, QuaternionTimesVector3, "Rotations");

// The scripts' turn: a rigid motion.
Matrix4x4f Turn()
{
    Matrix4x4f turn;
    turn.SetTRS(Vector3f(0.5f, -0.25f, 1.0f),
                AxisAngleToQuaternion(Normalize(Vector3f(1, 2, 3)), 10.0f * kPI / 180.0f), Vector3f(1, 1, 1));
    return turn;
}

void NativeMatrixProduct(benchmark::State& state)
{
    const Matrix4x4f turn = Turn();
    for (auto _ : state)
    {
        Matrix4x4f product = Matrix4x4f::identity;
        for (int32_t i = 0; i < kOpsPerLoop; ++i)
            product = product * turn;
        benchmark::DoNotOptimize(product);
    }
    PerOperation(state);
}
BENCHMARK(NativeMatrixProduct);

void NativeMultiplyPoint3(benchmark::State& state)
{
    const Matrix4x4f turn = Turn();
    for (auto _ : state)
    {
        Vector3f point(1, 2, 3);
        for (int32_t i = 0; i < kOpsPerLoop; ++i)
            point = turn.MultiplyPoint3(point);
        benchmark::DoNotOptimize(point);
    }
    PerOperation(state);
}
BENCHMARK(NativeMultiplyPoint3);

void NativeRotateVectorByQuat(benchmark::State& state)
{
    const Quaternionf rotation = AxisAngleToQuaternion(Normalize(Vector3f(1, 2, 3)), 10.0f * kPI / 180.0f);
    for (auto _ : state)
    {
        Vector3f v(1, 2, 3);
        for (int32_t i = 0; i < kOpsPerLoop; ++i)
            v = RotateVectorByQuat(rotation, v);
        benchmark::DoNotOptimize(v);
    }
    PerOperation(state);
}
BENCHMARK(NativeRotateVectorByQuat);

void ScriptRotationAllocations(benchmark::State& state)
{
    constexpr int32_t kRotations = 1000000;
    MonoMethod* loop = LoopMethod("RotationAllocatedBytes");
    int32_t count = kRotations;
    void* arguments[] = {&count};
    int64_t bytes = 0;
    for (auto _ : state)
    {
        MonoObject* exception = nullptr;
        MonoObject* boxed = mono_runtime_invoke(loop, nullptr, arguments, &exception);
        if (exception != nullptr)
            abort();
        bytes = *static_cast<int64_t*>(mono_object_unbox(boxed));
    }
    state.counters["bytes_per_1e6_rotations"] = static_cast<double>(bytes);
}
BENCHMARK(ScriptRotationAllocations)->Iterations(3)->Unit(benchmark::kMillisecond);
} // namespace
