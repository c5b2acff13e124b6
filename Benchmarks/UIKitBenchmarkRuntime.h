#pragma once

// The runtime the UI kit benchmarks share: the engine's scene, camera and script classes, a
// time manager (whose frame count anchoring reads; a benchmark moves it with NextUIKitFrame),
// the core and graphics bindings, and the benchmark scripts on the kit, with the loops' scenes
// built once (UIKitLoops.Setup, UIKitLayoutLoops.Setup).

#include <cstdlib>

#include "Benchmarks/ScriptLoopSupport.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Graphics/Camera/GraphicsClasses.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/RenderPaths/RenderPathsClasses.h"
#include "Runtime/Graphics/Scene/GraphicsSceneClasses.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"

// The screen's size (960 x 640) and density until the screen's script calls land with their
// module: the panel's late pass reads them.
inline void AddUIKitBenchmarkScreen()
{
    static const ScriptingClassCalls screen("VexelEngine.Screen");
    static const ScriptingInternalCall calls[] = {
        screen.Call("get_width", [] { return 960; }),
        screen.Call("get_height", [] { return 640; }),
        screen.Call("get_dpi", [] { return 160.0f; }),
    };
    AddScriptingInternalCalls(calls);
}

inline constexpr const EngineSubsystem* kUIKitBenchmarkRows[] = {
    &kGraphicsSceneSubsystem,  &kCameraSubsystem,           &kRenderPathsSubsystem,
    &kPlayerManagersSubsystem, &kScriptingRuntimeSubsystem, &kScriptClassesSubsystem};

// A time manager at 60 frames per second and, since the event camera reads the mouse when it
// wakes, an input manager.
inline void CreateUIKitBenchmarkManagers()
{
    SetManagerPtrInContext(kTimeManagerIndex,
                           CreateObjectOfClass(ClassID::TimeManager, 0, kMemManager, kCreateObjectDefault));
    GetTimeManager().SetCaptureFramerate(60);
    SetManagerPtrInContext(kInputManagerIndex,
                           CreateObjectOfClass(ClassID::InputManager, 0, kMemManager, kCreateObjectDefault));
}

// The managers above with a 960 x 640 screen, which the cameras turn screen points into rays on.
inline void CreateUIKitBenchmarkScreenManagers()
{
    CreateUIKitBenchmarkManagers();
    CreateScreenManager();
    GetScreenManager()->SetWidthAndHeight(960.0f, 640.0f);
    GetRenderManager()->SetWindowRect(Rectf{0.0f, 0.0f, 960.0f, 640.0f});
}

// Starts a host over the benchmark scripts with the startup's rows, managers and bindings, and
// answers the loop class of that name; the benchmark stops when either fails.
inline ScriptingClassPtr StartUIKitBenchmarkHost(ScriptHostStartup startup, const char* loopClass)
{
    startup.dataFolder = VEXEL_BENCHMARK_DATA;
    startup.scriptsAssembly = "BenchmarkScripts.dll";
    if (!StartScriptHost(startup))
        abort();
    ScriptingClassPtr found = GetMonoManager().FindClass("VexelBenchmarks", loopClass);
    if (found == nullptr)
        abort();
    return found;
}

inline void (*const kUIKitBenchmarkBindings[])() = {&AddCoreScriptBindings, &AddGraphicsScriptBindings,
                                                    &AddUIKitBenchmarkScreen};

// Starts the runtime once per process and answers the loop class.
inline ScriptingClassPtr UIKitLoops()
{
    static ScriptingClassPtr loops = []
    {
        if (!StartScriptHost({.rows = kUIKitBenchmarkRows,
                              .frameManagers = false,
                              .createManagers = &CreateUIKitBenchmarkManagers,
                              .bindings = kUIKitBenchmarkBindings,
                              .dataFolder = VEXEL_BENCHMARK_DATA,
                              .scriptsAssembly = "BenchmarkScripts.dll"}))
            abort();
        ScriptingClassPtr found = GetMonoManager().FindClass("VexelBenchmarks", "UIKitLoops");
        if (found == nullptr)
            abort();
        InvokeScriptLoop(ScriptLoopMethod(found, "Setup", 0), nullptr);
        return found;
    }();
    return loops;
}

// The label, panel, anchor chain and geometry loops, their scene built once.
inline ScriptingClassPtr UIKitLayoutLoops()
{
    static ScriptingClassPtr loops = []
    {
        UIKitLoops();
        ScriptingClassPtr found = GetMonoManager().FindClass("VexelBenchmarks", "UIKitLayoutLoops");
        if (found == nullptr)
            abort();
        InvokeScriptLoop(ScriptLoopMethod(found, "Setup", 0), nullptr);
        return found;
    }();
    return loops;
}

// The next frame, as Time.frameCount counts them.
inline void NextUIKitFrame()
{
    GetTimeManager().Update();
}
