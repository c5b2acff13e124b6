// The runtime's start-up callbacks before the first test (the height query's terrains are
// objects in the instance-ID map) and its shutdown callbacks after the last.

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
