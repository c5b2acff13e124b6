// Runs the engine's start-up order before the first test, with the player's manager
// classes installed (the input manager's class init builds the key-name maps), and the
// shutdown order after the last.

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Messages/MessageIdentifier.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Utilities/InitCleanup.h"
#include "Runtime/Player/PlayerClasses.h"

namespace
{
class PlayerTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RunInitCallbacks();
        InstallPlayerManagerClasses();
        RegisterCoreClasses();
        InitializeClassTables();
        CreateMessageHandler();
        InitializeManagerContextClassIDs();
        CallClassInitCallbacks();
        CallClassPostInitCallbacks();
        BuildMessageHandlerTables();
    }
    void TearDown() override
    {
        DestroyMessageIdentifierList();
        CallClassCleanupCallbacks();
        RunCleanupCallbacks();
    }
};

const testing::Environment* const g_Environment =
    testing::AddGlobalTestEnvironment(new PlayerTestEnvironment);
} // namespace
