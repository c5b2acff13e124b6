// Skeleton instances and bones: world transforms with flips and inherited rotation and
// scale, the conversions between world and bone space, the update plan and the order of a
// refresh.

#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Mono/ScriptingArrays.h"
#include "Scripts/Rig/Tests/RigTesting.h"

namespace
{
// A bone's world values in the order of BoneFixtures.AddWorld.
struct World
{
    float x = 0, y = 0, a = 0, b = 0, c = 0, d = 0, angle = 0, scaleX = 0, scaleY = 0;
    bool mirrorX = false, mirrorY = false;
};

// The matrix of a world angle, scale and flips.
World WithMatrix(World world)
{
    const float cos = StoredCos(world.angle);
    const float sin = StoredSin(world.angle);
    world.a = Stored((world.mirrorX ? -cos : cos) * static_cast<double>(world.scaleX));
    world.b = Stored((world.mirrorX ? sin : -sin) * static_cast<double>(world.scaleY));
    world.c = Stored((world.mirrorY ? -sin : sin) * static_cast<double>(world.scaleX));
    world.d = Stored((world.mirrorY ? -cos : cos) * static_cast<double>(world.scaleY));
    return world;
}

// A child's world position at offset (x, y) under parent.
World At(const World& parent, float x, float y)
{
    World world;
    world.x = Stored(double(x) * parent.a + double(y) * parent.b + parent.x);
    world.y = Stored(double(x) * parent.c + double(y) * parent.d + parent.y);
    return world;
}

World Child(const World& parent, float x, float y, float angle, float scaleX, float scaleY, bool mirrorX,
            bool mirrorY)
{
    World world = At(parent, x, y);
    world.angle = angle;
    world.scaleX = scaleX;
    world.scaleY = scaleY;
    world.mirrorX = mirrorX;
    world.mirrorY = mirrorY;
    return WithMatrix(world);
}

void AddWorld(std::vector<FixtureCase>& cases, const char* bone, const World& world)
{
    const double values[] = {world.x,
                             world.y,
                             world.a,
                             world.b,
                             world.c,
                             world.d,
                             world.angle,
                             world.scaleX,
                             world.scaleY,
                             world.mirrorX ? 1.0 : 0.0,
                             world.mirrorY ? 1.0 : 0.0};
    for (double value : values)
        cases.push_back({bone, value});
}
} // namespace

TEST(RigBones, WorldTransformsFollowFlipsAndInheritance)
{
    std::vector<FixtureCase> cases;
    // Before the first refresh every world value is zero.
    AddWorld(cases, "root before the first refresh", World{});
    // The root at (10, 5), 90 degrees, scale (2, 1), in an instance with mirrorX: worldX is
    // -10 and worldB is sin(90) * 1.
    World root;
    root.x = -10;
    root.y = 5;
    root.angle = 90;
    root.scaleX = 2;
    root.scaleY = 1;
    root.mirrorX = true;
    root = WithMatrix(root);
    ASSERT_EQ(root.b, 1);
    AddWorld(cases, "mirrored root", root);

    World parent;
    parent.angle = 45;
    parent.scaleX = parent.scaleY = 3;
    parent = WithMatrix(parent);
    AddWorld(cases, "parent at 45 degrees, scale 3", parent);
    AddWorld(cases, "child keeping its own angle", Child(parent, 3, 4, 30, 4.5f, 1.5f, false, false));
    AddWorld(cases, "child keeping its own scale", Child(parent, 3, 4, 75, 1.5f, 0.5f, false, false));
    AddWorld(cases, "child inheriting both", Child(parent, 3, 4, 75, 4.5f, 1.5f, false, false));

    // The instance's mirrorY negates the root's y; flips accumulate by exclusive or.
    World flippedRoot;
    flippedRoot.x = 2;
    flippedRoot.y = -3;
    flippedRoot.scaleX = flippedRoot.scaleY = 1;
    flippedRoot.mirrorX = flippedRoot.mirrorY = true;
    flippedRoot = WithMatrix(flippedRoot);
    AddWorld(cases, "root mirrored in x by itself and in y by the instance", flippedRoot);
    AddWorld(cases, "child mirrored in y under it", Child(flippedRoot, 1, 0, 0, 1, 1, true, false));

    const FixtureCase tail[] = {
        {"solvedAngle after a refresh without constraints", 0},
        {"ResetToSetup offsetX", 1},
        {"ResetToSetup offsetY", 0},
        {"ResetToSetup angle", 0},
        {"ResetToSetup solvedAngle", 0},
        {"ResetToSetup scaleX", 1},
        {"ResetToSetup scaleY", 1},
        {"ResetToSetup mirrorX", 0},
        {"ResetToSetup mirrorY", 1},
        {"ResetToSetup keeps worldX", 1},
        {"children of the child and of the root", 1},
        {"the instance links parent and child", 1},
    };
    cases.insert(cases.end(), std::begin(tail), std::end(tail));
    ExpectRigFixtureCases("BoneFixtures", "WorldTransforms", cases);
}

