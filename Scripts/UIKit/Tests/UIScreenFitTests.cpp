// Screen anchors, stretches, the viewport fit and the orthographic camera fit.

#include <gtest/gtest.h>

#include "Scripts/UIKit/Tests/UIKitTesting.h"

// Each test starts the runtime, lists expected numbers, and compares them with the array a named
// fixture method returns. Labels such as "y" repeat, so the order of rows must match the order of
// the array.
TEST(UIScreenAnchor, CameraCentreRunOnceResizeAndAnUnclippedPanelsCorner)
{
    StartUIKitRuntime();
    // The side 4 corner is in root units: 1136 x 720 / 640 = 1278 wide and 720 high, whose halves
    // are 639 and 360.
    const FixtureCase kCases[] = {
        {"side 8, 960 x 640, orthographic: pixel x", 480},
        {"y", 320},
        {"run only once: disabled", 0},
        {"after a resize to 480 x 320: x", 240},
        {"y", 160},
        {"still disabled", 0},
        {"not placed again by frames", 50},
        {"side 4, panel under a 720 root on 1136 x 640: corner x", 639},
        {"y", 360},
        {"pixel offset (-10, -10): x", 629},
        {"y", 350},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("ScreenFitCases", "Anchors"));
}

TEST(UIStretchToScreen, AdjustedWidthAndHeightAndTheDesignedRatioStyles)
{
    StartUIKitRuntime();
    // Style 3 gives 0.5 x 960 x 1.125 = 540. Style 5 fills the height and lets the width overflow,
    // 768 x 16 / 9 = 1365; style 6 keeps the width, 1024 x 9 / 16 = 576.
    const FixtureCase kCases[] = {
        {"style 3, (0.5, 1), adjustment 720 / 640: width", 540},
        {"height", 720},
        {"style 5, 16 x 9 on 1024 x 768: width", 1365},
        {"height", 768},
        {"style 6: width", 1024},
        {"height", 576},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("ScreenFitCases", "Stretches"));
}

TEST(UIScreenAnchor, ResizeListenerAnimationPauseAndAtlasSpriteStretch)
{
    StartUIKitRuntime();
    // The values 50, 10 and 5 are placeholders that must survive when no update is due. The margin
    // is multiplied by the atlas pixel size: 480 - 2 x 10 = 460, but 480 - 10 = 470 without an
    // atlas.
    const FixtureCase kCases[] = {
        {"anchor and stretch listen to resizes", 2},
        {"anchor at the centre: x", 480},
        {"y", 320},
        {"stretched width", 960},
        {"run once: disabled", 0},
        {"after a resize: x", 240},
        {"y", 160},
        {"stretched width", 480},
        {"no further frames: anchor stays moved", 50},
        {"stretch stays", 10},
        {"destroyed: listeners gone", 0},
        {"animation playing: anchor not moved", 5},
        {"stretch not sized", 10},
        {"animation disabled: x", 240},
        {"y", 160},
        {"stretched", 480},
        {"atlas of pixel size 2, margin (10, 20): width", 460},
        {"height", 280},
        {"scale 1", 1},
        {"no atlas: width", 470},
        {"height", 300},
        {"scale 1", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("ScreenFitCases", "Listeners"));
}

TEST(UIViewportFit, ViewportBetweenTwoPointsAndNoUpdateOnAnEmptyScreen)
{
    StartUIKitRuntime();
    // Corners become fractions of the screen: x 100 / 400, y 100 / 500, width 200 / 400, height
    // 300 / 500. A zero-sized screen must leave the earlier values alone rather than divide by
    // zero.
    const FixtureCase kCases[] = {
        {"corners (100, 400), (300, 100) on 400 x 500: x", 0.25},
        {"y", 0.2},
        {"width", 0.5},
        {"height", 0.6},
        {"orthographic size", 0.6},
        {"screen 0: x unchanged", 0.1},
        {"y", 0.1},
        {"width", 0.5},
        {"height", 0.5},
        {"size unchanged", 3},
        {"orthographic camera fit: orthographic", 1},
        {"size for 640 pixels", 320},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("ScreenFitCases", "Cameras"));
}
