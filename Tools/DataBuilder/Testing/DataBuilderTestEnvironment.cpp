// Runs the data builder's class start-up before the first test and its shutdown after the
// last.

#include <gtest/gtest.h>

#include "Tools/DataBuilder/DataBuilderRuntime.h"

namespace
{
class DataBuilderTestEnvironment : public testing::Environment
{
public:
    void SetUp() override { StartDataBuilderRuntime(); }
    void TearDown() override { StopDataBuilderRuntime(); }
};

const testing::Environment* const g_Environment =
    testing::AddGlobalTestEnvironment(new DataBuilderTestEnvironment);
} // namespace
