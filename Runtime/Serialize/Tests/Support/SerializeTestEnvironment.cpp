// Runs the runtime's start-up callbacks and registers the classes, fixtures included,
// before the first test; cleans up after the last, as engine start and shutdown do.

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Utilities/InitCleanup.h"
#include "Runtime/Serialize/Tests/Support/FixtureClasses.h"

namespace
{
class SerializeTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RunInitCallbacks();
        RegisterFixtureClasses();
    }
    void TearDown() override
    {
        CallClassCleanupCallbacks();
        RunCleanupCallbacks();
    }
};

const testing::Environment* const g_Environment =
    testing::AddGlobalTestEnvironment(new SerializeTestEnvironment);
} // namespace
