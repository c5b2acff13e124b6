// A typewriter frame (200 characters, 8 pieces fading in) against one StringBuilder build of
// the same text and one SetText (goal: at most 1.5 x), and a drag item's move against a bare
// localPosition += delta (goal: at most 1.2 x), "time_per_op" per frame or move.

#include <cstdio>
#include <cstdlib>

#include <benchmark/benchmark.h>
#include <mono/metadata/object.h>

#include "Benchmarks/UIKitBenchmarkRuntime.h"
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
        mono_runtime_invoke(ScriptLoopMethod(found, "Setup", 0), nullptr, nullptr, &exception);
        if (exception != nullptr)
        {
            MonoString* text = mono_object_to_string(exception, nullptr);
            char* utf8 = text != nullptr ? mono_string_to_utf8(text) : nullptr;
            fprintf(stderr, "%s\n", utf8 != nullptr ? utf8 : "the choice loops' setup failed");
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
