// The scroll area's drag frame beside its peer, in the same run, reported as "ratio": a drag
// step and the area's late update on a 500-widget list against the same move of the content
// and the clip offset alone (goal: at most 1.2 x). "bounds_walks" counts the walks of the
// content bounds in one press of the same number of frames (goal: 1).

#include <chrono>
#include <cstdlib>

#include <benchmark/benchmark.h>
#include <mono/metadata/object.h>

#include "Benchmarks/UIKitBenchmarkRuntime.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Scripting/PlayerBindings/PlayerBindings.h"

namespace
{
ScriptingClassPtr ScrollLoops()
{
    static ScriptingClassPtr loops = []
    {
        AddPlayerScriptBindings();
        UIKitLoops();
        ScriptingClassPtr found = GetMonoManager().FindClass("VexelBenchmarks", "UIKitScrollLoops");
        if (found == nullptr)
            abort();
        InvokeScriptLoop(ScriptLoopMethod(found, "Setup", 0), nullptr);
        return found;
    }();
    return loops;
}

template <typename Pass> double Seconds(Pass pass)
{
    const auto start = std::chrono::steady_clock::now();
    pass();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ScrollFrame(benchmark::State& state)
{
    ScriptingClassPtr loops = ScrollLoops();
    MonoMethod* scroll = ScriptLoopMethod(loops, "ScrollFrames", 0);
    MonoMethod* peer = ScriptLoopMethod(loops, "ClipMoves", 0);
    // JIT warm-up of both passes.
    InvokeScriptLoop(scroll, nullptr);
    InvokeScriptLoop(peer, nullptr);
    double scrollTime = 0.0, peerTime = 0.0;
    for (auto _ : state)
    {
        scrollTime += Seconds([&] { InvokeScriptLoop(scroll, nullptr); });
        peerTime += Seconds([&] { InvokeScriptLoop(peer, nullptr); });
    }
    MonoObject* exception = nullptr;
    MonoObject* walks = InvokeScriptingMethod(ScriptLoopMethod(loops, "BoundsWalksOfAPress", 0), nullptr,
                                              nullptr, &exception);
    if (exception != nullptr || walks == nullptr)
        abort();
    const double perFrame = 1e9 / (static_cast<double>(state.iterations()) * 100.0);
    state.counters["ratio"] = scrollTime / peerTime;
    state.counters["scroll_frame_ns"] = scrollTime * perFrame;
    state.counters["BM_PanelClipMove_ns"] = peerTime * perFrame;
    state.counters["bounds_walks"] = *static_cast<int*>(ScriptingObjectUnbox(walks));
}
BENCHMARK(BM_ScrollFrame)->Arg(500)->UseRealTime();
} // namespace
