#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"

#include "Runtime/Core/Objects/ObjectModelStartup.h"
#include "Runtime/Core/Objects/Scene/SceneClasses.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneTestClasses.h"
#include "Runtime/Core/Utilities/InitCleanup.h"

void StartSceneRuntime(void (*installExtraClasses)())
{
    RunInitCallbacks();
    InstallSceneClasses();
    InstallSceneTestClasses();
    if (installExtraClasses != nullptr)
        installExtraClasses();
    CompleteObjectModelStartup();
}

void StopSceneRuntime()
{
    ShutdownObjectModel();
}
