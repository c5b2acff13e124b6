// Runs the runtime's start-up callbacks (the instance-ID map among them) before the first
// test and the shutdown callbacks after the last.

#include <gtest/gtest.h>

#include "Runtime/Core/Utilities/InitCleanup.h"

namespace
{
class PreloadTestEnvironment : public testing::Environment
{
public:
    void SetUp() override { RunInitCallbacks(); }
    void TearDown() override { RunCleanupCallbacks(); }
};

const testing::Environment* const g_Environment =
    testing::AddGlobalTestEnvironment(new PreloadTestEnvironment);
} // namespace
