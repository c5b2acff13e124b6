// The engine's start-up order with the player's manager classes, stand-in managers for the
// other context classes and no navigation module, before the first test; the shutdown
// order after the last.

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/EngineModules.h"
#include "Runtime/Core/Objects/ObjectModelStartup.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/Tests/ManagerLoading/StandInManagers.h"

namespace
{
constexpr EngineSubsystem kSubsystems[] = {
    {.name = "Player managers", .install = &InstallPlayerManagerClasses},
    {.name = "Stand-in managers", .install = &InstallStandInManagerClasses},
    // The navigation module is not linked in: its classes stay unregistered.
    {.name = "No navigation module",
     .install = [] { InstallEngineModuleStartup(kEngineModuleNavigation, [] {}); }},
};

class ManagerLoadingEnvironment : public testing::Environment
{
public:
    void SetUp() override { StartObjectModel(kSubsystems); }
    void TearDown() override { ShutdownObjectModel(); }
};

const testing::Environment* const g_Environment =
    testing::AddGlobalTestEnvironment(new ManagerLoadingEnvironment);
} // namespace
