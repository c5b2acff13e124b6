// The small script classes that carry little logic: what they answer without an engine.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Platform/PlatformObject.h"
#include "Runtime/Scripting/CoreBindings/Tests/CoreBindingTesting.h"

TEST(SmallClasses, AttributesYieldInstructionsAndPlatformWrappers)
{
    StartCoreBindingRuntime();
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("SmallClassCases", "Answers")),
              (std::vector<std::string>{"True False True False", "True", "True True", "True True", "0"}));
}

// The wrappers reach the platform objects through the functions the executable exports. The
// test lets go of its own references first, so the answers come from what the wrappers
// retained, and the sanitizers see a use or a release after the last one.
TEST(SmallClasses, PlatformWrappersHoldRealObjects)
{
    StartCoreBindingRuntime();
    PlatformObject* error =
        NewPlatformError(-1009, "The Internet connection appears to be offline.", "Offline");
    PlatformObject* notification = NewPlatformNotification("kVexelOnOpenURL");
    void* arguments[] = {&error, &notification};
    EXPECT_TRUE(FixtureTexts(CallCoreBindingFixture("SmallClassCases", "Wrap", arguments)).empty());
    VexelNSObject_ReleaseObject(error);
    VexelNSObject_ReleaseObject(notification);
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("SmallClassCases", "ReadAndDrop")),
              (std::vector<std::string>{"-1009|The Internet connection appears to be offline.|Offline",
                                        "kVexelOnOpenURL"}));
}
