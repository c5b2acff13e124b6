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
constexpr EngineSubsystem kStandInManagersRow = {.name = "Stand-in managers",
                                                 .install = &InstallStandInManagerClasses};
// The navigation module is not linked in: its classes stay unregistered.
constexpr EngineSubsystem kNoNavigationRow = {.name = "No navigation module", .install = [] {
                                                  InstallEngineModuleStartup(kEngineModuleNavigation, [] {});
                                              }};
constexpr const EngineSubsystem* kRows[] = {&kPlayerManagersSubsystem, &kStandInManagersRow,
                                            &kNoNavigationRow};

class ManagerLoadingEnvironment : public testing::Environment
{
public:
    void SetUp() override { StartObjectModel(ResolveEngineSubsystems(kRows)); }
    void TearDown() override { ShutdownObjectModel(); }
};

const testing::Environment* const g_Environment =
    testing::AddGlobalTestEnvironment(new ManagerLoadingEnvironment);
} // namespace
