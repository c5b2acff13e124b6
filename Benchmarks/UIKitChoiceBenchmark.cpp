// A typewriter frame (200 characters, 8 pieces fading in) against one StringBuilder build of
// the same text and one SetText (goal: at most 1.5 x), and a drag item's move against a bare
// localPosition += delta (goal: at most 1.2 x), "time_per_op" per frame or move.

#include <cstdio>
#include <cstdlib>

#include <benchmark/benchmark.h>
#include <mono/metadata/object.h>

#include "Benchmarks/UIKitBenchmarkRuntime.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Scripting/PlayerBindings/PlayerBindings.h"

namespace
{
ScriptingClassPtr ChoiceLoops()
{
    static ScriptingClassPtr loops = []
    {
        AddPlayerScriptBindings();
        UIKitLoops();
        ScriptingClassPtr found = GetMonoManager().FindClass("VexelBenchmarks", "UIKitChoiceLoops");
        if (found == nullptr)
            abort();
        MonoObject* exception = nullptr;
        InvokeScriptingMethod(ScriptLoopMethod(found, "Setup", 0), nullptr, nullptr, &exception);
        if (exception != nullptr)
        {
            const core::string text = ScriptingObjectToText(exception);
            fprintf(stderr, "%s\n", !text.empty() ? text.c_str() : "the choice loops' setup failed");
            abort();
        }
        return found;
    }();
    return loops;
}

void ChoicePass(benchmark::State& state, const char* passName)
{
    RunScriptPasses(state, ScriptLoopMethod(ChoiceLoops(), passName, 0), 100);
}
BENCHMARK_CAPTURE(ChoicePass, BM_TypewriterFrame, "TypewriterFrames");
BENCHMARK_CAPTURE(ChoicePass, StringBuilderSetTextPeer, "PeerBuilds");
BENCHMARK_CAPTURE(ChoicePass, BM_DragItemMove, "DragMoves");
BENCHMARK_CAPTURE(ChoicePass, LocalPositionAddPeer, "BareMoves");
} // namespace
