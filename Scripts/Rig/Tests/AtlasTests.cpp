// The text atlas: pages and pieces read from text, the page loader's calls, field lines, the
// read errors, and the atlas attachment factory.

#include <gtest/gtest.h>

#include "Scripts/Rig/Tests/RigTesting.h"

namespace
{

// Both operands become float before the division, so Over(10, 100) is the single-precision 0.1 and
// not the 0 of an integer division.
float Over(int numerator, int denominator)
{
    return static_cast<float>(numerator) / static_cast<float>(denominator);
}

} // namespace

// A rotated piece swaps the sides it spans on the page. With position (10, 20) and size 30 by 40
// on a 100 by 200 page, u ends at (10 + 40) / 100 and v at (20 + 30) / 200, while pixelWidth and
// pixelHeight stay 30 and 40.
TEST(RigAtlas, ReadsPagesAndPieces)
{
    // Labels such as "split 0" and "texV2" occur more than once, so a row is identified by its
    // place and new rows must go where the fixture reports their values. A row of 1 next to a
    // sentence is a yes-or-no check; the others are the values read. The unrotated piece keeps the
    // sign of its width in texU2, -20 / 100, while its pixelWidth is the positive 30.
    const FixtureCase cases[] = {
        {"pages", 2},
        {"pieces", 4},
        {"page one's name, format and filters", 1},
        {"width", 100},
        {"height", 200},
        {"turned is rotated, on page one", 1},
        {"rotated texU", Over(10, 100)},
        {"texV", Over(20, 200)},
        {"texU2: the height advances u", Over(50, 100)},
        {"texV2: the width advances v", Over(50, 200)},
        {"pixelX", 10},
        {"pixelY", 20},
        {"pixelWidth", 30},
        {"pixelHeight", 40},
        {"sourceWidth", 64},
        {"sourceHeight", 64},
        {"offsetX", 2},
        {"offsetY", 5},
        {"frameIndex", -1},
        {"no split, no pad", 1},
        {"FALSE reads as false", 0},
        {"unrotated texU2 from the signed width", Over(-20, 100)},
        {"texV2", Over(60, 200)},
        {"pixelWidth is the absolute width", 30},
        {"split 0", 1},
        {"split 1", 2},
        {"split 2", 3},
        {"split 3", 4},
        {"a split without a pad: the next line is the source size", 1},
        {"split 0", 1},
        {"split 1", 2},
        {"split 2", 3},
        {"split 3", 4},
        {"pad 0", 5},
        {"pad 1", 6},
        {"pad 2", 7},
        {"pad 3", 8},
        {"page two: any keys, no size line", 1},
        {"the loader's width", 64},
        {"the loader's height", 64},
        {"texU from the loader's size", Over(16, 64)},
        {"texV", Over(32, 64)},
        {"FindPiece is exact", 1},
        {"pageLoader", 1},
    };
    ExpectRigFixtureCases("AtlasFixtures", "Reading", cases);
}

// The loader has to run before a page's pieces are read, because a page without a size line takes
// its width and height from the loader and the pieces divide by them: 16 / 64 gives a texU of
// 0.25.
TEST(RigAtlas, LoaderSeesEachPageBeforeItsPieces)
{
    // The last row covers an atlas built from ready-made lists, which has no loader through which
    // it could release its pages.
    const FixtureCase cases[] = {
        {"folder-joined paths after each page's repeat line, then the releases", 1},
        {"an empty folder gives the name alone; the handle stays on the page", 1},
        {"an atlas of two lists keeps them and releases nothing", 1},
    };
    ExpectRigFixtureCases("AtlasFixtures", "Loading", cases);
}

