// The engine's attribute queries on script classes: required components, the class that
// allows one component per game object, and the editor-script mark.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Scripting/CoreBindings/Tests/CoreBindingTesting.h"

TEST(AttributeHelperEngine, WalksUpToMonoBehaviour)
{
    StartCoreBindingRuntime();
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("AttributeCases", "Answers")),
              (std::vector<std::string>{
                  "Transform,null,null",   // one attribute right below MonoBehaviour: as it is
                  "Camera,Renderer,Light", // the nearest class first, without nulls
                  "Transform,null,Light",  // only the base carries one
                  "null",
                  "null", // none; no class
                  "SingleBase",
                  "SingleBase", // the marked class nearest MonoBehaviour
                  "null",
                  "null",
                  "True",
                  "False",
                  "False",
                  "False",
              }));
}
