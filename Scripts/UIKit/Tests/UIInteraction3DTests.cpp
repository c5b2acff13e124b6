// The controls over real box colliders in the event camera's 3D widget mode: the deeper of two
// widgets wins a hit; a push button's enabled state is its box's; a toggle flips on clicks; a
// slider's track takes presses until the bar's alpha hides it and switches its box off.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Scripts/UIKit/Tests/UIKitTesting.h"

TEST(UIControls3D, ButtonToggleAndSliderThroughTheirBoxColliders)
{
    StartUIKitRuntime();
    EXPECT_EQ(FixtureTexts(CallKitFixtureArray("Interaction3DCases", "Controls")),
              (std::vector<std::string>{"hits: Button High none", "button clicks: 1",
                                        "switched off: box False, enabled False, state 3",
                                        "switched off: clicks 1, hit none", "on again: box True, clicks 2",
                                        "toggle: True False", "slider press: 0.75",
                                        "hidden: box False, value 0.75", "shown: box True, value 0.25"}));
}
