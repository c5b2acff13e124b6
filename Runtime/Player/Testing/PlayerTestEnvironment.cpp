// Runs the engine's start-up order before the first test, with the player's manager
// classes installed (the input manager's class init builds the key-name maps), and the
// shutdown order after the last.

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ObjectModelStartup.h"
#include "Runtime/Player/PlayerClasses.h"

namespace
{
constexpr const EngineSubsystem* kRows[] = {&kPlayerManagersSubsystem};

class PlayerTestEnvironment : public testing::Environment
{
public:
    void SetUp() override { StartObjectModel(ResolveEngineSubsystems(kRows)); }
    void TearDown() override { ShutdownObjectModel(); }
};

const testing::Environment* const g_Environment =
    testing::AddGlobalTestEnvironment(new PlayerTestEnvironment);
} // namespace
