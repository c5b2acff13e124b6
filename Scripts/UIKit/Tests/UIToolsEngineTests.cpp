// UITools' side that touches the engine's cameras, audio, colliders, files and clipboard:
// camera sides and corners in one shared array (finite where the screen or viewport has no
// height), the interface sound player with its volume and its one listener, trigger colliders
// fitted to widgets, data files confined to the persistent data folder, and the clipboard.

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Platform/SystemCopyBuffer.h"
#include "Scripts/UIKit/Tests/UIKitTesting.h"

// Sides come in the order left, top, right, bottom, and corners in the order lower-left,
// upper-left, upper-right, lower-right. Because both calls fill one array, a caller that still
// needs the sides has to copy them before asking for the corners.
TEST(UIToolsEngine, CameraSidesAndCornersShareOneArrayAndStayFinite)
{
    StartUIKitRuntime();
    // The screen is 960 x 640, an aspect of 1.5, and the half height is 1, so the right side lies
    // at x = 1.5. A viewport of half the width halves that to 0.75. Relative to a transform at x =
    // 1 the left side is -1.5 - 1 = -2.5. With a height of 0 the aspect falls back to 1, which
    // keeps the division from giving an infinite x.
    const FixtureCase kCases[] = {
        {"side left x", -1.5},
        {"y", 0},
        {"z", 0},
        {"side top x", 0},
        {"y", 1},
        {"z", 0},
        {"side right x", 1.5},
        {"y", 0},
        {"z", 0},
        {"side bottom x", 0},
        {"y", -1},
        {"z", 0},
        {"corner lower-left x", -1.5},
        {"y", -1},
        {"z", 0},
        {"corner upper-left x", -1.5},
        {"y", 1},
        {"z", 0},
        {"corner upper-right x", 1.5},
        {"y", 1},
        {"z", 0},
        {"corner lower-right x", 1.5},
        {"y", -1},
        {"z", 0},
        {"the corners overwrote the sides' array", 1},
        {"left side relative to a transform at (1, 0, 0), at the middle depth: x", -2.5},
        {"y", 0},
        {"z", 500.15f},
        {"GetScreenSize x", 960},
        {"y", 640},
        {"screen height 0: aspect 1, right side x", 1},
        {"y", 0},
        {"z", 0},
        {"viewport height 0: aspect 1, upper-right x", 1},
        {"y", 1},
        {"z", 0},
        {"half-width viewport: right side x", 0.75},
        {"y", 0},
        {"z", 0},
        {"perspective left side: the viewport point at the middle depth", 1},
        {"perspective top side", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("UIToolsEngineCases", "CameraSides"));
}

TEST(UIToolsEngine, InterfaceSoundsPlayAboveTheThresholdOnOneListenerAddedOnce)
{
    StartUIKitRuntime();
    // The volume asked for is multiplied by the interface volume, and the product has to exceed
    // the threshold: 0.5 x 0.02 = 0.01 is silent, 0.5 x 0.03 = 0.015 is heard. The listener is
    // added when a sound is really played, so the silent call must leave none behind. The f
    // suffixes give the expected values single-precision rounding, since 0.02f widened to double
    // is not 0.02.
    const FixtureCase kCases[] = {
        {"SetUiVolume with the current value writes no preference", 0},
        {"SetUiVolume(0.02) stored", 0.02f},
        {"volume 0.5 x 0.02 = 0.01 plays nothing", 1},
        {"and adds no listener", 0},
        {"no clip plays nothing", 1},
        {"0.5 x 0.03 plays on a source on the main camera's object", 1},
        {"at the pitch asked for", 1.25f},
        {"a listener was added to the main camera", 1},
        {"the next sound plays on the same source", 1},
        {"at its pitch", 1},
        {"listeners", 1},
        {"sources", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("UIToolsEngineCases", "Sound"));
    const std::vector<KitOneShot> oneShots = KitOneShots();
    // Stops the test here on a wrong count, because the lines below index both entries. Two also
    // proves that the silent call and the call without a clip never reached the audio source.
    ASSERT_EQ(oneShots.size(), 2u);
    // Multiplied in float, so that the exact comparison meets the same rounding as a
    // single-precision product.
    EXPECT_EQ(oneShots[0].volumeScale, 0.5f * 0.03f);
    // The second sound carries the interface volume alone, as a requested volume of 1 gives.
    EXPECT_EQ(oneShots[1].volumeScale, 0.03f);
    EXPECT_EQ(oneShots[0].source, oneShots[1].source);
    EXPECT_EQ(oneShots[0].clip, oneShots[1].clip);
    // Two missing clips would also compare equal above, so this rules out a pair of zeros.
    EXPECT_NE(oneShots[0].clip, 0);
}

TEST(UIToolsEngine, WidgetCollidersAreTriggersFittedToTheWidgetsOfTheEventCamerasKind)
{
    StartUIKitRuntime();
    // The box follows the region drawn, not the whole widget: the left half of a centred 100 x 50
    // widget runs from x = -50 to 0, hence centre -25 and width 50. The 2D box with centre (15,
    // 10) and size 30 x 20 covers (0, 0) to (30, 20). The combined bounds at the end run from -25
    // to 25 in x and from -5 to 10 in y, hence centre y 2.5 and height 15.
    const FixtureCase kCases[] = {
        {"100 x 50 drawing its left half: centre x", -25},
        {"y", 0},
        {"z", 0},
        {"size x", 50},
        {"y", 50},
        {"z", 0},
        {"a trigger", 1},
        {"the widget keeps it fitted", 1},
        {"refitted to the corners of a 40 x 50 widget: size x", 40},
        {"y", 50},
        {"z", 0},
        {"event camera of type 2: a 2D box and no 3D one", 1},
        {"2D centre x", 15},
        {"y", 10},
        {"2D size x", 30},
        {"y", 20},
        {"a 2D trigger", 1},
        {"a sphere collider is left alone", 1},
        {"without a widget of its own: the bounds of the widgets below, centre x", 0},
        {"y", 2.5},
        {"z", 0},
        {"size x", 50},
        {"y", 15},
        {"z", 0},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("UIToolsEngineCases", "Colliders"));
}

TEST(UIToolsEngine, DataFilesStayInThePersistentFolderAndValuesAndClipboardWork)
{
    StartUIKitRuntime();
    // Starts after the runtime is up and before the fixture runs, so the list checked below holds
    // the fixture's own messages and none from start-up.
    LogCapture capture;
    // Writing null deletes the file, and it succeeds even when there was no file to delete. A read
    // that cannot be served gives null instead of throwing. Premultiplying scales r, g and b by
    // alpha and leaves alpha alone, so (1, 0.5, 0.2) at alpha 0.5 becomes (0.5, 0.25, 0.1), while
    // at alpha 1 nothing changes.
    const FixtureCase kCases[] = {
        {"CanUseFiles on the handheld player", 1},
        {"WriteDataFile", 1},
        {"the file is in the persistent data folder", 1},
        {"ReadDataFile gives the bytes back", 1},
        {"WriteDataFile(name, null)", 1},
        {"deleted the file", 0},
        {"WriteDataFile(absent, null)", 1},
        {"ReadDataFile of a missing file: null", 1},
        {"a rooted name is refused", 0},
        {"a name with a .. segment is refused", 0},
        {"ReadDataFile of a name that leaves the folder: null", 1},
        {"nothing was written outside", 0},
        {"CanUseFiles on web player 3", 0},
        {"WriteDataFile there", 0},
        {"ReadDataFile there: null", 1},
        {"CanUseFiles on web player 5", 0},
        {"the clipboard gives back what was copied", 1},
        {"RandomRangeInclusive(3, 3)", 3},
        {"RandomRangeInclusive(1, 2): both ends and nothing else", 1},
        {"PremultiplyColor: r", 0.5},
        {"g", 0.25},
        {"b", 0.1f},
        {"a kept", 0.5},
        {"PremultiplyColor of an opaque colour: r", 1},
        {"g", 0.5},
        {"b", 0.2f},
        {"a", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("UIToolsEngineCases", "FilesAndValues"));
    const std::string refused =
        "A data file name must be a relative path inside the persistent data folder, without \"..\": ";
    // The whole list is compared, so an extra message fails as well: a missing file or a web
    // player has to be answered silently. The third name starts inside the folder, but its two
    // ".." segments climb one level above it.
    EXPECT_EQ(capture.Texts(),
              (std::vector<std::string>{refused + "\"/tmp/outside.bin\"", refused + "\"../outside.bin\"",
                                        refused + "\"inner/../../outside.bin\""}));
    // Checks the copy made by the fixture from the native side. It has to come before the next
    // line, which replaces the clipboard's text.
    EXPECT_EQ(GetSystemCopyBuffer(), "copied text");
    SetSystemCopyBuffer("pasted text");
    // The other direction: text set natively is read back through the kit. The cast relies on this
    // fixture method returning a string.
    EXPECT_EQ(ScriptingStringToStd(
                  reinterpret_cast<ScriptingStringPtr>(CallKitFixture("UIToolsEngineCases", "Clipboard"))),
              "pasted text");
}
