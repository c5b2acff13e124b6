// Motions read from skeleton files: every track kind, the track order and the duration, the
// drawing order rule, morph keys, eases, the tracks of unknown targets and the read errors.

#include <gtest/gtest.h>

#include "Scripts/Rig/Tests/RigTesting.h"

namespace
{

// The alpha byte 80 of the tint text ff000080, narrowed to a float as the stored tint is.
const float kHalfTintAlpha = Stored(128.0 / 255.0);

} // namespace

// Track order is part of what is checked: the show and tint tracks of slot 2 come before the track
// of bone 1.
TEST(RigMotion, ReadsEveryTrackKindSlotTracksFirst)
{
    // The duration comes from the last key in the list, so keys listed out of time order can give
    // a duration shorter than the latest key. The load scale of 2 turns the move (3, 4) into (6,
    // 8) but leaves turns and scales alone. A scale key without x reads 0, unlike a bone's own
    // scale, which defaults to 1. An event key's own numbers, 1 and 2, replace the setup's 7 and
    // 0.5.
    const FixtureCase cases[] = {
        {"unknown keys only: no tracks", 0},
        {"duration 0", 0},
        {"named", 1},
        {"two slot tracks and a bone track", 3},
        {"duration: the last listed key, not the greatest", 2},
        {"show slot", 2},
        {"tint slot", 2},
        {"then the bone track", 1},
        {"a null name stores none", 1},
        {"tint key 0: time", 0.5},
        {"ff000080 r", 1},
        {"g", 0},
        {"b", 0},
        {"a", kHalfTintAlpha},
        {"key 1 FF000080: time", 1},
        {"r", 1},
        {"g", 0},
        {"b", 0},
        {"a", kHalfTintAlpha},
        {"moves at scale 2: time", 0},
        {"x 3 scaled", 6},
        {"y 4 scaled", 8},
        {"time", 1},
        {"missing x", 0},
        {"missing y", 0},
        {"turns: time", 0},
        {"90 unscaled", 90},
        {"scales: time", 0},
        {"x unscaled", 3},
        {"y unscaled", 4},
        {"time", 1},
        {"missing x is 0, not 1", 0},
        {"y", 2},
        {"mirrorX: time", 0},
        {"set", 1},
        {"time", 1},
        {"missing value clear", 0},
        {"flip kinds by axis", 1},
        {"mirrorY: time", 0},
        {"set", 1},
        {"reach index", 0},
        {"reach key 0: time", 0},
        {"mix default 1", 1},
        {"bend default up", 1},
        {"key 1: time", 1},
        {"mix", 0.5},
        {"bendUp false", -1},
        {"event times", 0.25},
        {"", 0.75},
        {"setup int", 7},
        {"setup float", 0.5},
        {"own int", 1},
        {"own float", 2},
        {"texts; one setup, two events", 1},
    };
    ExpectRigFixtureCases("MotionFixtures", "Tracks", cases);
}

TEST(RigMotion, DrawingOrdersMoveSlotsIntoFreePositions)
{
    // Each result lists slot indices by drawing position. For (s1, +2) among four slots, slot 1
    // goes to position 1 + 2 = 3, and slots 0, 2 and 3 fill the free positions in their old order,
    // giving 0, 2, 3, 1. Offsets truncate toward zero, so -1.9 moves a slot by one place and not
    // by two. An empty shift list yields the setup order, whereas a missing one stores no order at
    // all. A list longer than the slots must repeat a slot or name an unknown one, as the last two
    // rows show.
    const FixtureCase cases[] = {
        {"N 4, (s1, +2)", 0},
        {"", 2},
        {"", 3},
        {"", 1},
        {"N 3, (s2, -2)", 2},
        {"", 0},
        {"", 1},
        {"offset 1.9 acts as 1", 0},
        {"", 2},
        {"", 1},
        {"", 3},
        {"offset -1.9 acts as -1", 0},
        {"", 2},
        {"", 1},
        {"", 3},
        {"no shifts: the setup order", 0},
        {"", 1},
        {"", 2},
        {"", 3},
        {"no shifts key stores none; the first spelling wins", 1},
        {"the second spelling alone", 5},
        {"out of order", 1},
        {"a slot twice", 1},
        {"moved past the end", 1},
        {"moved before the start", 1},
        {"two slots on one position", 1},
        {"more entries than slots: a repeat", 1},
        {"more entries than slots: an unknown slot", 1},
    };
    ExpectRigFixtureCases("MotionFixtures", "DrawOrders", cases);
}

