#pragma once

// The runtime the UI kit benchmarks share: the engine's scene, camera and script classes, the
// core and graphics bindings, and the benchmark scripts on the kit, with the loops' scene
// built once (UIKitLoops.Setup).

#include <cstdlib>

#include "Benchmarks/ScriptLoopSupport.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Graphics/Camera/GraphicsClasses.h"
#include "Runtime/Graphics/Scene/GraphicsSceneClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"

inline void InstallUIKitBenchmarkClasses()
{
    InstallGraphicsSceneClasses();
    InstallGraphicsClasses();
    InstallMonoManagerClass();
    InstallScriptClasses();
}

// Starts the runtime once per process and answers the loop class.
inline ScriptingClassPtr UIKitLoops()
{
    static ScriptingClassPtr loops = []
    {
        StartSceneRuntime(&InstallUIKitBenchmarkClasses);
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
