/*
 * Checks quaternion maths against independent routes to the same rotation: matrices built from
 * axis and angle, rotated vectors, and round trips through matrices and Euler angles. Angles are
 * in radians. Because q and -q describe one rotation, and angles a full turn apart do too, several
 * comparisons ignore sign or whole turns. The remaining tests settle what happens where a formula
 * has no unique answer: zero vectors, opposite directions, and Euler angles at the poles.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/Math/MathConstants.h"
#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Tests/MathTestHelpers.h"

namespace
{
Matrix3x3f RotationOf(const Quaternionf& q)
{
    Matrix3x3f m;
    QuaternionToMatrix3x3(q, m);
    return m;
}

// Angle difference brought into (-pi, pi].
float AngleDifference(float a, float b)
{
    // The input -0.5 comes back from the conversion as about 5.783; the difference is one full
    // turn, which remainder reduces to about 0.
    return std::remainder(a - b, 2.0f * kPI);
}

// The two quarter turns do not commute, so the order shows. Applying b first takes y to z, which
// the turn about z leaves alone; the other order would take y to -x and end at (-1, 0, 0).
TEST(Quaternion, HamiltonProductAppliesTheRightOperandFirst)
{
    const Quaternionf a = AxisAngleToQuaternion(Vector3f(0, 0, 1), kPI / 2);
    const Quaternionf b = AxisAngleToQuaternion(Vector3f(1, 0, 0), kPI / 2);
    const Vector3f v(0, 1, 0);
    ExpectNear(RotateVectorByQuat(a * b, v), RotateVectorByQuat(a, RotateVectorByQuat(b, v)));
    // About x first: y -> z; then about z: z stays.
    ExpectNear(RotateVectorByQuat(a * b, v), Vector3f(0, 0, 1));
    Quaternionf c = a;
    c *= b;
    EXPECT_EQ(c, a * b);
    // For a unit quaternion the conjugate is the inverse, so this turns the vector back.
    ExpectNear(RotateVectorByQuat(Conjugate(a), RotateVectorByQuat(a, v)), v);
}

TEST(Quaternion, MatrixAndAxisAngleAgree)
{
    const Vector3f axis = Normalize(Vector3f(1, -2, 0.5f));
    for (float angle : {0.0f, 0.3f, 1.5f, 3.0f, -2.0f})
    {
        const Quaternionf q = AxisAngleToQuaternion(axis, angle);
        ExpectNear(RotationOf(q), AxisAngleMatrix(axis, angle));
        const Vector3f v(0.3f, 0.7f, -0.2f);
        ExpectNear(RotateVectorByQuat(q, v), AxisAngleMatrix(axis, angle).MultiplyVector3(v));
    }
}

TEST(Quaternion, Matrix4x4FormHasNoTranslation)
{
    Matrix4x4f m = Matrix4x4f::identity;
    m.SetPosition(Vector3f(1, 2, 3));
    // A translation and a stray element are put in first, so the last row and column come out
    // right only if the conversion writes them itself.
    m[3] = 5.0f;
    const Quaternionf q = Normalize(Quaternionf(0.1f, 0.2f, 0.3f, 0.4f));
    QuaternionToMatrix4x4(q, m);
    EXPECT_EQ(m.GetColumn(3), Vector4f(0, 0, 0, 1));
    EXPECT_EQ(m.GetRow(3), Vector4f(0, 0, 0, 1));
    ExpectNear(Matrix3x3f(m), RotationOf(q));
}

// A half turn has w = 0 and a trace of 1 + 2cos(pi) = -1, so w cannot serve as the divisor and the
// conversion has to start from the largest of x, y and z. The cases take each in turn.
TEST(Quaternion, MatrixToQuaternionInEveryBranch)
{
    const Quaternionf cases[] = {
        Quaternionf::identity,                                     // trace > 0
        AxisAngleToQuaternion(Vector3f(1, 0, 0), kPI),             // x largest
        AxisAngleToQuaternion(Vector3f(0, 1, 0), kPI),             // y largest
        AxisAngleToQuaternion(Vector3f(0, 0, 1), kPI),             // z largest
        AxisAngleToQuaternion(Normalize(Vector3f(1, 1, 1)), 2.5f), // ties along the diagonal
        AxisAngleToQuaternion(Normalize(Vector3f(-1, 3, 2)), 2.9f),
        Normalize(Quaternionf(0.2f, -0.4f, 0.1f, 0.9f)),
    };
    for (const Quaternionf& q : cases)
    {
        Quaternionf back;
        MatrixToQuaternion(RotationOf(q), back);
        // The conversion may return q or -q, so the absolute dot product is compared with 1.
        EXPECT_NEAR(std::fabs(Dot(back, q)), 1.0f, 1e-5f);
        EXPECT_NEAR(Magnitude(back), 1.0f, 1e-6f);
    }
}

// Read as acting on a vector, the product turns about z first, then x, then y. The three angles
// differ, so a swapped order would give another matrix.
TEST(Quaternion, EulerAnglesDenoteYThenXThenZ)
{
    const Vector3f euler(0.4f, -1.1f, 2.3f);
    const Matrix3x3f expected = AxisAngleMatrix(Vector3f(0, 1, 0), euler.y) *
                                AxisAngleMatrix(Vector3f(1, 0, 0), euler.x) *
                                AxisAngleMatrix(Vector3f(0, 0, 1), euler.z);
    ExpectNear(RotationOf(EulerToQuaternion(euler)), expected);
}

TEST(Quaternion, EulerRoundTripsAwayFromThePoles)
{
    // The x angles stay within 1.4 of zero, short of the pole at pi/2 (about 1.571), so each
    // rotation has a single answer in this range.
    const Vector3f cases[] = {
        Vector3f(0, 0, 0),           Vector3f(0.1f, 0.2f, 0.3f),
        Vector3f(1.0f, 2.0f, 3.0f),  Vector3f(-0.5f, 0.7f, -1.2f),
        Vector3f(1.4f, -3.0f, 6.0f), Vector3f(-1.4f, 5.0f, 0.01f),
    };
    for (const Vector3f& euler : cases)
    {
        const Vector3f back = QuaternionToEuler(EulerToQuaternion(euler));
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(AngleDifference(back[i], euler[i]), 0.0f, 1e-4f) << "component " << i;
            EXPECT_GE(back[i], -0.0001f);
            // One full turn less 0.0001; with the lower bound of -0.0001 this makes the returned
            // range exactly one turn wide.
            EXPECT_LE(back[i], 6.2830853f);
        }
    }
}

// At x = pi/2 or -pi/2 the y and z turns act about the same line, so only their combination is
// known. The conversion reports this by returning false, puts the whole turn into y and sets z to
// 0. A pole at -pi/2 comes back as 3pi/2, or 4.712389.
TEST(Quaternion, MatrixToEulerAtThePoles)
{
    const float y = 0.3f;
    const Matrix3x3f ry = AxisAngleMatrix(Vector3f(0, 1, 0), y);
    const struct
    {
        float xAngle;
        float expectedX;
    } cases[] = {{kPI / 2, kPI / 2}, {-kPI / 2, 4.712389f}};
    for (const auto& c : cases)
    {
        // Starting from nines shows that all three angles are written even though the call returns
        // false.
        Vector3f euler(9, 9, 9);
        EXPECT_FALSE(MatrixToEuler(ry * AxisAngleMatrix(Vector3f(1, 0, 0), c.xAngle), euler));
        EXPECT_FLOAT_EQ(euler.x, c.expectedX);
        EXPECT_NEAR(euler.y, y, 1e-5f);
        EXPECT_EQ(euler.z, 0.0f);
    }
}

// Negative angles gain one full turn, except those within 0.0001 of zero, which stay as they are
// so that rounding noise does not jump to nearly 2pi. Thus -0.00005 is kept, while -0.0002 becomes
// about 6.28299.
TEST(Quaternion, EulerAnglesWrapOnceWithASmallNegativeMargin)
{
    const struct
    {
        float angle;
        float expected;
    } cases[] = {
        {-0.00005f, -0.00005f},
        {-0.0002f, 6.2831855f - 0.0002f},
        {-1.0f, 6.2831855f - 1.0f},
        {3.0f, 3.0f},
    };
    for (const auto& c : cases)
    {
        Vector3f euler;
        EXPECT_TRUE(MatrixToEuler(AxisAngleMatrix(Vector3f(0, 0, 1), c.angle), euler));
        EXPECT_NEAR(euler.z, c.expected, 2e-6f);
        EXPECT_EQ(euler.z < 0.0f, c.expected < 0.0f);
    }
}

// The right axis comes from forward and up, so it does not exist when either is zero or both lie
// on one line. A forward vector of length 1e-6 already counts as zero.
TEST(Quaternion, LookRotationFailsForZeroOrUpParallelForward)
{
    const struct
    {
        Vector3f forward;
        Vector3f up;
    } failures[] = {
        {Vector3f(0, 0, 0), Vector3f(0, 1, 0)}, {Vector3f(0, 1e-6f, 0), Vector3f(0, 1, 0)},
        {Vector3f(0, 3, 0), Vector3f(0, 1, 0)}, {Vector3f(0, -2, 0), Vector3f(0, 1, 0)},
        {Vector3f(1, 0, 0), Vector3f(0, 0, 0)},
    };
    for (const auto& c : failures)
    {
        Matrix3x3f m(1, 2, 3, 4, 5, 6, 7, 8, 9);
        EXPECT_FALSE(LookRotationToMatrix(c.forward, c.up, m));
        // The two forms differ on failure: the matrix is set to identity, while the quaternion
        // keeps the caller's value.
        EXPECT_TRUE(BitwiseEqual(m, Matrix3x3f::identity));
        Quaternionf q(1, 2, 3, 4);
        EXPECT_FALSE(LookRotationToQuaternion(c.forward, c.up, q));
        EXPECT_EQ(q, Quaternionf(1, 2, 3, 4));
    }
}

TEST(Quaternion, LookRotationBuildsRightUpForwardColumns)
{
    Matrix3x3f m;
    ASSERT_TRUE(LookRotationToMatrix(Vector3f(0, 0, 5), Vector3f(0, 1, 0), m));
    ExpectNear(m, Matrix3x3f::identity);
    // An up vector of length 2 gives the same result as a unit one. With forward along x, right is
    // up cross forward, which is -z.
    ASSERT_TRUE(LookRotationToMatrix(Vector3f(1, 0, 0), Vector3f(0, 2, 0), m));
    ExpectNear(m.MultiplyVector3(Vector3f(1, 0, 0)), Vector3f(0, 0, -1));
    ExpectNear(m.MultiplyVector3(Vector3f(0, 1, 0)), Vector3f(0, 1, 0));
    ExpectNear(m.MultiplyVector3(Vector3f(0, 0, 1)), Vector3f(1, 0, 0));
    Quaternionf q;
    // Forward and up are not perpendicular here; forward is kept exactly and up has to give way.
    ASSERT_TRUE(LookRotationToQuaternion(Vector3f(1, 1, 0), Vector3f(0, 1, 0), q));
    ExpectNear(RotateVectorByQuat(q, Vector3f(0, 0, 1)), Normalize(Vector3f(1, 1, 0)));
}

TEST(Quaternion, FromToRotation)
{
    // Vectors of different length in the same direction need no turn, and a zero or nearly zero
    // vector has no direction, so all three give exact identity.
    EXPECT_EQ(FromToQuaternion(Vector3f(1, 2, 3), Vector3f(2, 4, 6)), Quaternionf::identity);
    EXPECT_EQ(FromToQuaternion(Vector3f(0, 0, 0), Vector3f(1, 0, 0)), Quaternionf::identity);
    EXPECT_EQ(FromToQuaternion(Vector3f(1, 0, 0), Vector3f(0, 0, 1e-6f)), Quaternionf::identity);

    const struct
    {
        Vector3f from;
        Vector3f to;
    } cases[] = {
        {Vector3f(1, 0, 0), Vector3f(-1, 0, 0)}, // opposite, first axis choice vanishes
        {Vector3f(0, 1, 0), Vector3f(0, -3, 0)},
        {Vector3f(0, 0, 2), Vector3f(0, 0, -1)},
        {Vector3f(1, 2, 3), Vector3f(-1, -2, -3)},
        {Vector3f(1, 0, 0), Vector3f(0, 1, 0)},
        {Vector3f(0.3f, -0.5f, 0.8f), Vector3f(-0.9f, 0.1f, 0.2f)},
    };
    for (const auto& c : cases)
    {
        const Quaternionf q = FromToQuaternion(c.from, c.to);
        EXPECT_NEAR(Magnitude(q), 1.0f, 1e-5f);
        ExpectNear(RotateVectorByQuat(q, Normalize(c.from)), Normalize(c.to));
        // Picks out the opposite pairs. Their components are small whole numbers, so the cross
        // product is exactly zero, and the negative dot product rules out equal directions. For
        // these no axis follows from the inputs, so the function has to choose one.
        if (Dot(c.from, c.to) < 0.0f && Magnitude(Cross(c.from, c.to)) == 0.0f)
        {
            // A half turn about an axis orthogonal to from.
            EXPECT_NEAR(q.w, 0.0f, 1e-6f);
            EXPECT_NEAR(Dot(Vector3f(q.x, q.y, q.z), c.from), 0.0f, 1e-5f);
        }
    }
}

TEST(Quaternion, SlerpTakesTheShorterArc)
{
    const Quaternionf q = Normalize(Quaternionf(0.3f, -0.2f, 0.5f, 0.6f));
    // Both ends are the same rotation, so the blend must stay there for every t. Without the sign
    // flip, the midpoint of q and -q would be the zero quaternion.
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f})
        ExpectNear(QuaternionSlerp(q, -q, t), q);

    const Quaternionf a = Quaternionf::identity;
    const Quaternionf b = AxisAngleToQuaternion(Vector3f(0, 0, 1), kPI / 2);
    ExpectNear(QuaternionSlerp(a, b, 0.5f), AxisAngleToQuaternion(Vector3f(0, 0, 1), kPI / 4));
    ExpectNear(QuaternionSlerp(a, b, 0.0f), a);
    ExpectNear(QuaternionSlerp(a, b, 1.0f), b);
    // The dot product of a and -b is negative, so one end is negated first. The result is a turn
    // of pi/4, not 3pi/4 the other way round.
    ExpectNear(QuaternionSlerp(a, -b, 0.5f), AxisAngleToQuaternion(Vector3f(0, 0, 1), kPI / 4));
    // Close rotations blend linearly and come out normalised.
    const Quaternionf c = AxisAngleToQuaternion(Vector3f(0, 0, 1), 0.1f);
    // The plain midpoint of these two has length cos(0.025), about 0.9997, which the tolerance
    // would refuse, so this checks the final normalisation.
    EXPECT_NEAR(Magnitude(QuaternionSlerp(a, c, 0.5f)), 1.0f, 1e-6f);
    ExpectNear(QuaternionSlerp(a, c, 0.5f), AxisAngleToQuaternion(Vector3f(0, 0, 1), 0.05f));
}

TEST(Quaternion, AngleAndSafeNormalise)
{
    const Quaternionf a = AxisAngleToQuaternion(Vector3f(0, 1, 0), 0.5f);
    const Quaternionf b = AxisAngleToQuaternion(Vector3f(0, 1, 0), 1.5f);
    EXPECT_NEAR(QuaternionAngle(a, b), 1.0f, 1e-5f);
    EXPECT_NEAR(QuaternionAngle(a, -b), 1.0f, 1e-5f);
    // Scaling pushes the dot product slightly above 1, where the arc cosine is undefined, so the
    // value must be limited first to give exactly 0 and not NaN.
    EXPECT_EQ(QuaternionAngle(a, a * 1.0001f), 0.0f);

    // A length of 1e-6 is too small to divide by, so identity is returned instead.
    EXPECT_EQ(NormalizeSafe(Quaternionf(0, 0, 1e-6f, 0)), Quaternionf::identity);
    ExpectNear(NormalizeSafe(Quaternionf(0, 0, 2, 0)), Quaternionf(0, 0, 1, 0));
}
} // namespace
