// The skeleton and atlas assets: the caches, the crossfade rows, the page materials and the
// logged errors with their levels and contexts.

#include <gtest/gtest.h>

#include "Scripts/Rig/Tests/Components/RigComponentTesting.h"

namespace
{
// A logged entry: level 2, the expected context, the expected text.
#define RIG_LOGGED(what)                                                                                     \
    {what " level", 2}, {what " context", 1},                                                                \
    {                                                                                                        \
        what " text", 1                                                                                      \
    }

// The setup data and the crossfade table are built together and cached together, so asking for
// either one creates both, and ForgetCaches must drop both to keep them from describing different
// loads.
TEST(RigAssetTest, TwoRequestsShareTheSetupDataAndForgettingRebuildsBoth)
{
    const FixtureCase cases[] = {
        {"first request gives setup data", 1},
        {"second request: the same setup data and table", 1},
        {"ForgetCaches clears both", 1},
        {"next request: new setup data and a new table", 1},
        {"the table alone builds the setup data", 1},
        {"nothing logged", 0},
    };
    ExpectComponentFixtureCases("AssetFixtures", "Caches", cases);
}

// A bad row must not stop the loop: the b to c row stands after the unknown name and still gets
// its 0.6.
TEST(RigAssetTest, CrossfadeRowsAreSetOneByOneAndBadRowsAreLoggedAndSkipped)
{
    // Each RIG_LOGGED adds three rows: level, context and text. Its context row is 1 when the
    // context is the expected one, which for the row past the parallel lists means none at all.
    const FixtureCase cases[] = {
        {"fallback 0.2, a to b", static_cast<double>(0.2f)},
        {"fallback 0.2, c to a", static_cast<double>(0.2f)},
        {"rows: setup data", 1},
        {"a to b row", static_cast<double>(0.3f)},
        {"a to empty: skipped, a to c falls back", 0},
        {"b to c, after the unknown name", static_cast<double>(0.6f)},
        {"two errors", 2},
        RIG_LOGGED("unknown animation, the asset as context"),
        RIG_LOGGED("row past the parallel lists, no context"),
    };
    ExpectComponentFixtureCases("AssetFixtures", "CrossfadeRows", cases);
}

// Folder and extension are dropped before the comparison, so dir/hero.png looks for a texture
// called hero.
TEST(RigAssetTest, PagesFindTheMaterialOfTheirBareImageName)
{
    // A page without a size takes 16 by 8 from its texture, while one with a size keeps its own 64
    // by 32. A material without a texture is logged and gives no handle.
    const FixtureCase cases[] = {
        {"dir/hero.png matches the texture hero", 1},
        {"page without size: texture width", 16},
        {"page without size: texture height", 8},
        {"plain.png matches plain", 1},
        {"page with size keeps its width", 64},
        {"page with size keeps its height", 32},
        {"the atlas is cached", 1},
        {"nothing logged", 0},
        {"material without texture first: no handle", 1},
        {"no matching material: no handle", 1},
        {"two errors", 2},
        RIG_LOGGED("F, the material as context"),
        RIG_LOGGED("G and H, the atlas asset as context"),
    };
    ExpectComponentFixtureCases("AssetFixtures", "Pages", cases);
}

// Each skeleton is loaded once before a part is taken away, which shows that a failed request also
// clears what an earlier one had cached.
TEST(RigAssetTest, MissingPartsLogTheirErrorsAndClearTheCaches)
{
    // The quiet request returns null like the others but adds no entry, so the count stays at
    // four.
    const FixtureCase cases[] = {
        {"atlas without text", 1},
        {"atlas without materials", 1},
        {"skeleton loads", 1},
        {"then without atlas asset: null, caches cleared", 1},
        {"second skeleton loads", 1},
        {"then without text: null, caches cleared", 1},
        {"quiet: null", 1},
        {"four errors, none from the quiet request", 4},
        RIG_LOGGED("A"),
        RIG_LOGGED("B"),
        RIG_LOGGED("C"),
        RIG_LOGGED("D"),
    };
    ExpectComponentFixtureCases("AssetFixtures", "Errors", cases);
}

// The parse error is caught and turned into a null result and a log entry, so callers have to
// check for null rather than expect an exception.
TEST(RigAssetTest, ABrokenSkeletonTextLogsOneErrorWithMessageAndStackTrace)
{
    // Two requests fail here but only one error is logged, since the quiet one stays silent.
    const FixtureCase cases[] = {
        {"null", 1},
        {"quiet: null", 1},
        {"one error", 1},
        {"level", 2},
        {"the asset as context", 1},
        {"opens with E, the name and the separator", 1},
        {"the message, then the separator", 1},
        {"the stack trace names the loader", 1},
    };
    ExpectComponentFixtureCases("AssetFixtures", "BrokenSkeletonText", cases);
}
} // namespace
