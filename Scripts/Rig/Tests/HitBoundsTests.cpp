// Hit bounds: point and segment tests against a posed skeleton's hit polygons and their box,
// and the reuse of the polygons across refreshes.

#include <gtest/gtest.h>

#include "Scripts/Rig/Tests/RigTesting.h"

// The expected values fix a half-open edge rule: a point on the square's left edge is outside and
// one on its right edge is inside. Two polygons side by side therefore never both claim a point on
// the edge they share.
TEST(RigHitBounds, PolygonContainmentAndCrossings)
{
    // Rows match the fixture's results by position and the labels serve the failure message, so a
    // new row needs its value at the same place in the fixture. Coordinates come in x, y pairs,
    // which is why an odd count drops its last value and a count below 2 has no point to test. The
    // crossing test looks at edges alone, so a segment wholly inside the polygon gives 0.
    const FixtureCase cases[] = {
        {"a new polygon's array", 16},
        {"its count", 0},
        {"(0.5, 0.5) inside", 1},
        {"(1.5, 0.5) outside", 0},
        {"(0, 0.5) on the left edge is outside", 0},
        {"(1, 0.5) on the right edge is inside", 1},
        {"an odd count ignores the last value", 1},
        {"crossing with an odd count", 1},
        {"a count below 2 is never crossed", 0},
        {"a segment ending on an edge crosses", 1},
        {"a segment wholly inside crosses no edge", 0},
        {"a segment beside the polygon", 0},
    };
    ExpectRigFixtureCases("HitBoundsFixtures", "Polygons", cases);
}

TEST(RigHitBounds, RefreshGathersShownPolygonsAndReusesThem)
{
    // The fixture's steps build on each other, so the order of the rows matters. The box runs from
    // (99, -1) to (103, 3), which gives 4 for both Width and Height. Borders count differently by
    // test: a point on the corner is contained, while boxes that share just an edge do not
    // overlap. A refresh without the box leaves the old 99 and 103 standing even though the
    // polygons have moved on; the next one with the box gives 100 and 101.
    const FixtureCase cases[] = {
        {"hit attachments", 3},
        {"polygons", 3},
        {"one entry per slot, in slot order", 1},
        {"PolygonOf gives the first entry's polygon", 1},
        {"PolygonOf an attachment not shown", 1},
        {"coordCount", 8},
        {"world x with the skeleton position", 100},
        {"world y", 0},
        {"minX", 99},
        {"minY", -1},
        {"maxX", 103},
        {"maxY", 3},
        {"Width", 4},
        {"Height", 4},
        {"HitAt inside both: the first slot's", 1},
        {"HitAt inside the wide one only", 1},
        {"HitAt outside", 1},
        {"HitBySegment across both: the first slot's", 1},
        {"HitBySegment across the wide one only", 1},
        {"HitBySegment beside", 1},
        {"BoxContains on the corner", 1},
        {"BoxContains past the edge", 0},
        {"boxes sharing an edge", 0},
        {"overlapping boxes", 1},
        {"both ends left of the box", 0},
        {"across the box", 1},
        {"a zero-length segment inside the box", 0},
        {"vertical through the box", 1},
        {"horizontal through the box", 1},
        {"refreshes reuse the polygons and their arrays", 1},
        {"an array grown to exactly 20", 20},
        {"minX kept without the box", 99},
        {"maxX kept", 103},
        {"minX of the new box", 100},
        {"maxX", 101},
    };
    ExpectRigFixtureCases("HitBoundsFixtures", "Refreshes", cases);
}

TEST(RigHitBounds, WithoutPolygonsTheBoxIsInverted)
{
    // With no polygon to narrow it, the box keeps its starting limits, the minimum at 2^31 and the
    // maximum at -2^31. Width is then -2^31 - 2^31 = -4294967296, so callers must expect a
    // negative size here. No coordinate can be above that minimum and below that maximum, hence
    // BoxContains gives 0.
    const FixtureCase cases[] = {
        {"hit attachments", 0},    {"polygons", 0},         {"nothing is hit", 1},   {"minX", 2147483648.0},
        {"minY", 2147483648.0},    {"maxX", -2147483648.0}, {"maxY", -2147483648.0}, {"Width", -4294967296.0},
        {"Height", -4294967296.0}, {"BoxContains", 0},
    };
    ExpectRigFixtureCases("HitBoundsFixtures", "NoPolygons", cases);
}
