#pragma once

// The particle benchmarks' runtime: the particles' row over the scene runtime, a stand-in
// renderer class and a time manager, started once per process.

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneTestClasses.h"
#include "Runtime/Particles/ParticleClasses.h"
#include "Runtime/Player/TimeManager.h"

inline void StartParticleRuntime()
{
    static const bool started = []
    {
        static constexpr const EngineSubsystem* kRows[] = {&kParticlesSubsystem};
        StartSceneRuntime(kRows);
        Object* time = CreateObjectOfClass(ClassID::TimeManager, 0, kMemBaseObject, kCreateObjectDefault);
        time->Reset();
        SetManagerPtrInContext(kTimeManagerIndex, time);
        return true;
    }();
    (void)started;
}
