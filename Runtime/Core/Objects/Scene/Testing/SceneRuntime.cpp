#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"

#include "Runtime/Core/Objects/ObjectModelStartup.h"
#include "Runtime/Core/Objects/Scene/SceneClasses.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneTestClasses.h"

void StartSceneRuntime(void (*installExtraClasses)())
{
    const EngineSubsystem subsystems[] = {
        {.name = "Scene graph", .install = &InstallSceneClasses},
        {.name = "Scene test classes", .install = &InstallSceneTestClasses},
        {.name = "The program's own classes", .install = installExtraClasses},
    };
    StartObjectModel(subsystems);
}

void StopSceneRuntime()
{
    ShutdownObjectModel();
}
