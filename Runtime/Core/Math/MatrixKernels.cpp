#include "Runtime/Core/Math/MatrixKernels.h"

#include <emmintrin.h>

// The matrices live in SSE registers as four columns. Every product is rounded before it is
// added (no fused multiply-add), so the results equal the scalar sums in the same order.

namespace
{
struct Columns
{
    __m128 c0, c1, c2, c3;
};

inline Columns LoadColumns(const Matrix4x4f& m)
{
    // Matrix4x4f is 16-byte aligned.
    return {_mm_load_ps(m.m_Data), _mm_load_ps(m.m_Data + 4), _mm_load_ps(m.m_Data + 8),
            _mm_load_ps(m.m_Data + 12)};
}

inline void StoreColumns(const Columns& c, Matrix4x4f& m)
{
    _mm_store_ps(m.m_Data, c.c0);
    _mm_store_ps(m.m_Data + 4, c.c1);
    _mm_store_ps(m.m_Data + 8, c.c2);
    _mm_store_ps(m.m_Data + 12, c.c3);
}

template <int Lane> inline __m128 Splat(__m128 v)
{
    return _mm_shuffle_ps(v, v, _MM_SHUFFLE(Lane, Lane, Lane, Lane));
}

// ((A0·b.x + A1·b.y) + A2·b.z) + A3·b.w
inline __m128 MultiplyColumn(const Columns& a, __m128 b)
{
    __m128 r = _mm_mul_ps(a.c0, Splat<0>(b));
    r = _mm_add_ps(r, _mm_mul_ps(a.c1, Splat<1>(b)));
    r = _mm_add_ps(r, _mm_mul_ps(a.c2, Splat<2>(b)));
    return _mm_add_ps(r, _mm_mul_ps(a.c3, Splat<3>(b)));
}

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
    for (int i = 0; i < count; ++i)
        StoreColumns(Multiply(LoadColumns(a[i]), LoadColumns(b[i])), c[i]);
}

void MultiplyMatrixArrayWithBase4x4(const Matrix4x4f& base, const Matrix4x4f* a, const Matrix4x4f* b,
                                    Matrix4x4f* c, int count)
{
    const Columns m = LoadColumns(base);
    for (int i = 0; i < count; ++i)
        StoreColumns(Multiply(m, Multiply(LoadColumns(a[i]), LoadColumns(b[i]))), c[i]);
}
