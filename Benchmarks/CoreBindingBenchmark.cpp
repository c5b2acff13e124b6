// The value types' hot operations from scripts, each beside the same operation of the native
// math kernels in the same run: a Matrix4x4 product, MultiplyPoint3x4 and Quaternion * Vector3
// over 1000 independent inputs (reported per operation as "time_per_op"), and the managed
// bytes that 10^6 rotations of a vector allocate (the runtime's allocation counter of the
// thread, before and after).

#include <vector>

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
// The length of the scripts' input arrays (MathLoops.kLength): one invoke runs one pass.
constexpr int32_t kOpsPerPass = 1000;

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

MonoMethod* LoopMethod(const char* name, int parameterCount)
{
    MonoMethod* method = mono_class_get_method_from_name(MathLoops(), name, parameterCount);
    if (method == nullptr)
        abort();
    return method;
}

void PerOperation(benchmark::State& state)
{
    state.counters["time_per_op"] = benchmark::Counter(
        kOpsPerPass, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One invoke runs a script pass of kOpsPerPass operations, so the invoke's own cost is spread
// over them.
void ScriptPass(benchmark::State& state, const char* passName)
{
    MonoMethod* pass = LoopMethod(passName, 0);
    MonoObject* exception = nullptr;
    for (auto _ : state)
        benchmark::DoNotOptimize(mono_runtime_invoke(pass, nullptr, nullptr, &exception));
    if (exception != nullptr)
        abort();
    PerOperation(state);
}
BENCHMARK_CAPTURE(ScriptPass, MatrixProduct, "MatrixProducts");
BENCHMARK_CAPTURE(ScriptPass, MultiplyPoint3x4, "PointTransforms");
BENCHMARK_CAPTURE(ScriptPass, QuaternionTimesVector3, "Rotations");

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
    MonoMethod* loop = LoopMethod("RotationAllocatedBytes", 1);
    int32_t passes = 1000000 / kOpsPerPass;
    void* arguments[] = {&passes};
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
