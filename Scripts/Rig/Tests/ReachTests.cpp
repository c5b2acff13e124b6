// Reach constraints: the one- and two-bone solutions, their mix, bend sign, wrap and
// degenerate cases, and constraints whose bones are missing.

#include <cmath>

#include <gtest/gtest.h>

#include "Runtime/Mono/ScriptingArrays.h"
#include "Scripts/Rig/Tests/RigTesting.h"

namespace
{
// Fixes the fixture class, so that a test names just the method. Each row brings its own
// tolerance, because solved angles carry rounding while copied values must match exactly.
void ExpectNearCases(const char* methodName, std::span<const NearCase> cases)
{
    ExpectRigFixtureNearCases("ReachFixtures", methodName, cases);
}

// Tolerance in degrees, for angles that come out of the solver.
constexpr double kAngle = 1e-4;
// Tolerance in world units, for the position of the chain's tip.
constexpr double kTip = 1e-4;
// No tolerance: for values that are copied or left alone and so must come back unchanged.
constexpr double kExact = 0;
// Degrees per radian, about 57.2958, since acos(-1) is pi. Multiply radians by it to get degrees,
// and divide degrees by it before calling a sine or cosine.
const double kDegrees = 180 / std::acos(-1.0);
} // namespace

TEST(RigReach, TwoBonesReachBendAndWrap)
{
    // Both bones are 10 long and the target is at (10, 10). Bend +1 gives parent 0 and child 90,
    // so the tip is (10, 0) + (0, 10); bend -1 mirrors this with 90 and -90. At mix 0 the child's
    // -10 is relative to the parent's 20, so it points at 10 in the world, hence the cosines of 20
    // and 10. The wrap rows expect -270, the same direction as 90 but one turn lower, so
    // normalising the result would fail them.
    const NearCase cases[] = {
        {"bend +1: parent", 0, kAngle},
        {"bend +1: child", 90, kAngle},
        {"tip x at the target", 10, kTip},
        {"tip y", 10, kTip},
        {"animated parent angle unchanged", 0, kExact},
        {"animated child angle unchanged", 0, kExact},
        {"bend -1: parent", 90, kAngle},
        {"bend -1: child", -90, kAngle},
        {"tip x", 10, kTip},
        {"tip y", 10, kTip},
        {"mix 0: parent keeps 20", 20, kExact},
        {"mix 0: child keeps -10", -10, kExact},
        {"tip x of the animated pose", 10 * std::cos(20 / kDegrees) + 10 * std::cos(10 / kDegrees), kTip},
        {"tip y", 10 * std::sin(20 / kDegrees) + 10 * std::sin(10 / kDegrees), kTip},
        {"out of reach: parent points at the target", 90, kAngle},
        {"child straight", 0, kAngle},
        {"tip x", 0, kTip},
        {"tip y on the line to the target", 20, kTip},
        {"rotation 400 wraps once to 40", -270, 1e-3},
        {"rotation 600 wraps once to 240", -270, 1e-3},
        {"zero-length child: the parent keeps its angle", 0, kExact},
        {"only the child turns", 45 - 5 + 5, kAngle},
    };
    ExpectNearCases("TwoBones", cases);
}

TEST(RigReach, OneBoneAimsFromItsParentsAngle)
{
    // The root at (1, 1) sees the target at (10, 10) along (9, 9), the same direction as (1, 1),
    // so the aim is 45 degrees.
    const double rootAim = std::atan2(1.0, 1.0) * kDegrees;
    // The child's world position: (2, 0) on the root at (1, 1), refreshed after the root's
    // constraint turned it to its aim.
    const double childX = 1 + 2 * std::cos(rootAim / kDegrees);
    const double childY = 1 + 2 * std::sin(rootAim / kDegrees);
    // The child lies on the root's line to the target, at about (2.414, 2.414), so its world aim
    // is 45 degrees as well.
    const double childAim = std::atan2(10 - childY, 10 - childX) * kDegrees;
    // The two child rows separate local from world angles: relative to its parent the child needs
    // 45 - 45 = 0, but with its own angle kept it needs the full 45. At mix 0.5 the target lies
    // along the x axis, so the result is 30 + (0 - 30) * 0.5 = 15.
    const NearCase cases[] = {
        {"a root aims straight at the target", rootAim, kAngle},
        {"its animated angle unchanged", 30, kExact},
        {"a child aims relative to its parent's world angle", childAim - rootAim, 1e-3},
        {"a child keeping its own angle aims in world terms", childAim, 1e-3},
        {"mix 0 writes the animated angle", 10, kExact},
        {"mix 0.5 goes half way from the animated angle", 30 + (std::atan2(0.0, 2.0) * kDegrees - 30) * 0.5,
         kAngle},
    };
    ExpectNearCases("OneBone", cases);
}

TEST(RigReach, RecordsResetAndMissingBones)
{
    // A reset puts bendSign and mix back to the setup's -1 and 0.25. Bones that are not found
    // leave null places in the constraint instead of failing, so Solve has to cope with them; it
    // leaves the animated angle of 12 as it was.
    const NearCase cases[] = {
        {"bendSign from the setup", -1, kExact},
        {"mix from the setup", 0.25, kExact},
        {"chain length", 2, kExact},
        {"chain and target are the instance's bones", 1, kExact},
        {"text form and finder", 1, kExact},
        {"ResetBonesToSetup: bendSign", -1, kExact},
        {"ResetBonesToSetup: mix", 0.25, kExact},
        {"missing bone and target leave null places", 1, kExact},
        {"Solve does nothing: the animated angle stands", 12, kExact},
    };
    ExpectNearCases("Records", cases);
}
