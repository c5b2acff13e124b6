// Control IDs in the steady state: a callback run asks for N controls whose hints repeat
// pass after pass, against the peer, a bare loop that walks the same entry list matching
// hints. The goal is a ratio of at most 4.
//
// A repaint pass over N script behaviours with an empty OnGUI (each runs its layout and
// its repaint callback), against the peer: three bare runtime calls of an empty static
// method per callback run, what a callback run invokes. The goal is a ratio of at most 1.3.

#include <benchmark/benchmark.h>

#include <mono/metadata/object.h>

#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/IMGUI/IMGUIManager.h"
#include "Runtime/IMGUI/IMGUIState.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Player/InputEvent.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/IMGUIBindings/IMGUIBindings.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"

namespace
{
constexpr const EngineSubsystem* kIMGUIBenchmarkRows[] = {&kScriptingRuntimeSubsystem,
                                                          &kScriptClassesSubsystem, &kIMGUISubsystem};

// The runtime and the GUI start once per process; the script asset lives as long.
MonoScript& GUIBehaviourScript()
{
    static MonoScript* script = []
    {
        StartSceneRuntime(kIMGUIBenchmarkRows);
        RegisterScriptModules();
        // A callback run makes the script-side event and logs through the engine: without
        // their internal calls each run would measure a thrown exception.
        AddCoreScriptBindings();
        AddIMGUIScriptBindings();
        if (!StartRuntimeWithScriptHost(VEXEL_BENCHMARK_DATA, "BenchmarkScripts.dll"))
            abort();
        CreateIMGUIManager();
        MonoScript* made =
            CreateMonoScriptForClass(GetMonoManager().FindClass("VexelBenchmarks", "EmptyGUIBehaviour"));
        if (made == nullptr)
            abort();
        return made;
    }();
    return *script;
}

struct Runtime
{
    Runtime() { GUIBehaviourScript(); }
};

int32_t HintOf(int64_t i)
{
    return static_cast<int32_t>(i % 7) + 1;
}

void BM_GetControlID(benchmark::State& state)
{
    static Runtime runtime;
    IMGUIState gui;
    ObjectGUIState list;
    InputEvent repaint;
    repaint.type = kGUIRepaint;
    gui.SetCurrentEvent(repaint);
    const int64_t count = state.range(0);
    // The first pass makes the entries; the measured ones only match.
    gui.BeginOnGUI(list);
    for (int64_t i = 0; i < count; ++i)
        GetControlIDInternal(gui, HintOf(i), 1);
    gui.EndOnGUI();
    for (auto _ : state)
    {
        gui.BeginOnGUI(list);
        int32_t sum = 0;
        for (int64_t i = 0; i < count; ++i)
            sum += GetControlIDInternal(gui, HintOf(i), 1);
        gui.EndOnGUI();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_GetControlID)->Arg(1000);

// The peer: the same entries, the same hints, matched from a read position.
void BM_GetControlID_BareLoop(benchmark::State& state)
{
    const int64_t count = state.range(0);
    struct Entry
    {
        int32_t hint;
        int32_t id;
    };
    std::vector<Entry> entries;
    for (int64_t i = 0; i < count; ++i)
        entries.push_back({HintOf(i), static_cast<int32_t>(i + 1)});
    for (auto _ : state)
    {
        size_t position = 0;
        int32_t sum = 0;
        for (int64_t i = 0; i < count; ++i)
        {
            const int32_t hint = HintOf(i);
            for (size_t k = position; k < entries.size(); ++k)
            {
                if (entries[k].hint == hint)
                {
                    position = k + 1;
                    sum += entries[k].id;
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_GetControlID_BareLoop)->Arg(1000);

void BM_DoGUI_EmptyCallbacks(benchmark::State& state)
{
    const int32_t script = GUIBehaviourScript().GetInstanceID();
    SceneBuilder scene;
    for (int64_t i = 0; i < state.range(0); ++i)
    {
        GameObject& gameObject = scene.CreateGameObject("GUI");
        Object* object = CreateObjectOfClass(ClassID::MonoBehaviour, 0, kMemBaseObject, kCreateObjectDefault);
        MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(*object);
        scene.Adopt(behaviour);
        behaviour.Reset();
        behaviour.SetScript(script);
        gameObject.AddComponentInternal(behaviour);
        behaviour.SetEnabled(true);
    }
    IMGUIManager& manager = *GetIMGUIManager();
    manager.Repaint();
    for (auto _ : state)
        manager.Repaint();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DoGUI_EmptyCallbacks)->Arg(10);

// The peer: per behaviour two callback runs (layout and repaint) of three bare calls each.
void BM_DoGUI_BareInvokes(benchmark::State& state)
{
    GUIBehaviourScript();
    ScriptingClassPtr klass = GetMonoManager().FindClass("VexelBenchmarks", "EmptyGUIBehaviour");
    ScriptingMethodPtr nothing = GetMonoManager().GetMethodRegistry().GetMethod(klass, "Nothing");
    if (nothing == nullptr)
        abort();
    MonoMethod* method = nothing->monoMethod;
    const int64_t calls = state.range(0) * 2 * 3;
    for (auto _ : state)
    {
        for (int64_t i = 0; i < calls; ++i)
        {
            MonoObject* exception = nullptr;
            benchmark::DoNotOptimize(InvokeScriptingMethod(method, nullptr, nullptr, &exception));
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DoGUI_BareInvokes)->Arg(10);
} // namespace