// A plain mesh's key holds finished vertex positions, while a weighted mesh's key holds offsets
// that start from zero. Code that reads a key must know which kind of mesh it belongs to.
TEST(RigMotion, MorphKeysHoldMeshVerticesOrWeightedOffsets)
{
    // At scale 2 the vertices 1..8 load as 2..16. The points (10, 20) start at coordinate 4, so m4
    // becomes 10 + 10 * 2 = 30 and m5 becomes 12 + 20 * 2 = 52, and the others keep the mesh's
    // values. A key without points shares the mesh's own array, so writing into it would change
    // the mesh. For a weighted mesh, nine weights are three groups of x, y and weight, which need
    // 3 * 2 = 6 offsets.
    const FixtureCase cases[] = {
        {"slot", 0},
        {"no points: the mesh's own array", 1},
        {"offset 4, (10, 20) at scale 2 over m (the scaled 1..8): m0", 2},
        {"m1", 4},
        {"m2", 6},
        {"m3", 8},
        {"10 s + m4", 30},
        {"20 s + m5", 52},
        {"m6", 14},
        {"m7", 16},
        {"weighted, no points: 9 weights give 6 zeros", 0},
        {"", 0},
        {"", 0},
        {"", 0},
        {"", 0},
        {"", 0},
        {"weighted offsets alone, scale 3", 3},
        {"", 6},
        {"", 0},
        {"", 0},
        {"", 0},
        {"", 0},
        {"values past the vertex count", 1},
        {"a start below 0", 1},
        {"an unknown set", 1},
    };
    ExpectRigFixtureCases("MotionFixtures", "Morphs", cases);
}

TEST(RigMotion, EasesApplyToEveryKeyButTheLast)
{
    // An ease shapes the stretch from one key to the next, so a track of n keys has n - 1 of them.
    // The last key has no such stretch, and neither has the single key of a one-key track, so an
    // ease there is an error.
    const FixtureCase cases[] = {
        {"hold on key 0 holds", 0},
        {"hold on the last key fails", 1},
        {"a bezier on a one-key track fails", 1},
        {"five bezier numbers use four", 1},
        {"three bezier numbers fail", 1},
        {"a null ease fails", 1},
    };
    ExpectRigFixtureCases("MotionFixtures", "Curves", cases);
}

TEST(RigMotion, TracksOfUnknownSlotsAndConstraintsCountOnlyTheirTime)
{
    // Unknown slots and constraints are dropped quietly, unlike an unknown bone, which raises an
    // error. Their key times still count, so a motion can last 6 without holding a single track.
    const FixtureCase cases[] = {
        {"no tracks kept", 0},
        {"the duration counts them", 6},
    };
    ExpectRigFixtureCases("MotionFixtures", "UnknownTargets", cases);
}

TEST(RigMotion, BadSectionsNameTheirText)
{
    // The check of a bone's name comes before its track kinds are read, so an entry that is wrong
    // in both reports the bone. Colours are eight bare hex digits such as ff000080, which rules
    // out a shorter text and a 0x prefix.
    const FixtureCase cases[] = {
        {"unknown slot track kind", 1},
        {"unknown bone, before its kinds", 1},
        {"unknown bone track kind", 1},
        {"morph attachment the slot lacks", 1},
        {"drawing order slot", 1},
        {"event", 1},
        {"colour text of three characters", 1},
        {"colour text with a 0x", 1},
        {"empty curve key list", 1},
        {"empty event list", 1},
        {"a rotate key without degrees", 1},
        {"a time of the wrong kind", 1},
    };
    ExpectRigFixtureCases("MotionFixtures", "Errors", cases);
}
