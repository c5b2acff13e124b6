// A keystroke in a 200-character single-line text field with its batch refill (the label's
// geometry rebuilt) against a SetText of the same label text plus the same refill (goal: at
// most 1.5 x), "time_per_op" per keystroke.

#include <cstdint>
#include <cstdio>

#include <benchmark/benchmark.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>

#include "Benchmarks/UIKitBenchmarkRuntime.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Scripting/CoreBindings/Testing/ScriptedKeyboard.h"

namespace
{
// The field's bitmap font never asks an engine font for glyphs; the label code still names
// these calls, so the host answers them with nothing.
void RequestNoCharacters(MonoObject*, MonoString*, int32_t, int32_t) {}
mono_bool NoCharacterInfo(MonoObject*, uint16_t, void*, int32_t, int32_t)
{
    return 0;
}

ScriptingClassPtr TextInputLoops()
{
    static ScriptingClassPtr loops = []
    {
        UIKitLoops();
        // The field's keyboard, kept for the process: each keystroke hands it the new text.
        static ScriptedKeyboard keyboard;
        mono_add_internal_call("VexelEngine.Font::RequestCharactersInTexture",
                               reinterpret_cast<const void*>(&RequestNoCharacters));
        mono_add_internal_call("VexelEngine.Font::GetCharacterInfo",
                               reinterpret_cast<const void*>(&NoCharacterInfo));
        ScriptingClassPtr found = GetMonoManager().FindClass("VexelBenchmarks", "UIKitTextInputLoops");
        if (found == nullptr)
            abort();
        MonoObject* exception = nullptr;
        InvokeScriptingMethod(ScriptLoopMethod(found, "Setup", 0), nullptr, nullptr, &exception);
        if (exception != nullptr)
        {
            const core::string text = ScriptingObjectToText(exception);
            fprintf(stderr, "%s\n", !text.empty() ? text.c_str() : "the field's setup failed");
            abort();
        }
        return found;
    }();
    return loops;
}

void FieldPass(benchmark::State& state, const char* passName)
{
    RunScriptPasses(state, ScriptLoopMethod(TextInputLoops(), passName, 0), 100);
}
BENCHMARK_CAPTURE(FieldPass, Keystroke, "Keystrokes");
BENCHMARK_CAPTURE(FieldPass, SetTextPeer, "PeerSetText");
} // namespace
