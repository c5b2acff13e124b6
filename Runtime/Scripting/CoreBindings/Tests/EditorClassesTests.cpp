// The classes that stand for the editor: a session starts and ends without effect, and what
// only the editor can do raises.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Mono/Testing/FixtureCases.h"
#include "Runtime/Scripting/CoreBindings/Tests/CoreBindingTesting.h"

TEST(EditorClasses, ThePlayerHasNoEditorToReach)
{
    StartCoreBindingRuntime();
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("EditorClassCases", "Results")),
              (std::vector<std::string>{
                  "NotSupportedException: Editor windows do not exist in the player.",
                  "NotSupportedException: The project's asset store exists only in the editor.",
                  "NotSupportedException: The project's asset store exists only in the editor."}));
}
