#include "Tools/DataBuilder/DataBuilderRuntime.h"

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Messages/MessageIdentifier.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/Core/Objects/Scene/SceneClasses.h"
#include "Runtime/Core/Utilities/InitCleanup.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Player/PlayerClasses.h"

void StartDataBuilderRuntime()
{
    RunInitCallbacks();
    InstallSceneClasses();
    InstallNamedClasses();
    InstallPlayerManagerClasses();
    InstallGraphicsClasses();
    RegisterCoreClasses();
    InitializeClassTables();
    CreateMessageHandler();
    InitializeManagerContextClassIDs();
    CallClassInitCallbacks();
    CallClassPostInitCallbacks();
    BuildMessageHandlerTables();
}

void StopDataBuilderRuntime()
{
    DestroyMessageIdentifierList();
    CallClassCleanupCallbacks();
    RunCleanupCallbacks();
}
