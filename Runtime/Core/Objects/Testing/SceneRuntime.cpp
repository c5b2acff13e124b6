/*
 * Starts and stops the object runtime for scene tests, in a fixed order of callbacks, class
 * registration and table building.
 */
#include "Runtime/Core/Objects/Testing/SceneRuntime.h"

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Messages/MessageIdentifier.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Scene/SceneClasses.h"
#include "Runtime/Core/Objects/Testing/SceneTestClasses.h"
#include "Runtime/Core/Utilities/InitCleanup.h"

void StartSceneRuntime(void (*installExtraClasses)())
{
    RunInitCallbacks();
    InstallSceneClasses();
    InstallSceneTestClasses();
    // Extra classes, if any, are installed before registration, so the steps from
    // RegisterCoreClasses on run with them in place.
    if (installExtraClasses != nullptr)
        installExtraClasses();
    RegisterCoreClasses();
    InitializeClassTables();
    CreateMessageHandler();
    InitializeManagerContextClassIDs();
    CallClassInitCallbacks();
    CallClassPostInitCallbacks();
    BuildMessageHandlerTables();
}

void StopSceneRuntime()
{
    // Class clean-up comes before the general clean-up callbacks, mirroring the start.
    DestroyMessageIdentifierList();
    CallClassCleanupCallbacks();
    RunCleanupCallbacks();
}
