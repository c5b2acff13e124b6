// VexelEngine.LayerMask over the layer table: names in and out of range, masks from names,
// every bit kept through the int conversions.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/Named/TagsAndLayers.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Scripting/CoreBindings/Tests/CoreBindingTesting.h"

TEST(LayerMaskBindings, NamesMasksAndBits)
{
    StartCoreBindingRuntime();
    RegisterDefaultTagsAndLayers();
    RegisterLayerName(31, "Last");
    LogCapture capture;
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("LayerMaskCases", "Names")),
              (std::vector<std::string>{"[]", "[]", "[]", "Water", "4", "-1", "1", "0", "80000010",
                                        "80000000 80000000", "FFFFFFFF"}));
    EXPECT_EQ(capture.Texts(),
              (std::vector<std::string>{"Layer index out of bounds", "Layer index out of bounds"}));
}
