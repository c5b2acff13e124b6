// The small script classes that carry little logic: what they answer without an engine.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Scripting/CoreBindings/Tests/CoreBindingTesting.h"

TEST(SmallClasses, AttributesYieldInstructionsAndPlatformWrappers)
{
    StartCoreBindingRuntime();
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("SmallClassCases", "Answers")),
              (std::vector<std::string>{"True False True False", "True", "True True", "True True", "0"}));
}
