/*
 * Builds the ordered list of subsystem rows for a test or benchmark process and starts the object
 * model with what that list resolves to.
 */
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"

#include <vector>

#include "Runtime/Core/Objects/ObjectModelStartup.h"
#include "Runtime/Core/Objects/Scene/SceneClasses.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneTestClasses.h"

void StartSceneRuntime(void (*installExtraClasses)())
{
    StartSceneRuntime({}, installExtraClasses);
}

void StartSceneRuntime(EngineSubsystemRows rows, void (*installExtraClasses)())
{
    static constexpr EngineSubsystem kSceneTestClassesRow = {.name = "Scene test classes",
                                                             .install = &InstallSceneTestClasses};
    // Made on each call, unlike the static row above, because its install function is the caller's
    // argument, which is null when the caller passes none.
    const EngineSubsystem programClasses = {.name = "The program's own classes",
                                            .install = installExtraClasses};
    std::vector<const EngineSubsystem*> wanted = {&kSceneGraphSubsystem, &kSceneTestClassesRow};
    wanted.insert(wanted.end(), rows.begin(), rows.end());
    wanted.push_back(&programClasses);
    StartObjectModel(ResolveEngineSubsystems(wanted));
}

void StopSceneRuntime()
{
    ShutdownObjectModel();
}
