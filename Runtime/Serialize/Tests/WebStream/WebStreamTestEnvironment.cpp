// Runs the runtime's start-up callbacks (the download-chunk pool) before the first test and
// the shutdown callbacks after the last.

#include <gtest/gtest.h>

#include "Runtime/Core/Utilities/InitCleanup.h"

namespace
{
class WebStreamTestEnvironment : public testing::Environment
{
public:
    void SetUp() override { RunInitCallbacks(); }
    void TearDown() override { RunCleanupCallbacks(); }
};

const testing::Environment* const g_Environment =
    testing::AddGlobalTestEnvironment(new WebStreamTestEnvironment);
} // namespace