// A field line fills at most four slots, so a fifth value stays joined to the fourth, comma
// included. A shorter line leaves old text in the later slots, which makes the returned count the
// only guide to what belongs to the current line.
TEST(RigAtlas, FieldLinesRepeatWordsBlankLinesAndFlips)
{
    // In the repeat rows 1 stands for clamp and 2 for repeat, u before v. The capital X clamps
    // both axes, so the words are matched by case. Flipping takes 1 - v in double and rounds the
    // result, and two flips need not restore v: in single precision 0.1 becomes about 0.89999998
    // and then about 0.10000002. The expected value therefore repeats both roundings, while 0.5
    // and 0.75 come back exactly.
    const FixtureCase cases[] = {
        {"five values give four", 4},
        {"the fourth keeps its comma", 1},
        {"two values", 2},
        {"slots past the count keep the earlier line's", 1},
        {"a value is everything after the first colon", 1},
        {"x: u repeats", 2},
        {"v clamps", 1},
        {"y: u clamps", 1},
        {"v repeats", 2},
        {"xy: u repeats", 2},
        {"v repeats", 2},
        {"another word: u clamps", 1},
        {"v clamps", 1},
        {"X: u clamps", 1},
        {"v clamps", 1},
        {"a blank line after the repeat line starts a page", 1},
        {"flipped texV", Stored(1.0 - static_cast<double>(Over(20, 200)))},
        {"flipped texV2", Stored(1.0 - static_cast<double>(Over(50, 200)))},
        {"flipped texV of an exact piece", 0.5},
        {"flipped texV2", 0.25},
        {"twice: texV", Stored(1.0 - static_cast<double>(Stored(1.0 - static_cast<double>(Over(20, 200)))))},
        {"texV2", Over(50, 200)},
        {"an exact piece restores", 0.5},
        {"texV2", 0.75},
    };
    ExpectRigFixtureCases("AtlasFixtures", "Fields", cases);
}

// The null loader is checked before the file is opened, so that mistake is reported even when the
// path is bad as well.
TEST(RigAtlas, BadTextsRaiseTheirErrors)
{
    // The row about the page that stays loaded continues the cut-off piece record above it: the
    // error does not undo pages already read.
    const FixtureCase cases[] = {
        {"a null loader", 1},
        {"a null loader before the file is opened", 1},
        {"a line without a colon names the line", 1},
        {"a page record cut off names the page", 1},
        {"a piece record cut off names the piece", 1},
        {"and the page read before stays loaded", 1},
        {"format words are case-sensitive", 1},
        {"a number is no format word", 1},
        {"a boolean word other than true or false", 1},
        {"a decimal point in an integer", 1},
        {"a hexadecimal integer", 1},
        {"one value where two numbers stand", 1},
        {"one value where two filter words stand", 1},
        {"a page name climbing out of the folder", 1},
        {"a rooted page name", 1},
    };
    ExpectRigFixtureCases("AtlasFixtures", "Errors", cases);
}

// A failure while reading gains the path and keeps its cause, whereas a failure to open is passed
// on unwrapped, so callers meet two different shapes of error.
TEST(RigAtlas, ReadsFilesByPath)
{
    const FixtureCase cases[] = {
        {"UTF-8 with a byte-order mark, pages in the file's folder", 1},
        {"a failed read is wrapped with the path, the cause kept", 1},
        {"a failed open is raised as it is", 1},
    };
    ExpectRigFixtureCases("AtlasFixtures", "Files", cases);
}

// Quads and meshes treat rotation differently. A quad has it worked into its corner coordinates at
// once, while a mesh stores the flag beside the unturned bounds and must apply it later.
TEST(RigAtlas, FactoryCopiesThePieceNamedByThePath)
{
    // The weighted mesh uses the upright piece, hence the flag 0 and the negative pieceU2 beside a
    // positive pieceWidth.
    const FixtureCase cases[] = {
        {"a rotated quad gets SetCornerUVs' rotated corners", 1},
        {"pieceWidth", 30},
        {"pieceHeight", 40},
        {"pieceSourceWidth", 64},
        {"pieceSourceHeight", 64},
        {"pieceOffsetX", 2},
        {"pieceOffsetY", 5},
        {"a mesh keeps the rotation", 1},
        {"pieceU", Over(10, 100)},
        {"pieceV", Over(20, 200)},
        {"pieceU2", Over(50, 100)},
        {"pieceV2", Over(50, 200)},
        {"pieceWidth", 30},
        {"pieceHeight", 40},
        {"pieceSourceWidth", 64},
        {"pieceSourceHeight", 64},
        {"pieceOffsetX", 2},
        {"pieceOffsetY", 5},
        {"a weighted mesh of an upright piece", 0},
        {"pieceU2", Over(-20, 100)},
        {"pieceWidth", 30},
        {"one path, one shared piece as drawHandle", 1},
        {"missing quad piece", 1},
        {"missing mesh piece: only the kind text differs", 1},
        {"missing weighted mesh piece", 1},
        {"a hit polygon needs no piece", 1},
        {"a null atlas", 1},
        {"a null name", 1},
    };
    ExpectRigFixtureCases("AtlasFixtures", "Factory", cases);
}
