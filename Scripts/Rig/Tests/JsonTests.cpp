// The JSON text reader's lenient rules, its character-level errors and its limits, and the
// compact writer.

#include <gtest/gtest.h>

#include "Scripts/Rig/Tests/RigTesting.h"

TEST(RigJson, ReadsLenientlyAndRaisesOnlyForEscapes)
{
    const FixtureCase cases[] = {
        {"[1, 2.5, -3e2]: floats 1, 2.5, -300", 1},
        {"[1 2]: 1, 2", 1},
        {"[1,,2,]: 1, 2", 1},
        {"{,\"a\":1,}: one entry", 1},
        {"keys iterate in text order", 1},
        {"a key without a colon: null", 1},
        {"an object cut off: null", 1},
        {"blank text: null", 1},
        {"escapes: xA/", 1},
        {"a cut-off string keeps what it read", 1},
        {"12abc and - read as 0", 1},
        {"keywords are exact", 1},
        {"keywords in a list", 1},
        {"{} garbage: an empty map, the source closed", 1},
        {"\\u00zz: format error", 1},
        {"and the source closed", 1},
        {"\\u00 at the end: conversion error", 1},
        {"and the source closed", 1},
        {"a null source reads as null", 1},
    };
    ExpectRigFixtureCases("JsonFixtures", "Reading", cases);
}

TEST(RigJson, NumbersFollowTheGrammarAndKeysKeepTheirPlace)
{
    // For a text such as {"a":1,"b":2,"a":3} the second rule means that iteration gives a = 3
    // first and then b = 2.
    const FixtureCase cases[] = {
        {"infinity and not-a-number words, out of range, hex, bad forms read as 0", 1},
        {"a repeated key keeps its first place with the later value", 1},
    };
    ExpectRigFixtureCases("JsonFixtures", "Numbers", cases);
}

TEST(RigJson, AColonInAnArrayAndDeepNestingEndTheRead)
{
    // The colon rows abandon the array, whereas too deep a nesting raises. The pair 512 and 513
    // pins the limit from both sides, so moving it by one level fails a row.
    const FixtureCase cases[] = {
        {"a colon where an element stands abandons the array", 1},
        {"inside an object too", 1},
        {"512 levels read", 1},
        {"513 levels raise", 1},
        {"deep nesting inside an object raises", 1},
    };
    ExpectRigFixtureCases("JsonFixtures", "Faults", cases);
}

TEST(RigJson, WritesCompactTextThatReadsBack)
{
    // The last two rows complement each other. Comparing the texts alone would still pass if the
    // writer lost something on the first pass and the reader agreed with the loss; comparing the
    // tree that was read back with the original catches that.
    const FixtureCase cases[] = {
        {"{a: [1, true, null]}", 1},
        {"U+00E9 as \\u00e9", 1},
        {"/ bare, the standard escapes", 1},
        {"a character, integers, a float and false", 1},
        {"write(read(write(tree))) is write(tree)", 1},
        {"read(write(tree)) equals tree", 1},
    };
    ExpectRigFixtureCases("JsonFixtures", "Writing", cases);
}
