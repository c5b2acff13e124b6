// The sprite atlas (lookups, replacement chains, settings, older records, name search) and
// the atlas sprite widget (drawing area, pixel snapping, names, panel links, atlas changes).

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Scripts/UIKit/Tests/UIKitTesting.h"

// Runs managed fixtures for atlases, sprite and texture widgets and frame animations, and compares
// what they return with the tables kept here. A test starts the UIKit runtime, names a fixture
// class and method through CallKitFixtureArray, and passes the result with its table to
// ExpectFixtureCases. The labels never reach the fixture, and some are empty or repeated, so a row
// belongs to a result by position alone: a value added or moved in a fixture needs the same change
// here. Two of the replacement tests also compare the whole captured log.
TEST(UISpriteAtlasLookup, EmptyNamesDuplicatesGrowthAndReplacedLists)
{
    StartUIKitRuntime();
    // The rows follow one atlas through changes, so their order matters. The index goes from two
    // names to three after a record is added. The last row swaps in a list of equal size, which a
    // check on the record count alone would miss, leaving stale positions in the index.
    const FixtureCase kCases[] = {
        {"empty name", 1},
        {"null name", 1},
        {"index untouched", 0},
        {"two records named x: the later", 2},
        {"again through the index", 2},
        {"index holds the two names", 2},
        {"a record added: found", 9},
        {"re-indexed", 3},
        {"a null record added: others still found", 0},
        {"a missing name", 1},
        {"a new list of the same size: re-indexed", 5},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("AtlasCases", "Lookup"));
}

TEST(UISpriteAtlasReplacement, GettersForwardCyclesAreCutOrRefused)
{
    StartUIKitRuntime();
    // The capture has to exist before the fixture call, because the messages compared at the end
    // are logged during that call.
    LogCapture capture;
    // Covers three ways a link could close a cycle: B -> A cuts A's own link first, B -> B clears
    // the link, and C -> A behind A -> B -> C is refused with the chain left as it was.
    const FixtureCase kCases[] = {
        {"pixel size of the replacement", 2},
        {"its material", 1},
        {"its records", 7},
        {"not the own ones", 1},
        {"direct replacement", 1},
        {"own material cleared", 1},
        {"setter forwarded", 3},
        {"B -> A: B set", 1},
        {"A's link cut first", 1},
        {"B -> B: cleared", 1},
        {"A -> B -> C, C -> A: refused", 1},
        {"the chain still answers", 1},
        {"A related to C", 1},
        {"C related to A", 1},
        {"none is related to nothing", 0},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("AtlasCases", "Replacement"));
    // Comparing the full list also proves silence: only the refused C -> A link logs, while
    // cutting A's link and clearing B -> B do not.
    EXPECT_EQ(capture.Texts(),
              (std::vector<std::string>{"A replacement that leads back to this atlas is refused: C"}));
}

