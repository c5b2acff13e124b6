// The physics follower rig: the hidden copy, where it is placed, what it keeps, and that it
// goes with the live object.

#include <gtest/gtest.h>

#include "Scripts/Rig/Tests/Components/RigComponentTesting.h"

namespace
{
// The copy has no parent, so destroying the live object would not take it along by itself; the
// follower has to destroy it explicitly.
TEST(FollowerTest, BuildsAHiddenUnscaledCopyAndDestroysItWithTheLiveObject)
{
    // Bone objects are removed from the copy only: it ends with 0 while the live object still has
    // 3.
    const FixtureCase cases[] = {
        {"a copy of its own", 1},
        {"hidden", 1},
        {"no parent: the copy stays at the scene root", 1},
        {"unscaled x", 1},
        {"y", 1},
        {"z", 1},
        {"at the live position x", 3},
        {"y", 4},
        {"z", 0},
        {"no follower rig in the copy", 1},
        {"no bone objects left in the copy", 0},
        {"the copy keeps its parts", 1},
        {"the live object keeps its bone objects", 3},
        {"no simulated parts: no pairs", 0},
        {"a step copies the part's local position x", 1},
        {"y", 2},
        {"z", 3},
        {"and its local rotation", 1},
        {"nested: the copy under the root", 1},
        {"destroyed with the live object", 1},
    };
    ExpectComponentFixtureCases("FollowerFixtures", "BuildsTheCopy", cases);
}
// Simulation moves over to the copy: the live object ends without joints, bodies or colliders, and
// the copy's bodies are driven from the live transforms.
TEST(FollowerTest, CopiesTwoDimensionalBodiesAndDoublesTheirJointAnchors)
{
    // Doubling gives the hinge anchor (2, 1) from (1, 0.5). In the recorded moves 0 is
    // MovePosition and 1 is MoveRotation; both act on the copy's body and take the live object's
    // values.
    const FixtureCase cases[] = {
        {"copy unscaled", 1},
        {"hinge's connected anchor x doubled", 2},
        {"y doubled", 1},
        {"distance joint's doubled", -0.5},
        {"live: no joints", 0},
        {"no bodies", 0},
        {"no colliders", 0},
        {"copy: both joints", 2},
        {"three bodies", 3},
        {"the collider", 1},
        {"two pairs", 2},
        {"hip paired with the live hip", 1},
        {"leg paired with the live leg", 1},
        {"two moves", 2},
        {"MovePosition", 0},
        {"of the copy's body", 1},
        {"to the live x", 3},
        {"y", 4},
        {"MoveRotation", 1},
        {"of the copy's body", 1},
        {"to the live angle", 30},
    };
    ExpectComponentFixtureCases("FollowerFixtures", "Follows2DBodies", cases);
}
} // namespace
