// 100 running UIAnimationRunners per frame against 100 peers that advance and sample the same
// legacy states directly (goal: at most 1.3 x), side by side in one run, one frame a pass.
// Both play long clips on the engine's legacy animation, so neither reaches its end; the
// frame's real delta is 1/60 s throughout. "time_per_op" is per runner.

#include <cstdlib>

#include <benchmark/benchmark.h>
#include <mono/metadata/object.h>

#include "Benchmarks/ScriptLoopSupport.h"
#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Scripting/AnimationBindings/AnimationBindings.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/PlayerBindings/PlayerBindings.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"

namespace
{
constexpr const EngineSubsystem* kRows[] = {&kPlayerManagersSubsystem, &kAnimationSubsystem,
                                            &kScriptingRuntimeSubsystem, &kScriptClassesSubsystem};

ScriptingClassPtr AnimationLoops()
{
    static ScriptingClassPtr loops = []
    {
        StartSceneRuntime(kRows);
        SetManagerPtrInContext(kTimeManagerIndex, CreateObjectOfClass(ClassID::TimeManager, 0, kMemManager,
                                                                      kCreateObjectDefault));
        AddCoreScriptBindings();
        AddAnimationScriptBindings();
        AddPlayerScriptBindings();
        if (!StartRuntimeWithScriptHost(VEXEL_BENCHMARK_DATA, "BenchmarkScripts.dll"))
            abort();
        // Past the first frames' fixed steps, so the unscaled delta is a real frame's, then
        // kept: no frame ends during the run.
        for (int frame = 0; frame < 3; ++frame)
            GetTimeManager().Update();
        ScriptingClassPtr found = GetMonoManager().FindClass("VexelBenchmarks", "UIKitAnimationLoops");
        if (found == nullptr)
            abort();
        return found;
    }();
    return loops;
}

int StillRunning()
{
    MonoObject* exception = nullptr;
    MonoObject* result = InvokeScriptingMethod(ScriptLoopMethod(AnimationLoops(), "StillRunning", 0), nullptr,
                                               nullptr, &exception);
    if (exception != nullptr || result == nullptr)
        abort();
    return *static_cast<int*>(ScriptingObjectUnbox(result));
}

void AnimationPass(benchmark::State& state, const char* passName)
{
    RunScriptPasses(state, ScriptLoopMethod(AnimationLoops(), passName, 0), 100);
    // 100 runners and 100 peers.
    if (StillRunning() != 200)
        state.SkipWithError("a runner or a peer stopped playing, or no real time passed");
}
BENCHMARK_CAPTURE(AnimationPass, AnimationRunners, "RunnerFrames");
BENCHMARK_CAPTURE(AnimationPass, AnimationPeers, "PeerFrames");
} // namespace
