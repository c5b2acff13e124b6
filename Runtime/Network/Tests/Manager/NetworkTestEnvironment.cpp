// Runs the engine's start-up order with the network manager's class installed before the
// first test, and the shutdown order after the last.
#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ObjectModelStartup.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneTestClasses.h"
#include "Runtime/Network/NetworkClasses.h"

namespace
{
// Components of the observed kinds whose modules are not here: their state goes through the
// module interfaces, which the tests fill.
void InstallObservedStandIns()
{
    InstallTestComponentClass<ClassID::Rigidbody>(false);
    InstallTestComponentClass<ClassID::Animation>(false);
}
constexpr EngineSubsystem kObservedStandInsRow = {.name = "Observed stand-ins",
                                                  .install = &InstallObservedStandIns};
constexpr const EngineSubsystem* kRows[] = {&kNetworkSubsystem, &kObservedStandInsRow};

class NetworkTestEnvironment : public testing::Environment
{
public:
    void SetUp() override { StartObjectModel(ResolveEngineSubsystems(kRows)); }
    void TearDown() override { ShutdownObjectModel(); }
};

const testing::Environment* const g_Environment =
    testing::AddGlobalTestEnvironment(new NetworkTestEnvironment);
} // namespace