TEST(UISpriteAtlasReplacement, StoredLoopEndsWithAnError)
{
    StartUIKitRuntime();
    LogCapture capture;
    // Here the loop is already in place instead of being made through the setter, so walking the
    // chain has to end by itself rather than rely on a refusal.
    const FixtureCase kCases[] = {
        {"a loop counts as related", 1},
        {"joining it is refused", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("AtlasCases", "StoredLoop"));
    // The order is part of the expectation: both atlases of the loop report the endless chain
    // before the refused link is reported.
    EXPECT_EQ(capture.Texts(), (std::vector<std::string>{
                                   "The replacement chain is too long or loops: LoopB",
                                   "The replacement chain is too long or loops: LoopA",
                                   "A replacement that leads back to this atlas is refused: LoopA",
                               }));
}

TEST(UISpriteAtlasSettings, PixelSizeIsClamped)
{
    StartUIKitRuntime();
    // One value above and one below the range show both limits: 10 comes back as 4 and 0.1 as
    // 0.25.
    const FixtureCase kCases[] = {
        {"pixel size 10", 4},
        {"pixel size 0.1", 0.25},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("AtlasCases", "Settings"));
}

TEST(UISpriteAtlasLegacy, TextureCoordinatesConvertOnceNeedAMaterial)
{
    StartUIKitRuntime();
    // Texture coordinates are fractions, so turning them into pixels needs the size of a texture,
    // which is reached through the material. A successful conversion empties the old list, which
    // keeps it from running twice; without a material the list must survive, or the sprite data
    // would be lost.
    const FixtureCase kCases[] = {
        {"x", 64},
        {"y", 224},
        {"width", 32},
        {"height", 32},
        {"padding left", 8},
        {"border left", 4},
        {"bottom", 2},
        {"right", 4},
        {"top", 2},
        {"legacy list cleared", 0},
        {"no material: nothing converted", 0},
        {"legacy list kept", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("AtlasCases", "Legacy"));
}

TEST(UISpriteAtlasNames, CaseBlindMatchWordsAndCultureOrder)
{
    StartUIKitRuntime();
    // The fixture compares the name lists itself and returns 1 for a match, so a failure here
    // tells which rule broke but not which names were found.
    const FixtureCase kCases[] = {
        {"BUTTON: just Button", 1},
        {"red btn: both words, list order", 1},
        {"empty: every non-empty name", 1},
        {"sorted by the culture's order", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("AtlasCases", "Names"));
}

TEST(UIAtlasSpriteArea, PaddingScalesWhenStretchedAndMirrors)
{
    StartUIKitRuntime();
    // The third group is the nine-slice area reflected about x = 0: -32..31 becomes -31..32, while
    // y keeps -23..20. The padding therefore changes sides with the mirroring.
    const FixtureCase kCases[] = {
        {"stretched x0", -31},  {"y0", -23}, {"x1", 27}, {"y1", 15},
        {"nine-slice x0", -32}, {"y0", -23}, {"x1", 31}, {"y1", 20},
        {"mirrored x0", -31},   {"y0", -23}, {"x1", 32}, {"y1", 20},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("AtlasSpriteCases", "DrawingArea"));
}

TEST(UIAtlasSpriteSnap, EvenSizesSlicedKeepTheirsMissingNamesDrawNothing)
{
    StartUIKitRuntime();
    // Snapping rounds an odd size up to an even one, so 31 becomes 32 and 20 stays. A nine-slice
    // sprite is meant to be larger than its source and keeps 32, but the same sprite drawn
    // stretched is resized to 22. A missing name changes neither the size of 50 nor the stored
    // name.
    const FixtureCase kCases[] = {
        {"31 x 20: width", 32},
        {"height", 20},
        {"bordered, nine-slice: kept", 32},
        {"its minimum width", 8},
        {"stretched: resized", 22},
        {"missing name: kept", 50},
        {"not valid", 0},
        {"no border", 0},
        {"the name stays", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("AtlasSpriteCases", "Snapping"));
}

TEST(UIAtlasSpriteNames, SameNameKeepsFlagNamelessTakesFirstRecord)
{
    StartUIKitRuntime();
    // The rows mix flags with values that tell the records apart: 0 for the first and 8 for the
    // one looked up after the cached record was dropped.
    const FixtureCase kCases[] = {
        {"first", 0},          {"same name: not changed", 0}, {"new name: changed", 1},
        {"record dropped", 1}, {"looked up anew", 8},         {"nameless: takes the first name", 1},
        {"and its record", 0},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("AtlasSpriteCases", "Names"));
}

TEST(UIAtlasSpritePanels, SameAtlasKeepsLinkLegacyCentreConverts)
{
    StartUIKitRuntime();
    // Assigning the atlas a widget already has must not unlink it from its panel; only a different
    // atlas detaches it, and the record is then found in the new one.
    const FixtureCase kCases[] = {
        {"linked", 1},     {"legacy centre: hidden", 1},    {"flag converted", 1},
        {"no centre", 0},  {"same atlas: still linked", 1}, {"other atlas: detached", 1},
        {"its record", 8},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("AtlasSpriteCases", "Panels"));
}

TEST(UIAtlasSpritePanels, ChangedAtlasIsTakenAgain)
{
    StartUIKitRuntime();
    // The widget keeps its reference to the same atlas, so the move from 0 to 16 shows that the
    // cached record is renewed when the atlas changes behind it.
    const FixtureCase kCases[] = {
        {"before", 0},
        {"after a replacement", 16},
        {"atlas kept", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("AtlasSpriteCases", "AtlasChanges"));
}

TEST(UITextureWidgetLayout, FitAspectOddSizesAndSnap)
{
    StartUIKitRuntime();
    // An odd width counts as one more when fitting: 100 / 256 = 0.390625 of the height is used,
    // which leaves (1 - 0.390625) / 2 = 0.3046875 below and ends at 0.6953125. At 510 units for
    // 255 pixels one pixel is 2 units, so the right edge moves from 255 to 253, and mirrored the
    // left edge moves from -255 to -253.
    const FixtureCase kCases[] = {
        {"255 x 100 fitted in 100 x 100", 0},
        {"", 0.3046875},
        {"", 1},
        {"", 0.6953125},
        {"255 x 128 at 510 x 256: x0", -255},
        {"y0", -128},
        {"x1 - 2", 253},
        {"y1", 128},
        {"mirrored: x0 + 2", -253},
        {"y0", -128},
        {"x1", 255},
        {"y1", 128},
        {"101 x 64 snapped, any uv rect: width", 102},
        {"height", 64},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("TextureWidgetCases", "Layout"));
}

TEST(UITextureWidgetSwaps, AloneSwapsInPlaceSharedDetaches)
{
    StartUIKitRuntime();
    // A batch with one widget can take the new texture in place, without regrouping. With two
    // widgets a swap in place would also change the other one, so the widget detaches and is
    // marked changed instead.
    const FixtureCase kCases[] = {
        {"alone: the batch texture swapped", 1},
        {"still linked", 1},
        {"no regroup", 0},
        {"two widgets in the batch", 2},
        {"then detached", 1},
        {"and marked changed", 1},
        {"detaching shader swap clears the material", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("TextureWidgetCases", "Swaps"));
}

TEST(UIAtlasSpriteAnimationSteps, NamesSortedNonLoopStopsRateIsStrict)
{
    StartUIKitRuntime();
    // The last two rows pin the strict comparison: at 30 frames a second a step of exactly 1/30 s
    // does not advance, and only time beyond it does. A run that does not loop stays on its last
    // frame, c, and stops.
    const FixtureCase kCases[] = {
        {"every sprite: frames", 3},
        {"restart: a", 0},
        {"b", 1},
        {"c", 2},
        {"stays on c", 2},
        {"stopped", 0},
        {"restart: a again", 0},
        {"playing", 1},
        {"30 per second, exactly 1/30 s: no change", 0},
        {"just after", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("FlipBookCases", "Steps"));
}

TEST(UISpriteImageAnimationSteps, BackwardsWrapsNoTargetDisablesShorterArrayWraps)
{
    StartUIKitRuntime();
    // A negative rate starts from the last of four frames and counts 3, 2, 1, 0, then wraps to 3.
    // When the array shrinks to two frames, index 3 becomes 3 mod 2 = 1 instead of reading past
    // the end.
    const FixtureCase kCases[] = {
        {"rate -10 from restart", 3},
        {"", 2},
        {"", 1},
        {"", 0},
        {"wraps to", 3},
        {"no renderer or widget: disabled", 0},
        {"index 3 of 2 frames wraps", 1},
        {"still playing", 1},
        {"no frames: disabled", 0},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("ImageAnimationCases", "Steps"));
}

TEST(UIAtlasSpriteAnimationSteps, OneMatchingSpriteNeverChanges)
{
    StartUIKitRuntime();
    // With a single match each step leads back to the same frame, so the animation goes on playing
    // although the sprite does not change.
    const FixtureCase kCases[] = {
        {"one frame", 1},
        {"still the first sprite", 2},
        {"playing", 1},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("FlipBookCases", "OneFrame"));
}

TEST(UISpriteImageAnimationSteps, EndedRunRestartsPausedOneContinues)
{
    StartUIKitRuntime();
    // Play has to tell two stopped states apart: a run that ended on frame 3 begins again at 0,
    // while one paused at 1 stays there and goes on to 2.
    const FixtureCase kCases[] = {
        {"ended on the last frame", 3},
        {"stopped", 0},
        {"play: the first frame", 0},
        {"playing", 1},
        {"paused at", 1},
        {"time passes: kept", 1},
        {"play: continues", 1},
        {"then the next", 2},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("ImageAnimationCases", "Resume"));
}

TEST(UISpriteImageWidgetLayout, FitAspectAndOddWidthPadding)
{
    StartUIKitRuntime();
    // In 300 x 100 a 64 x 32 sprite is 200 wide, so it spans 50/300 to 250/300. Stretched to 66
    // units, 33 pixels are 2 units each, and the odd width ends one pixel early at 31. Fitting
    // uses the true width: 66 * 20 / 33 = 40 of 66 units, hence 0.19697 to 0.80303.
    const FixtureCase kCases[] = {
        {"64 x 32 in 100 x 100", 0},
        {"", 0.25},
        {"", 1},
        {"", 0.75},
        {"64 x 32 in 300 x 100", 0.166667},
        {"", 0},
        {"", 0.833333},
        {"", 1},
        {"33 x 20 stretched on 66 x 40: x0", -33},
        {"y0", -20},
        {"x1 one sprite pixel in", 31},
        {"y1", 20},
        {"33 x 20 fitted in 66 x 66: no extra pixel", 0},
        {"", 0.19697},
        {"", 1},
        {"", 0.80303},
        {"snapped: even width, no padding", 34},
        {"height", 20},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("SpriteImageWidgetCases", "Layout"));
}

TEST(UISpriteImageWidgetSprites, SameSpriteKeepsBatchNoneDrawsNothingFitDropsBorder)
{
    StartUIKitRuntime();
    // The last two rows differ by 2, a quarter of the 8 border units: with a border the draw
    // area's 0.25 applies only to the size left after it, and fitting the aspect drops the border,
    // so the offset is taken from the whole size.
    const FixtureCase kCases[] = {
        {"in a batch", 1},
        {"same sprite: same batch and panel", 1},
        {"no sprite or material: no texture", 1},
        {"and no vertices", 0},
        {"border 4 + 4, draw area from 0.25: x0", -27},
        {"fit aspect: border dropped", -25},
    };
    ExpectFixtureCases(kCases, CallKitFixtureArray("SpriteImageWidgetCases", "Sprites"));
}
