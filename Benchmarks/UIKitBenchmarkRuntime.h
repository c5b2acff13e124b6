#pragma once

// The runtime the UI kit benchmarks share: the engine's scene, camera and script classes, a
// time manager (whose frame count anchoring reads; a benchmark moves it with NextUIKitFrame),
// the core and graphics bindings, and the benchmark scripts on the kit, with the loops' scenes
// built once (UIKitLoops.Setup, UIKitLayoutLoops.Setup).

#include <cstdlib>

#include "Benchmarks/ScriptLoopSupport.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Graphics/Camera/GraphicsClasses.h"
#include "Runtime/Graphics/Scene/GraphicsSceneClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"

inline void InstallUIKitBenchmarkClasses()
{
    InstallGraphicsSceneClasses();
    InstallGraphicsClasses();
    InstallPlayerManagerClasses();
    InstallMonoManagerClass();
    InstallScriptClasses();
}

// Starts the runtime once per process and answers the loop class.
inline ScriptingClassPtr UIKitLoops()
{
    static ScriptingClassPtr loops = []
    {
        StartSceneRuntime(&InstallUIKitBenchmarkClasses);
        SetManagerPtrInContext(kTimeManagerIndex, CreateObjectOfClass(ClassID::TimeManager, 0, kMemManager,
                                                                      kCreateObjectDefault));
        GetTimeManager().SetCaptureFramerate(60);
        AddCoreScriptBindings();
        AddGraphicsScriptBindings();
        if (!StartRuntimeWithScriptHost(VEXEL_BENCHMARK_DATA, "BenchmarkScripts.dll"))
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