// WorldToBone inverts BoneToWorld under any scale and flips. For uniform scale it agrees with
// the sign-swapping rule; under scale (2, 1) at 30 degrees that rule turns (3, -1) into about
// (5.47, -1.92).
TEST(RigBones, WorldToBoneInvertsBoneToWorld)
{
    ASSERT_NO_FATAL_FAILURE(StartRigRuntime());
    const ScriptingArrayPtr results = CallRigFixture("BoneFixtures", "WorldToBone");
    ASSERT_EQ(GetScriptingArrayLength(results), 5u * 4 + 1);
    const auto value = [&](size_t i) { return *ScriptingArrayElementAddress<double>(results, i); };
    for (size_t c = 0; c < 5; ++c)
    {
        EXPECT_NEAR(value(c * 4), 3, 1e-5) << "case " << c;
        EXPECT_NEAR(value(c * 4 + 1), -1, 1e-5) << "case " << c;
        if (c == 0)
        {
            EXPECT_NEAR(value(2), 5.47, 0.01);
            EXPECT_NEAR(value(3), -1.92, 0.01);
        }
        else
        {
            EXPECT_FLOAT_EQ(value(c * 4 + 2), value(c * 4)) << "uniform case " << c;
            EXPECT_FLOAT_EQ(value(c * 4 + 3), value(c * 4 + 1)) << "uniform case " << c;
        }
    }
    EXPECT_EQ(value(20), 1) << "a bone scaled to zero gives non-finite coordinates";
}

TEST(RigBones, UpdateGroupsPlaceBonesAroundTheirConstraints)
{
    const FixtureCase cases[] = {
        // Chain 0-1-2-3-4, one constraint on (1, 2): group 0 all, group 1 bones 1 to 4.
        {"groups", 2},
        {"g0 size", 5},
        {"g0", 0},
        {"g0", 1},
        {"g0", 2},
        {"g0", 3},
        {"g0", 4},
        {"g1 size", 4},
        {"g1", 1},
        {"g1", 2},
        {"g1", 3},
        {"g1", 4},
        // The constraint removed and the plan rebuilt: the surplus group goes.
        {"groups after removal", 1},
        {"g0 size", 5},
        {"g0", 0},
        {"g0", 1},
        {"g0", 2},
        {"g0", 3},
        {"g0", 4},
        // Chain 0-..-5, constraints on (1, 2) and 3: bones 3 to 5 wait for the second.
        {"groups", 3},
        {"g0 size", 3},
        {"g0", 0},
        {"g0", 1},
        {"g0", 2},
        {"g1 size", 5},
        {"g1", 1},
        {"g1", 2},
        {"g1", 3},
        {"g1", 4},
        {"g1", 5},
        {"g2 size", 3},
        {"g2", 3},
        {"g2", 4},
        {"g2", 5},
        // Chain 0-1-2 with constraints on 2 and then on (1, 2): bone 2 goes by the first.
        {"groups", 3},
        {"g0 size", 2},
        {"g0", 0},
        {"g0", 2},
        {"g1 size", 2},
        {"g1", 1},
        {"g1", 2},
        {"g2 size", 1},
        {"g2", 1},
        // No bones: one empty group and no root.
        {"groups without bones", 1},
        {"g0 size", 0},
        {"RootBone null", 1},
    };
    ExpectRigFixtureCases("BoneFixtures", "UpdateGroups", cases);
}

TEST(RigBones, RefreshSolvesEachConstraintBetweenItsGroups)
{
    const FixtureCase cases[] = {
        {"groups", 3},
        {"same pose as g0, solve 0, g1, solve 1, g2", 1},
        {"same pose as solving before the groups", 0},
        {"a second refresh gives the same pose", 1},
    };
    ExpectRigFixtureCases("BoneFixtures", "RefreshOrder", cases);
}
