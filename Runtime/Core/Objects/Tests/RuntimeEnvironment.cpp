// Runs the runtime's start-up callbacks before the first test and the shutdown callbacks
// after the last, as runtime start-up and shutdown do in the engine.

#include <gtest/gtest.h>

#include "Runtime/Core/Utilities/InitCleanup.h"

namespace
{
class RuntimeEnvironment : public testing::Environment
{
public:
    void SetUp() override { RunInitCallbacks(); }
    void TearDown() override { RunCleanupCallbacks(); }
};

const testing::Environment* const g_RuntimeEnvironment =
    testing::AddGlobalTestEnvironment(new RuntimeEnvironment);
} // namespace
