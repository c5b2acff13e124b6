// Runs the engine's start-up order with the network manager's class installed before the
// first test, and the shutdown order after the last.
#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ObjectModelStartup.h"
#include "Runtime/Network/NetworkClasses.h"

namespace
{
constexpr const EngineSubsystem* kRows[] = {&kNetworkSubsystem};

class NetworkTestEnvironment : public testing::Environment
{
public:
    void SetUp() override { StartObjectModel(ResolveEngineSubsystems(kRows)); }
    void TearDown() override { ShutdownObjectModel(); }
};

const testing::Environment* const g_Environment =
    testing::AddGlobalTestEnvironment(new NetworkTestEnvironment);
} // namespace
