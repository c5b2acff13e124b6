// Quaternion from scripts: one table of cases evaluated by the fixture script in one process,
// and the log message of a zero look direction.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Scripting/CoreBindings/Tests/CoreBindingTesting.h"

namespace
{
// In the order of QuaternionCases.Results(); a rotation gives four rows, a vector three.
const FixtureCase kQuaternionCases[] = {
    {"q[3] = 4; q[0] = q[3] - 3: x", 1},
    {"  y", 0},
    {"  z", 0},
    {"  w", 4},
    {"q[4] raises", 1},
    {"q[-1] raises", 1},
    {"AngleAxis(90, (0, 1, 0)) x", 0},
    {"  y", 0.70710677f},
    {"  z", 0},
    {"  w", 0.70710677f},
    {"AngleAxis(90, (0, 2, 0)) x", 0},
    {"  y", 0.70710677f},
    {"  z", 0},
    {"  w", 0.70710677f},
    {"AngleAxis(30, zero) x", 0},
    {"  y", 0},
    {"  z", 0},
    {"  w", 1},
    {"AngleAxis(30, (NaN, 0, 0)) x", 0},
    {"  y", 0},
    {"  z", 0},
    {"  w", 1},
    {"Euler(0, 90, 0) * (0, 0, 1) == (1, 0, 0)", 1},
    {"Euler(0, 90, 0).eulerAngles about (0, 90, 0)", 1},
    {"Euler(0, -90, 0).eulerAngles about (0, 270, 0)", 1},
    {"Euler(90, 0, 0).eulerAngles about (90, 0, 0)", 1},
    {"  z exactly 0", 0},
    {"Euler(30, 40, 50) == y * x * z", 1},
    {"LookRotation((0, 1, 0)) == FromToRotation(forward, up)", 1},
    {"LookRotation((0, 0, 5)) == identity", 1},
    {"q == -q", 0},
    {"q != -q", 1},
    {"Angle(q, -q)", 0},
    {"(NaN, 0, 0, 1) == itself", 0},
    {"(NaN, 0, 0, 1) != itself", 0},
    {"(NaN, 0, 0, 1).Equals(itself)", 1},
    {"(-0, 0, 0, 0).GetHashCode() from the raw bits", -2147483648.0},
    {"(1, 2, 3, -2).GetHashCode() with arithmetic shifts", -812646400},
    {"Slerp(a, b, 2) equals Slerp(a, b, 1)", 1},
    {"Slerp(a, b, -1) equals Slerp(a, b, 0)", 1},
    {"Lerp(a, b, 2) equals Lerp(a, b, 1)", 1},
    {"Lerp(identity, (0, 0, 0, -1), 0.5) x", 0},
    {"  y", 0},
    {"  z", 0},
    {"  w", 1},
    {"RotateTowards(identity, identity, 10) x", 0},
    {"  y", 0},
    {"  z", 0},
    {"  w", 1},
    {"RotateTowards(identity, 90 about y, 30) == 30 about y", 1},
    {"Inverse((1, 2, 3, 4)) x", -1},
    {"  y", -2},
    {"  z", -3},
    {"  w", 4},
    {"identity.ToAngleAxis angle", 0},
    {"  axis x", 1},
    {"  axis y", 0},
    {"  axis z", 0},
    {"AngleAxis(60, (0, 0, 3)).ToAngleAxis angle 60", 1},
    {"  axis (0, 0, 1)", 1},
    {"Inverse(q) * (q * p) about p", 1},
    {"(0.1, 0.2, 0.3, 0.4) * (0.5, 0.6, 0.7, 0.8) rounded once: x", 0.23999999463558197},
    {"  y", 0.48000001907348633},
    {"  z", 0.48000001907348633},
    {"  w", -0.06000000238418579},
    {"(0.1, 0.1, 0.3, 0.9) * (0.3, 0.7, 1.1) x, named intermediates rounded", 0.14000000059604645},
};
} // namespace

// Each row is checked against the value at the same index in the script's array, so a case
// inserted on one side only shifts the later ones onto wrong expectations. The NaN rows show that
// != is not the negation of ==: both give 0, while Equals gives 1.
TEST(QuaternionBinding, EveryCaseOfTheTable)
{
    StartCoreBindingRuntime();
    // Created after the runtime has started and before the fixture runs, so the emptiness check
    // below concerns the cases and not the start.
    LogCapture log;
    // Expected values are doubles, so float results are written out in full. The product's w is
    // -0.06000000238418579, a float next to the one nearest -0.06, because the inputs are already
    // rounded. The hash -812646400 is 0xCF900000, which x ^ (y << 2) ^ (z >> 2) ^ (w >> 1) gives
    // on the float bits of (1, 2, 3, -2) when the last shift keeps the sign.
    ExpectFixtureCases(kQuaternionCases, CallCoreBindingFixture("QuaternionCases", "Results"));
    EXPECT_TRUE(log.Empty()) << "no case of the table looks along a zero vector";
}

// Kept apart from the table because this case must log, which would break the table's check for an
// empty log.
TEST(QuaternionBinding, AZeroLookDirectionLogsAndGivesTheIdentity)
{
    StartCoreBindingRuntime();
    LogCapture log;
    ScriptingArrayPtr result = CallCoreBindingFixture("QuaternionCases", "LookAlongZero");
    // A fatal check, since the loop below would read past the end of a shorter array.
    ASSERT_EQ(4u, GetScriptingArrayLength(result));
    // The elements come as x, y, z, w, so only index 3 expects 1.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(i == 3 ? 1.0 : 0.0, *ScriptingArrayElementAddress<double>(result, i)) << i;
    // Comparing the whole list also fails on a repeated or additional message.
    EXPECT_EQ(std::vector<std::string>{"Look rotation viewing vector is zero"}, log.Texts());
}
