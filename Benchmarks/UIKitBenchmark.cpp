// The UI kit's hot loops beside their plain C# peers, in the same run:
// - BetterList<Vector3>.Add into reused storage against stores into a raw array (goal: at
//   most 1.1 x), 1,000 vertices per pass;
// - UIMath.GetWidgetBounds over 1,000 transforms carrying 500 widgets against a walk over the
//   same corners gathered beforehand (goal: at most 1.2 x), one box per pass;
// - UITools.FindCameraForLayer through an event camera, 10,000 calls per pass, with the bytes
//   those calls take from the managed heap as "bytes_per_10000_calls" (goal: 0).
// - UIValueLink.Sync of an int member into an int member against a FieldInfo GetValue and
//   SetValue cached by hand (goal: at most 1.3 x), and UILocalizationTable.Lookup against two
//   Dictionary<string, string[]>.TryGetValue and one concatenation (goal: at most 1.5 x), 1,000
//   a pass.
// - 100 UISpringMover steps against 100 peers doing the same SpringLerp3 and position write
//   (goal: at most 1.3 x), one frame a pass.
// - UISpriteAtlas.FindSprite on a 500-record atlas, with unique names and with repeated ones,
//   against a Dictionary<string, int> lookup plus list access (goal: at most 2 x), 1,000 a pass.
// "time_per_op" is per vertex, per box and per lookup. The internal calls the bounds walk
// makes per transform are counted by UIKitCallCountBenchmark, in a process of its own.

#include <cstdint>

#include <benchmark/benchmark.h>
#include <mono/metadata/object.h>

#include "Benchmarks/UIKitBenchmarkRuntime.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjects.h"

namespace
{
constexpr int64_t kVertices = 1000;
constexpr int64_t kCameraCalls = 10000;

void ScriptPass(benchmark::State& state, const char* passName, int64_t opsPerPass)
{
    RunScriptPasses(state, ScriptLoopMethod(UIKitLoops(), passName, 0), opsPerPass);
}
BENCHMARK_CAPTURE(ScriptPass, ListAdd, "ListAdds", kVertices);
BENCHMARK_CAPTURE(ScriptPass, RawArrayStore, "ArrayStores", kVertices);
BENCHMARK_CAPTURE(ScriptPass, GetWidgetBounds, "WidgetBounds", 1);
BENCHMARK_CAPTURE(ScriptPass, CachedCornerWalk, "CachedCornerBounds", 1);

void FindCameraForLayer(benchmark::State& state)
{
    ScriptingClassPtr loops = UIKitLoops();
    RunScriptPasses(state, ScriptLoopMethod(loops, "CameraLookups", 0), kCameraCalls);
    MonoObject* exception = nullptr;
    MonoObject* bytes = InvokeScriptingMethod(ScriptLoopMethod(loops, "CameraLookupAllocations", 0), nullptr,
                                              nullptr, &exception);
    if (exception != nullptr || bytes == nullptr)
        abort();
    state.counters["bytes_per_10000_calls"] =
        static_cast<double>(*static_cast<int64_t*>(ScriptingObjectUnbox(bytes)));
}
BENCHMARK(FindCameraForLayer);

constexpr int64_t kCoreOps = 1000;

void CorePass(benchmark::State& state, const char* passName)
{
    UIKitLoops();
    ScriptingClassPtr core = GetMonoManager().FindClass("VexelBenchmarks", "UIKitCoreLoops");
    if (core == nullptr)
        abort();
    RunScriptPasses(state, ScriptLoopMethod(core, passName, 0), kCoreOps);
}
BENCHMARK_CAPTURE(CorePass, ValueLinkSync, "LinkSyncs");
BENCHMARK_CAPTURE(CorePass, CachedFieldCopy, "CachedFieldCopies");
BENCHMARK_CAPTURE(CorePass, LocalizedLookup, "Lookups");
BENCHMARK_CAPTURE(CorePass, DictionaryLookup, "DictionaryLookups");

void MoverPass(benchmark::State& state, const char* passName)
{
    UIKitLoops();
    ScriptingClassPtr movers = GetMonoManager().FindClass("VexelBenchmarks", "UIKitMoverLoops");
    if (movers == nullptr)
        abort();
    RunScriptPasses(state, ScriptLoopMethod(movers, passName, 0), 100);
}
BENCHMARK_CAPTURE(MoverPass, SpringMovers, "MoverFrames");
BENCHMARK_CAPTURE(MoverPass, SpringPeers, "PeerFrames");
void AtlasPass(benchmark::State& state, const char* passName)
{
    UIKitLoops();
    ScriptingClassPtr atlas = GetMonoManager().FindClass("VexelBenchmarks", "UIKitAtlasLoops");
    if (atlas == nullptr)
        abort();
    RunScriptPasses(state, ScriptLoopMethod(atlas, passName, 0), kCoreOps);
}
BENCHMARK_CAPTURE(AtlasPass, FindSprite, "AtlasLookups");
BENCHMARK_CAPTURE(AtlasPass, FindSpriteWithDuplicates, "DuplicatedAtlasLookups");
BENCHMARK_CAPTURE(AtlasPass, DictionaryAndList, "DictionaryLookups");
} // namespace
