// A script's GUI through the GUI manager's passes, one frame per iteration: the layout and
// mouse-drag passes of one input event, then the layout and repaint passes. BM_OnGUI/Empty is
// the floor, BM_OnGUI/100Buttons 100 buttons at fixed rectangles, BM_OnGUI/100LayoutButtons
// the same buttons through the layout engine (the goal: at most 2x 100Buttons).
//
// BM_OnGUI/GuiProbe: a game script's GUI (a fixed button, an area holding a label, a button,
// a text field and a scroll view of 20 labels) through the layout engine, one frame of a tap
// on the fixed button and a repaint, against BM_OnGUI/GuiProbeFixed, the same controls at
// fixed rectangles (the goal: at most 2x).
//
// BM_TextEditor/WordRight and /Paste: one text editor operation on a 1,024-character text
// (word right across it, a paste of it), against BM_TextEditor/Scan, a plain script scan of
// the text for the same boundary (the goal: at most 2x).
//
// BM_ScrollView/20Labels: 20 labels in a scroll view, one frame of a wheel event's layout and
// wheel passes and a layout and repaint, against BM_ScrollView/20LabelsWithoutView, the same
// labels without the view (the goal: at most 1.5x).
//
// BM_TextGeneratorPopulate/hit: a script loop populating a text generator with the 40
// characters and settings it laid out last; /miss alternates two texts. Against
// BM_GetControlID_EmptyInternalCall (the goal for a hit: at most 5x).
//
// BM_GetControlID: a script loop asking for control IDs inside a GUI callback, against
// BM_GetControlID_EmptyInternalCall, the same loop of an empty internal call (the goal: at most
// 1.5x).

#include <benchmark/benchmark.h>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Fonts/Testing/FontTestSupport.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/IMGUI/GUIResources.h"
#include "Runtime/IMGUI/IMGUIManager.h"
#include "Runtime/IMGUI/IMGUIState.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Player/InputEvent.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/IMGUIBindings/IMGUIBindings.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptClasses/MonoScript.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"

