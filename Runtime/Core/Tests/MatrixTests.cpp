/*
 * Checks the 4x4 and 3x3 matrices against results worked out by hand, a reference product and one
 * another. Matrices are stored column by column and multiply vectors from the left, so the right
 * operand of a product acts first. Tests compare bits or use exact equality where rounding must
 * not differ, and a tolerance elsewhere. Random inputs come from generators with fixed seeds, so a
 * failure can be repeated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "Runtime/Core/Math/MathConstants.h"
#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Tests/MathTestHelpers.h"

namespace
{
// Fills an output with 7 to 22 before a call. None of these is the 0 or 1 expected in a cleared
// matrix or a last row, so an element left unwritten shows up.
Matrix4x4f Garbage()
{
    Matrix4x4f m;
    for (int i = 0; i < 16; ++i)
        m[i] = 7.0f + i;
    return m;
}

Matrix4x4f ScaleMatrix(const Vector3f& s)
{
    Matrix4x4f m;
    m.SetScale(s);
    return m;
}

TEST(Matrix4x4, LayoutIsColumnMajorWithTranslationIn12To14)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(1, 2, 3));
    EXPECT_EQ(m[12], 1.0f);
    EXPECT_EQ(m[13], 2.0f);
    EXPECT_EQ(m[14], 3.0f);
    // Row 0 of column 3 is element 0 + 3 * 4 = 12. Below, the translation moves a point but leaves
    // a direction as it was.
    EXPECT_EQ(m.Get(0, 3), 1.0f);
    ExpectNear(m.MultiplyPoint3(Vector3f(1, 1, 1)), Vector3f(2, 3, 4));
    ExpectNear(m.MultiplyVector3(Vector3f(1, 1, 1)), Vector3f(1, 1, 1));
}

TEST(Matrix4x4, ProductAppliesTheRightOperandFirst)
{
    Matrix4x4f translate;
    translate.SetTranslate(Vector3f(10, 0, 0));
    const Matrix4x4f scale = ScaleMatrix(Vector3f(2, 2, 2));
    // Scale first, then translate: (1, 0, 0) -> (2, 0, 0) -> (12, 0, 0).
    ExpectNear((translate * scale).MultiplyPoint3(Vector3f(1, 0, 0)), Vector3f(12, 0, 0));
    // The other way round the translation acts first: (1 + 10) * 2 = 22.
    ExpectNear((scale * translate).MultiplyPoint3(Vector3f(1, 0, 0)), Vector3f(22, 0, 0));
}

TEST(Matrix4x4, MultiplyIntoWithItselfSquaresTheMatrix)
{
    std::mt19937 rng(7);
    for (int i = 0; i < 20; ++i)
    {
        Matrix4x4f m = RandomMatrix(rng, 2.0f);
        // Computed before the call, which overwrites m while also reading it as the right operand.
        // An element stored too early would spoil later sums.
        const Matrix4x4f expected = ReferenceProduct(m, m);
        m.MultiplyInto(m);
        EXPECT_TRUE(BitwiseEqual(m, expected));
    }
}

TEST(Matrix4x4, MultiplyIntoMultipliesOnTheRight)
{
    std::mt19937 rng(8);
    Matrix4x4f a = RandomMatrix(rng, 2.0f);
    const Matrix4x4f b = RandomMatrix(rng, 2.0f);
    const Matrix4x4f expected = ReferenceProduct(a, b);
    a.MultiplyInto(b);
    EXPECT_TRUE(BitwiseEqual(a, expected));
}

// SetTRS gives both inputs the last row (0, 0, 0, 1), which the affine product relies on. The
// output starts as garbage, so the exact check of row 3 shows that the row is written and not
// merely left alone.
TEST(Matrix4x4, MultiplyAffineSkipsTheLastRow)
{
    Matrix4x4f a;
    a.SetTRS(Vector3f(1, 2, 3), Normalize(Quaternionf(0.1f, 0.2f, 0.3f, 0.9f)), Vector3f(1, 2, 3));
    Matrix4x4f b;
    b.SetTRS(Vector3f(-4, 5, 0.5f), Normalize(Quaternionf(-0.4f, 0.1f, 0.3f, 0.5f)), Vector3f(0.5f, 1, 1));
    Matrix4x4f out = Garbage();
    Matrix4x4f::MultiplyAffine(a, b, out);
    ExpectNear(out, a * b);
    EXPECT_EQ(out.GetRow(3), Vector4f(0, 0, 0, 1));
}

TEST(Matrix4x4, SingularMatricesInvertToZerosAndFalse)
{
    // Row 1 becomes (1, 0, 0, 0), equal to row 0, so this matrix is singular without having a row
    // of zeros.
    Matrix4x4f equalRows = Matrix4x4f::identity;
    equalRows.Get(1, 0) = 1.0f;
    equalRows.Get(1, 1) = 0.0f;
    const Matrix4x4f cases[] = {ScaleMatrix(Vector3f(0, 1, 1)), ScaleMatrix(Vector3f(1, 1, 0)), Matrix4x4f(),
                                equalRows};
    for (const Matrix4x4f& singular : cases)
    {
        Matrix4x4f out = Garbage();
        EXPECT_FALSE(Matrix4x4f::Invert(singular, out));
        EXPECT_TRUE(BitwiseEqual(out, Matrix4x4f()));

        // The upper left 3x3 block of each case is singular as well, so the smaller inverse must
        // refuse it too.
        Matrix3x3f m3(singular);
        EXPECT_FALSE(m3.Invert());
        EXPECT_TRUE(BitwiseEqual(m3, Matrix3x3f()));

        // Filled again because Invert has just left zeros here, which would pass the check below
        // even if InvertAffine wrote nothing.
        out = Garbage();
        EXPECT_FALSE(Matrix4x4f::InvertAffine(singular, out));
        EXPECT_TRUE(BitwiseEqual(out, Matrix4x4f()));
    }
}

// A limit of 1e-25 on the square is about 3.2e-13 on the determinant itself. A uniform scale of
// 1e-5 is therefore refused although it has an inverse in exact arithmetic, while 1e-4 passes.
TEST(Matrix4x4, InvertAffineRefusesADeterminantWhoseSquareIsBelow1e25)
{
    Matrix4x4f out = Garbage();
    // det = 1e-15: squared 1e-30.
    EXPECT_FALSE(Matrix4x4f::InvertAffine(ScaleMatrix(Vector3f(1e-5f, 1e-5f, 1e-5f)), out));
    EXPECT_TRUE(BitwiseEqual(out, Matrix4x4f()));
    // det = 1e-12: squared 1e-24.
    EXPECT_TRUE(Matrix4x4f::InvertAffine(ScaleMatrix(Vector3f(1e-4f, 1e-4f, 1e-4f)), out));
    EXPECT_NEAR(out[0], 1e4f, 1.0f);
}

TEST(Matrix4x4, InverseTimesMatrixIsTheIdentity)
{
    std::mt19937 rng(3);
    for (int i = 0; i < 50; ++i)
    {
        const Matrix4x4f m = RandomMatrix(rng, 2.0f);
        Matrix4x4f inverse;
        ASSERT_TRUE(Matrix4x4f::Invert(m, inverse));
        // The tolerance is wider than the default because a random matrix can lie close to a
        // singular one, which magnifies rounding.
        ExpectNear(m * inverse, Matrix4x4f::identity, 1e-3f);
        // Source and destination may be one matrix.
        Matrix4x4f inPlace = m;
        ASSERT_TRUE(Matrix4x4f::Invert(inPlace, inPlace));
        EXPECT_TRUE(BitwiseEqual(inPlace, inverse));
    }
}

TEST(Matrix4x4, InvertPivotsPastAZeroLeadingElement)
{
    // A permutation: every column's natural pivot is zero.
    Matrix4x4f m;
    // The other elements must already be zero, so this relies on a new matrix being cleared.
    m.Get(0, 1) = m.Get(1, 2) = m.Get(2, 3) = m.Get(3, 0) = 1.0f;
    Matrix4x4f inverse;
    ASSERT_TRUE(Matrix4x4f::Invert(m, inverse));
    Matrix4x4f transposed = m;
    transposed.Transpose();
    // The inverse of a permutation is its transpose. Its elements are just 0 and 1, so no rounding
    // is allowed for, and comparing bits also rules out a -0.
    EXPECT_TRUE(BitwiseEqual(inverse, transposed));
}

TEST(Matrix4x4, InvertAffineAgreesWithTheGeneralInverse)
{
    Matrix4x4f m;
    m.SetTRS(Vector3f(3, -2, 5), Normalize(Quaternionf(0.3f, -0.2f, 0.6f, 0.7f)), Vector3f(2, 0.5f, 3));
    Matrix4x4f affine;
    Matrix4x4f general;
    ASSERT_TRUE(Matrix4x4f::InvertAffine(m, affine));
    ASSERT_TRUE(Matrix4x4f::Invert(m, general));
    ExpectNear(affine, general);
    EXPECT_EQ(affine.GetRow(3), Vector4f(0, 0, 0, 1));
}

// The inverse is built from the same position and rotation, not from the finished matrix. The
// tolerance leaves room for rounding with a position as large as 100.
TEST(Matrix4x4, SetTRInverseUndoesSetTR)
{
    const struct
    {
        Vector3f position;
        Quaternionf rotation;
    } cases[] = {
        {Vector3f(0, 0, 0), Quaternionf::identity},
        {Vector3f(1, 2, 3), AxisAngleToQuaternion(Vector3f(0, 1, 0), 1.0f)},
        {Vector3f(-100, 50, 0.25f), Normalize(Quaternionf(0.5f, -0.3f, 0.2f, 0.1f))},
    };
    for (const auto& c : cases)
    {
        Matrix4x4f tr;
        tr.SetTR(c.position, c.rotation);
        Matrix4x4f inverse;
        inverse.SetTRInverse(c.position, c.rotation);
        ExpectNear(inverse * tr, Matrix4x4f::identity, 1e-4f);
    }
}

TEST(Matrix4x4, SetTRSScalesTheAxesAndKeepsTheLastRow)
{
    const Quaternionf q = AxisAngleToQuaternion(Vector3f(0, 0, 1), kPI / 2);
    Matrix4x4f m;
    m.SetTRS(Vector3f(1, 2, 3), q, Vector3f(2, 3, 4));
    // A quarter turn about z takes x to y and y to -x. With the scales 2 and 3 the axes become (0,
    // 2, 0) and (-3, 0, 0).
    ExpectNear(m.GetAxisX(), Vector3f(0, 2, 0));
    ExpectNear(m.GetAxisY(), Vector3f(-3, 0, 0));
    ExpectNear(m.GetAxisZ(), Vector3f(0, 0, 4));
    EXPECT_EQ(m.GetPosition(), Vector3f(1, 2, 3));
    EXPECT_EQ(m.GetRow(3), Vector4f(0, 0, 0, 1));

    Matrix4x4f trs;
    trs.SetTRS(Vector3f(5, 6, 7), Quaternionf::identity, Vector3f::one);
    EXPECT_EQ(trs.MultiplyPoint3(Vector3f::zero), Vector3f(5, 6, 7));
}

// Both calls equal a product with the new matrix on the right, so the step or scale is taken along
// the matrix's own axes, before its rotation and position apply.
TEST(Matrix4x4, ScaleAndTranslateMultiplyOnTheRight)
{
    Matrix4x4f base;
    base.SetTR(Vector3f(1, 2, 3), Normalize(Quaternionf(0.2f, 0.4f, -0.1f, 0.8f)));
    Matrix4x4f translate;
    translate.SetTranslate(Vector3f(4, -5, 6));
    Matrix4x4f m = base;
    m.Translate(Vector3f(4, -5, 6));
    ExpectNear(m, base * translate);
    m = base;
    m.Scale(Vector3f(2, 3, 4));
    ExpectNear(m, base * ScaleMatrix(Vector3f(2, 3, 4)));
}

TEST(Matrix4x4, SetRowsAndBasis)
{
    Matrix4x4f rows;
    // The rows fill the 3x3 block; the translation becomes zero and the last row (0, 0, 0, 1). In
    // the basis below, by contrast, the three axes become columns and the position is column 3.
    rows.SetRows(Vector3f(1, 2, 3), Vector3f(4, 5, 6), Vector3f(7, 8, 9));
    EXPECT_EQ(rows.GetRow(0), Vector4f(1, 2, 3, 0));
    EXPECT_EQ(rows.GetRow(2), Vector4f(7, 8, 9, 0));
    EXPECT_EQ(rows.GetRow(3), Vector4f(0, 0, 0, 1));
    Matrix4x4f basis;
    basis.SetPositionAndOrthoNormalBasis(Vector3f(1, 2, 3), Vector3f(0, 1, 0), Vector3f(-1, 0, 0),
                                         Vector3f(0, 0, 1));
    EXPECT_EQ(basis.GetColumn(0), Vector4f(0, 1, 0, 0));
    EXPECT_EQ(basis.GetColumn(1), Vector4f(-1, 0, 0, 0));
    EXPECT_EQ(basis.GetColumn(3), Vector4f(1, 2, 3, 1));
}

// Expected elements stand in storage order, four to a column. For the perspective, the cotangent
// of half of 90 degrees is 1, divided by the aspect 2 for x: 0.5. With near 1 and far 100, element
// 10 is -(100 + 1) / 99 and element 14 is -2 * 100 * 1 / 99.
TEST(Matrix4x4, ProjectionElements)
{
    struct Case
    {
        const char* name;
        Matrix4x4f matrix;
        float expected[16];
    };
    Matrix4x4f perspective;
    perspective.SetPerspective(90.0f, 2.0f, 1.0f, 100.0f);
    Matrix4x4f cotan;
    cotan.SetPerspectiveCotan(3.0f, 0.5f, 50.0f);
    Matrix4x4f ortho;
    ortho.SetOrtho(-2.0f, 4.0f, -1.0f, 3.0f, 0.5f, 10.0f);
    Matrix4x4f frustum;
    // The upper edge comes before the lower one here, unlike in SetOrtho: element 5 is 2 * 1 / (2
    // - (-2)) = 0.5. The window from -1 to 3 is off centre, which gives element 8 = (3 - 1) / 4 =
    // 0.5.
    frustum.SetFrustum(-1.0f, 3.0f, 2.0f, -2.0f, 1.0f, 10.0f);
    const Case cases[] = {
        {"perspective",
         perspective,
         {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -101.0f / 99, -1, 0, 0, -200.0f / 99, 0}},
        {"cotangent", cotan, {3, 0, 0, 0, 0, 3, 0, 0, 0, 0, -50.5f / 49.5f, -1, 0, 0, -50.0f / 49.5f, 0}},
        {"ortho",
         ortho,
         {1.0f / 3, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, -2.0f / 9.5f, 0, -1.0f / 3, -0.5f, -10.5f / 9.5f, 1}},
        {"frustum", frustum, {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0.5f, 0, -11.0f / 9, -1, 0, 0, -20.0f / 9, 0}},
    };
    for (const Case& c : cases)
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(c.matrix[i], c.expected[i], 1e-6f) << c.name << " element " << i;
}

TEST(Matrix4x4, PerspectiveMapsNearToMinusOneAndFarToOne)
{
    Matrix4x4f m;
    m.SetPerspective(90.0f, 1.0f, 1.0f, 100.0f);
    // The view looks along -z, so a point at the near distance has z = -1. The far point gives
    // (101 * 100 - 200) / 99 = 100 before the division by w = 100, hence 1.
    EXPECT_NEAR(m.PerspectiveMultiplyPoint3(Vector3f(0, 0, -1)).z, -1.0f, 1e-6f);
    EXPECT_NEAR(m.PerspectiveMultiplyPoint3(Vector3f(0, 0, -100)).z, 1.0f, 1e-6f);
}

TEST(Matrix4x4, ScaleKind)
{
    Matrix4x4f rotation;
    rotation.SetTR(Vector3f(5, 5, 5), Normalize(Quaternionf(0.3f, 0.1f, -0.5f, 0.8f)));
    Matrix4x4f uniform;
    uniform.SetTRS(Vector3f::zero, Normalize(Quaternionf(0.3f, 0.1f, -0.5f, 0.8f)), Vector3f(2, 2, 2));
    // A deviation of 0.000001 is within the tolerance and counts as no scale. A scale that is not
    // uniform reports 1 and not the length of some axis, and a zero axis or an all-zero matrix
    // falls in the same kind.
    const struct
    {
        Matrix4x4f matrix;
        int kind;
        float scale;
    } cases[] = {
        {Matrix4x4f::identity, kNoScale, 1.0f},
        {rotation, kNoScale, 1.0f},
        {ScaleMatrix(Vector3f(1, 1.000001f, 1)), kNoScale, 1.0f},
        {uniform, kUniformScale, 2.0f},
        {ScaleMatrix(Vector3f(0.5f, 0.5f, 0.5f)), kUniformScale, 0.5f},
        {ScaleMatrix(Vector3f(1, 2, 1)), kNonUniformScale, 1.0f},
        {ScaleMatrix(Vector3f(0, 1, 1)), kNonUniformScale, 1.0f},
        {Matrix4x4f(), kNonUniformScale, 1.0f},
    };
    for (const auto& c : cases)
    {
        // Starts at a value no case expects, so the output has to be written for every kind.
        float scale = -1.0f;
        EXPECT_EQ(c.matrix.GetScaleKind(scale, 1e-5f), c.kind);
        EXPECT_NEAR(scale, c.scale, 1e-6f);
    }
}

TEST(Matrix4x4, DeterminantInDoublePrecision)
{
    EXPECT_DOUBLE_EQ(ScaleMatrix(Vector3f(2, 3, 4)).GetDeterminant(), 24.0);
    Matrix4x4f permutation;
    // Exchanging two columns of the identity flips the sign of the determinant.
    permutation.Get(0, 1) = permutation.Get(1, 0) = permutation.Get(2, 2) = permutation.Get(3, 3) = 1.0f;
    EXPECT_DOUBLE_EQ(permutation.GetDeterminant(), -1.0);
    std::mt19937 rng(11);
    const Matrix4x4f a = RandomMatrix(rng, 2.0f);
    const Matrix4x4f b = RandomMatrix(rng, 2.0f);
    // The determinant of a product is the product of the determinants. The tolerance covers the
    // rounding of a * b, whose elements are floats.
    EXPECT_NEAR((a * b).GetDeterminant(), a.GetDeterminant() * b.GetDeterminant(), 1e-4);
}

TEST(Matrix4x4, IsIdentityAndCompareAreStrict)
{
    Matrix4x4f m = Matrix4x4f::identity;
    EXPECT_TRUE(m.IsIdentity(1e-5f));
    m[4] = 0.5f;
    EXPECT_TRUE(m.IsIdentity(0.6f));
    // A difference equal to the tolerance already fails, so the comparison is a strict "less
    // than".
    EXPECT_FALSE(m.IsIdentity(0.5f));
    // Comparisons with NaN are false, so a matrix holding one is not even approximately equal to
    // itself.
    m[4] = std::nanf("");
    EXPECT_FALSE(m.IsIdentity(1.0f));
    EXPECT_FALSE(CompareApproximately(m, m, 1.0f));
}

TEST(Matrix4x4, TransposeInPlace)
{
    std::mt19937 rng(5);
    const Matrix4x4f m = RandomMatrix(rng, 2.0f);
    Matrix4x4f t = m;
    t.Transpose();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(t.Get(r, c), m.Get(c, r));
}

TEST(Matrix4x4, ArrayTransformsWorkInPlaceAndSkipEmptyCounts)
{
    Matrix4x4f m;
    m.SetTRS(Vector3f(1, 2, 3), AxisAngleToQuaternion(Vector3f(0, 0, 1), kPI / 2), Vector3f(2, 2, 2));
    Vector3f points[3] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 1)};
    // The points are overwritten in place, so the expected values need this copy.
    const Vector3f original[3] = {points[0], points[1], points[2]};

    // The count is signed, and zero or less must do nothing. One wrongly handled point would show,
    // since this matrix takes (1, 0, 0) to (1, 4, 3).
    TransformPoints3x4(m, points, points, 0);
    TransformPoints3x4(m, points, points, -1);
    EXPECT_EQ(points[0], original[0]);

    TransformPoints3x4(m, points, points, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(points[i], m.MultiplyPoint3(original[i]));

    Vector3f directions[3] = {original[0], original[1], original[2]};
    TransformDirections3x3(m, directions, directions, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(directions[i], m.MultiplyVector3(original[i]));
}

TEST(Matrix4x4, StridedTransformsStepByBytes)
{
    struct Vertex
    {
        Vector3f position;
        float extra;
    };
    Matrix4x4f m;
    m.SetTranslate(Vector3f(1, 2, 3));
    Vertex vertices[2] = {{Vector3f(1, 1, 1), 9.0f}, {Vector3f(2, 2, 2), 9.0f}};
    Vector3f packed[2];
    // Strides are bytes from one position to the next, and source and destination have their own.
    // Here positions are picked out of whole vertices and packed tightly: (2, 2, 2) + (1, 2, 3) =
    // (3, 4, 5).
    TransformPointsStrided3x4(m, &vertices[0].position, sizeof(Vertex), packed, sizeof(Vector3f), 2);
    EXPECT_EQ(packed[1], Vector3f(3, 4, 5));
    // This transform uses the 3x3 block alone. For a pure translation that block is the identity,
    // so the positions stay as they were, and the 9 in between shows that nothing outside them was
    // written.
    Matrix3x3TransformArray(m, &vertices[0].position, sizeof(Vertex), &vertices[0].position, sizeof(Vertex),
                            2);
    EXPECT_EQ(vertices[1].position, Vector3f(2, 2, 2));
    EXPECT_EQ(vertices[1].extra, 9.0f);
}

TEST(Matrix4x4, ConversionsWithMatrix3x3)
{
    std::mt19937 rng(9);
    const Matrix4x4f m = RandomMatrix(rng, 2.0f);
    const Matrix3x3f block(m);
    EXPECT_EQ(block.Get(2, 1), m.Get(2, 1));
    const Matrix4x4f back(block);
    EXPECT_EQ(back.Get(2, 1), m.Get(2, 1));
    // The 3x3 matrix holds no translation, so the way back gives zeros there and a 1 in the
    // corner, not the random column of m.
    EXPECT_EQ(back.GetColumn(3), Vector4f(0, 0, 0, 1));
    EXPECT_EQ(back.GetRow(3), Vector4f(0, 0, 0, 1));
}

TEST(Matrix3x3, InPlaceMultiplyAndInverse)
{
    const Matrix3x3f a = AxisAngleMatrix(Normalize(Vector3f(1, 2, 3)), 0.7f);
    Matrix3x3f b;
    b.SetScale(Vector3f(2, 3, 4));
    Matrix3x3f m = a;
    m *= b;
    // Scale first, then rotate.
    ExpectNear(m.MultiplyVector3(Vector3f(1, 0, 0)), a.MultiplyVector3(Vector3f(2, 0, 0)));
    Matrix3x3f square = m;
    // Source and destination are one object, so the product must not read elements it has already
    // replaced.
    square *= square;
    ExpectNear(square, m * m);

    Matrix3x3f inverse = m;
    ASSERT_TRUE(inverse.Invert());
    ExpectNear(inverse * m, Matrix3x3f::identity);

    // The normal matrix of a scale divides by the scale.
    Matrix3x3f normal = b;
    // Works in place like Invert. A scale is diagonal, so the transposition changes nothing and
    // the result is 1/2, 1/3 and 1/4.
    ASSERT_TRUE(normal.InvertTranspose());
    ExpectNear(normal.MultiplyVector3(Vector3f(1, 1, 1)), Vector3f(0.5f, 1.0f / 3, 0.25f));
}

TEST(Matrix3x3, SetRowsAndAxisAngleRightHandRule)
{
    Matrix3x3f rows;
    rows.SetRows(Vector3f(1, 2, 3), Vector3f(4, 5, 6), Vector3f(7, 8, 9));
    EXPECT_EQ(rows.Get(0, 2), 3.0f);
    EXPECT_EQ(rows.Get(2, 0), 7.0f);
    // Positive quarter turns go x to y about z, y to z about x and z to x about y. A turn in the
    // opposite sense would flip the sign of each result.
    ExpectNear(AxisAngleMatrix(Vector3f(0, 0, 1), kPI / 2).MultiplyVector3(Vector3f(1, 0, 0)),
               Vector3f(0, 1, 0));
    ExpectNear(AxisAngleMatrix(Vector3f(1, 0, 0), kPI / 2).MultiplyVector3(Vector3f(0, 1, 0)),
               Vector3f(0, 0, 1));
    ExpectNear(AxisAngleMatrix(Vector3f(0, 1, 0), kPI / 2).MultiplyVector3(Vector3f(0, 0, 1)),
               Vector3f(1, 0, 0));
}
} // namespace
