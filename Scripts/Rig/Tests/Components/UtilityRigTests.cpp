// The utility rig and its bone objects: the root's mirror scale, follow and override steps,
// spawning bone objects and part renderers, rebinding on a rebuild and unhooking on disable.

#include <gtest/gtest.h>

#include "Scripts/Rig/Tests/Components/RigComponentTesting.h"

namespace
{
// Checks the utility rig through static methods of UtilityRigFixtures, each returning numbers that
// are compared with a table in row order. The tests follow the rig's life: mirroring the root,
// copying poses to and from bone objects, spawning and rebinding, and unhooking on disable.
TEST(UtilityRigTest, RootScaleMirrorsTheSkeleton)
{
    // The z scale stays 1 in both cases. Mirroring x and y together equals a half turn about z.
    const FixtureCase cases[] = {
        {"root under the rig's object", 1},
        {"mirrored in x: scale x", -1},
        {"y", 1},
        {"z", 1},
        {"mirrored in both: scale x", -1},
        {"y", -1},
        {"z", 1},
    };
    ExpectComponentFixtureCases("UtilityRigFixtures", "RootMirror", cases);
}

TEST(UtilityRigTest, FollowCopiesTheBoneAndOverrideWritesItOncePerFrame)
{
    // Half way between 0 and 10 is 5. A second update that applied the weight again would move the
    // bone further, so the repeated 5 shows one write per frame. From 350 to 10 degrees the short
    // way is 20 forward, reaching 370; the flip handling brings that back to 10.
    const FixtureCase cases[] = {
        {"follow: x", 2},
        {"follow: y", 3},
        {"follow: z written 0", 0},
        {"follow only: no world-pose hook", 1},
        {"override spawn: scale x", 1},
        {"scale y", 1},
        {"scale z 1, not 0", 1},
        {"two bone objects", 2},
        {"weight 0.5 from x 10", 5},
        {"a second update in the frame changes nothing", 5},
        {"an override object seen", 1},
        {"world-pose hook added", 1},
        {"no frame-done hook without constraint work", 1},
        {"350 to 10 with the flip handling: wrapped", 10},
        {"without it: not wrapped", 370},
    };
    ExpectComponentFixtureCases("UtilityRigFixtures", "FollowAndOverride", cases);
}

TEST(UtilityRigTest, SpawnsTheBoneTreeAndRebindsOnRebuild)
{
    // A rebuild replaces the skeleton, so a bone object that kept its old bone would follow a dead
    // one. For an unknown name the object must keep its position (1, 2, 3).
    const FixtureCase cases[] = {
        {"root object under the rig root", 1},
        {"arm and hand nested, named after the bones", 1},
        {"three bone objects", 3},
        {"the rig root's name", 1},
        {"rebuilt: the new skeleton's bone", 1},
        {"unknown bone: the error text", 1},
        {"the bone object as context", 1},
        {"did not move x", 1},
        {"y", 2},
        {"z", 3},
    };
    ExpectComponentFixtureCases("UtilityRigFixtures", "SpawnAndRebuild", cases);
}

TEST(UtilityRigTest, SpawnsPartRenderersAndUnhooksOnDisable)
{
    // Sort order is the submesh number times 10. Disabling removes the pose hooks, yet the three
    // parts keep listening for rebuilds.
    const FixtureCase cases[] = {
        {"three part children", 3},
        {"sort order 0", 0},
        {"named, submesh 0", 1},
        {"sort order 10", 10},
        {"named, submesh 1", 1},
        {"sort order 20", 20},
        {"named, submesh 2", 1},
        {"main renderer disabled", 0},
        {"hooked while enabled", 1},
        {"disabled: pose hooks gone", 1},
        {"rebuild listeners left: the three parts", 3},
    };
    ExpectComponentFixtureCases("UtilityRigFixtures", "PartsAndUnhooking", cases);
}
} // namespace