namespace
{
const ScriptingClassCalls kControlIDs("VexelBenchmarks.GUIControlIDs");
const ScriptingInternalCall kEmptyCalls[] = {
    kControlIDs.Call(
        "EmptyCall", +[](int32_t hint, int32_t) { return hint; }),
};

constexpr const EngineSubsystem* kIMGUIScriptBenchmarkRows[] = {
    &kScriptingRuntimeSubsystem, &kScriptClassesSubsystem, &kFontTestSubsystem, &kIMGUISubsystem};

// The runtime, the GUI and one behaviour start once per process.
MonoBehaviour& ButtonsBehaviour()
{
    static NullGfxDevice device;
    static SceneBuilder* scene = nullptr;
    static MonoBehaviour* behaviour = []
    {
        StartSceneRuntime(kIMGUIScriptBenchmarkRows);
        SetGfxDevice(&device);
        CreateScreenManager();
        GetScreenManager()->SetWidthAndHeight(320.0f, 480.0f);
        RegisterScriptModules();
        AddCoreScriptBindings();
        AddIMGUIScriptBindings();
        AddScriptingInternalCalls(kEmptyCalls);
        if (!StartRuntimeWithScriptHost(VEXEL_BENCHMARK_DATA, "BenchmarkScripts.dll"))
            abort();
        CreateIMGUIManager();
        // Measured text needs a font, as a player has: the skin of the scripts finds this one.
        SetDefaultFont(LoadStoredFont(DynamicStoredFont(ReadDejaVuFile("DejaVuSans.ttf"), {"DejaVu Sans"})));
        MonoScript* script =
            CreateMonoScriptForClass(GetMonoManager().FindClass("VexelBenchmarks", "ButtonsGUIBehaviour"));
        if (script == nullptr)
            abort();
        scene = new SceneBuilder;
        GameObject& gameObject = scene->CreateGameObject("GUI");
        Object* object = CreateObjectOfClass(ClassID::MonoBehaviour, 0, kMemBaseObject, kCreateObjectDefault);
        auto* made = static_cast<MonoBehaviour*>(object);
        scene->Adopt(*made);
        made->Reset();
        made->SetScript(script->GetInstanceID());
        gameObject.AddComponentInternal(*made);
        made->SetEnabled(true);
        return made;
    }();
    return *behaviour;
}

void SetKind(int32_t kind)
{
    ScriptingClassPtr klass = GetMonoManager().FindClass("VexelBenchmarks", "ButtonsGUIBehaviour");
    SetScriptingStaticFieldByName(klass, "kind", &kind);
}

// Frame i: a mouse drag moving down the buttons, then a repaint.
void DragFrame(IMGUIManager& manager, int64_t i)
{
    InputEvent drag;
    drag.type = kGUIMouseDrag;
    drag.mousePosition = Vector2f(50.0f, static_cast<float>(i % 391));
    manager.DoGUI(drag, 1);
    InputEvent repaint;
    repaint.type = kGUIRepaint;
    repaint.mousePosition = drag.mousePosition;
    manager.DoGUI(repaint, 0);
}

// Frame i: a wheel step down and, in the next frame, back up, so the view never rests at an
// end; then a repaint.
void WheelFrame(IMGUIManager& manager, int64_t i)
{
    InputEvent wheel;
    wheel.type = kGUIScrollWheel;
    wheel.mousePosition = Vector2f(50.0f, 50.0f);
    wheel.delta = Vector2f(0.0f, i % 2 == 0 ? 1.0f : -1.0f);
    manager.DoGUI(wheel, 1);
    InputEvent repaint;
    repaint.type = kGUIRepaint;
    repaint.mousePosition = wheel.mousePosition;
    manager.DoGUI(repaint, 0);
}

void RunFrames(benchmark::State& state, int32_t kind, void (*frame)(IMGUIManager&, int64_t))
{
    ButtonsBehaviour();
    SetKind(kind);
    IMGUIManager& manager = *GetIMGUIManager();
    frame(manager, 0);
    int64_t i = 0;
    for (auto _ : state)
        frame(manager, ++i);
    state.SetItemsProcessed(state.iterations());
}

void BM_OnGUI(benchmark::State& state, int32_t kind)
{
    RunFrames(state, kind, &DragFrame);
}
BENCHMARK_CAPTURE(BM_OnGUI, Empty, 0);
BENCHMARK_CAPTURE(BM_OnGUI, 100Buttons, 1);
BENCHMARK_CAPTURE(BM_OnGUI, 100LayoutButtons, 2);

// Frame i: a tap (press and release) on the fixed button, then a repaint.
void TapFrame(IMGUIManager& manager, int64_t)
{
    for (int32_t type : {kGUIMouseDown, kGUIMouseUp})
    {
        InputEvent tap;
        tap.type = type;
        tap.mousePosition = Vector2f(60.0f, 25.0f);
        manager.DoGUI(tap, 1);
    }
    InputEvent repaint;
    repaint.type = kGUIRepaint;
    repaint.mousePosition = Vector2f(60.0f, 25.0f);
    manager.DoGUI(repaint, 0);
}

void BM_OnGUITap(benchmark::State& state, int32_t kind)
{
    RunFrames(state, kind, &TapFrame);
}
BENCHMARK_CAPTURE(BM_OnGUITap, GuiProbeFixed, 6)->Name("BM_OnGUI/GuiProbeFixed");
BENCHMARK_CAPTURE(BM_OnGUITap, GuiProbe, 5)->Name("BM_OnGUI/GuiProbe");

void BM_ScrollView(benchmark::State& state, int32_t kind)
{
    RunFrames(state, kind, &WheelFrame);
}
BENCHMARK_CAPTURE(BM_ScrollView, 20LabelsWithoutView, 3);
BENCHMARK_CAPTURE(BM_ScrollView, 20Labels, 4);

void RunLoop(benchmark::State& state, const char* method, const char* className = "GUIControlIDs")
{
    ButtonsBehaviour();
    ScriptingClassPtr klass = GetMonoManager().FindClass("VexelBenchmarks", className);
    MonoMethod* loop = FindScriptingClassMethod(klass, method, 1);
    if (loop == nullptr)
        abort();
    IMGUIState& gui = *GetIMGUIState();
    ObjectGUIState list;
    InputEvent repaint;
    repaint.type = kGUIRepaint;
    gui.SetCurrentEvent(repaint);
    int32_t count = static_cast<int32_t>(state.range(0));
    void* arguments[] = {&count};
    // The first pass makes the entries; the measured ones only match.
    gui.BeginOnGUI(list);
    MonoObject* exception = nullptr;
    InvokeScriptingMethod(loop, nullptr, arguments, &exception);
    gui.EndOnGUI();
    for (auto _ : state)
    {
        gui.BeginOnGUI(list);
        benchmark::DoNotOptimize(InvokeScriptingMethod(loop, nullptr, arguments, &exception));
        gui.EndOnGUI();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_GetControlID(benchmark::State& state)
{
    RunLoop(state, "ControlIDs");
}
BENCHMARK(BM_GetControlID)->Arg(1000);

void BM_GetControlID_EmptyInternalCall(benchmark::State& state)
{
    RunLoop(state, "EmptyCalls");
}
BENCHMARK(BM_GetControlID_EmptyInternalCall)->Arg(1000);

void BM_TextGeneratorPopulate(benchmark::State& state, const char* method)
{
    RunLoop(state, method, "TextGeneratorLoops");
}
BENCHMARK_CAPTURE(BM_TextGeneratorPopulate, hit, "Hits")->Arg(1000);
BENCHMARK_CAPTURE(BM_TextGeneratorPopulate, miss, "Misses")->Arg(1000);

void BM_TextEditor(benchmark::State& state, const char* method)
{
    RunLoop(state, method, "TextEditorLoops");
}
BENCHMARK_CAPTURE(BM_TextEditor, Scan, "Scan")->Arg(1024)->Name("BM_TextEditor/Scan");
BENCHMARK_CAPTURE(BM_TextEditor, WordRight, "WordRight")->Arg(1024)->Name("BM_TextEditor/WordRight");
BENCHMARK_CAPTURE(BM_TextEditor, Paste, "Paste")->Arg(1024)->Name("BM_TextEditor/Paste");
} // namespace
