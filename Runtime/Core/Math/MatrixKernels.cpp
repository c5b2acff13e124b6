/*
 * Provides the 4 x 4 copy, transpose and product on SSE registers, singly or over arrays. Each
 * operation loads its operands as columns, works on the registers and stores the result last,
 * which is what permits the destination to be an operand.
 */
#include "Runtime/Core/Math/MatrixKernels.h"

#include "Runtime/Core/Math/Internal/SseMatrix.h"

// The matrices live in SSE registers as four columns.

namespace
{
using sse::Columns;
using sse::LoadColumns;
using sse::Splat;
using sse::StoreColumns;

// ((A0·b.x + A1·b.y) + A2·b.z) + A3·b.w
inline __m128 MultiplyColumn(const Columns& a, __m128 b)
{
    __m128 r = _mm_mul_ps(a.c0, Splat<0>(b));
    r = _mm_add_ps(r, _mm_mul_ps(a.c1, Splat<1>(b)));
    r = _mm_add_ps(r, _mm_mul_ps(a.c2, Splat<2>(b)));
    return _mm_add_ps(r, _mm_mul_ps(a.c3, Splat<3>(b)));
}

// Column k of the product is a applied to column k of b.
inline Columns Multiply(const Columns& a, const Columns& b)
{
    return {MultiplyColumn(a, b.c0), MultiplyColumn(a, b.c1), MultiplyColumn(a, b.c2),
            MultiplyColumn(a, b.c3)};
}
} // namespace

void CopyMatrix4x4(const Matrix4x4f& source, Matrix4x4f& destination)
{
    StoreColumns(LoadColumns(source), destination);
}

void TransposeMatrix4x4(const Matrix4x4f& source, Matrix4x4f& destination)
{
    Columns c = LoadColumns(source);
    // The macro rewrites the four registers in place; the source itself is not touched.
    _MM_TRANSPOSE4_PS(c.c0, c.c1, c.c2, c.c3);
    StoreColumns(c, destination);
}

void MultiplyMatrices4x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& c)
{
    // Both operands are in registers before c is written, so c may be a or b.
    const Columns ca = LoadColumns(a);
    const Columns cb = LoadColumns(b);
    StoreColumns(Multiply(ca, cb), c);
}

void MultiplyMatrixArray4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* c, int count)
{
    // c may be the same array as a or b, but a shifted overlap would feed results into later
    // products.
    for (int i = 0; i < count; ++i)
        StoreColumns(Multiply(LoadColumns(a[i]), LoadColumns(b[i])), c[i]);
}

void MultiplyMatrixArrayWithBase4x4(const Matrix4x4f& base, const Matrix4x4f* a, const Matrix4x4f* b,
                                    Matrix4x4f* c, int count)
{
    // Loaded once, so every product uses the original base even if c overlaps it. Base is applied
    // last, after b and then a.
    const Columns m = LoadColumns(base);
    for (int i = 0; i < count; ++i)
        StoreColumns(Multiply(m, Multiply(LoadColumns(a[i]), LoadColumns(b[i]))), c[i]);
}
