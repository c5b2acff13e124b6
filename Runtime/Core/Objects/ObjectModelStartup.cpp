/*
 * Brings the object model up and down by calling its parts in a fixed order, with StartObjectModel
 * ending in the steps that CompleteObjectModelStartup also offers on their own.
 */
#include "Runtime/Core/Objects/ObjectModelStartup.h"

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Messages/MessageIdentifier.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Utilities/InitCleanup.h"

void StartObjectModel(EngineSubsystems subsystems)
{
    RunInitCallbacks();
    // The member pointer picks the column, so the startModule step is finished before the install
    // step begins.
    RunEngineSubsystemStep(subsystems, &EngineSubsystem::startModule);
    RunEngineSubsystemStep(subsystems, &EngineSubsystem::install);
    CompleteObjectModelStartup();
}

void CompleteObjectModelStartup()
{
    RegisterCoreClasses();
    InitializeClassTables();
    CreateMessageHandler();
    InitializeManagerContextClassIDs();
    CallClassInitCallbacks();
    // A separate pass, so post-init callbacks can build on what the init callbacks set up.
    CallClassPostInitCallbacks();
    BuildMessageHandlerTables();
}

void ShutdownObjectModel()
{
    DestroyMessageIdentifierList();
    CallClassCleanupCallbacks();
    RunCleanupCallbacks();
}
