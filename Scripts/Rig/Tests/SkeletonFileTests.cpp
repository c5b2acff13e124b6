// A whole skeleton file: loaded over a two-page atlas at scale 2, posed half-way through a
// motion and played through its events. Every expected vertex is worked out by hand below.

#include <gtest/gtest.h>

#include "Scripts/Rig/Tests/RigTesting.h"

// At t = 0.5 root stands at (10, 0); upper at root + 20 = (30, 0) with x scale 2 (1 to 3);
// lower at upper + 2 * 10 = (50, 0), x scale 2 inherited. No bone turns and the constraint's
// blend is 0, so each world matrix is diag(scale x, 1).
TEST(RigSkeletonFile, LoadsPosesAndPlaysAWholeFile)
{
    const FixtureCase cases[] = {
        {"bones", 3},
        {"slots", 3},
        {"sets", 2},
        {"events", 3},
        {"motions", 2},
        {"constraints", 1},
        {"base is the default; the constraint has two bones", 1},
        {"walk: slot, two bone, morph and event tracks", 5},
        {"duration: the last event key", 1.25},
        {"the quad's piece is on page one", 1},
        // A 16 x 16 quad at scale 2 centred on root: corners at +-16.
        {"quad corner 0 x", -6},
        {"y", -16},
        {"corner 1 x", -6},
        {"y", 16},
        {"corner 2 x", 26},
        {"y", 16},
        {"corner 3 x", 26},
        {"y", -16},
        {"tint half-way from white to clear: r", 0.5},
        {"a", 0.5},
        // Mesh (0, 0), (4, 0), (0, 4) with its first vertex morphed half-way to (4, 0).
        {"mesh vertex 0 x: 2 * 2 + 30", 34},
        {"y", 0},
        {"vertex 1 x: 4 * 2 + 30", 38},
        {"y", 0},
        {"vertex 2 x", 30},
        {"y", 4},
        {"the weighted mesh's piece is on page two", 1},
        // Vertex 0: (2, 0) in upper and in lower, half each; vertex 1: (0, 2) in lower.
        {"weighted vertex 0 x: (34 + 54) / 2", 44},
        {"y", 0},
        {"vertex 1 x", 50},
        {"y", 2},
        // The second set's polygon (0, 0), (2, 0), (2, 2) on root.
        {"hit polygon x", 10},
        {"y", 0},
        {"x", 12},
        {"y", 0},
        {"x", 12},
        {"y", 2},
        {"events between 0 and 1", 2},
        {"step with its int, then clap with its text", 1},
        {"idle's drawing order moves torso two places", 1},
    };
    ExpectRigFixtureCases("SkeletonFileFixtures", "EndToEnd", cases);
}
