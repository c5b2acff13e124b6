#pragma once

// SSE2 helpers of the matrix and vertex kernels: a matrix held as four column registers and
// exact-width loads and stores. No fused multiply-add is ever formed, so each helper rounds
// every product before it is added, exactly like the scalar expression it replaces.

#include <cstdint>
#include <emmintrin.h>

#include "Runtime/Core/Math/Matrix4x4.h"

namespace sse
{
struct Columns
{
    __m128 c0, c1, c2, c3;
};

// Matrix4x4f is 16-byte aligned.
inline Columns LoadColumns(const Matrix4x4f& m)
{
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

// (v[0]·C0 + v[1]·C1) + v[2]·C2: a direction through the upper 3 x 3 in all four lanes.
inline __m128 MultiplyDirection(const Columns& c, const float* v)
{
    const __m128 xy = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(v[0]), c.c0), _mm_mul_ps(_mm_set1_ps(v[1]), c.c1));
    return _mm_add_ps(xy, _mm_mul_ps(_mm_set1_ps(v[2]), c.c2));
}

// Writes lanes x, y, z: exactly 12 bytes.
inline void Store3(float* destination, __m128 v)
{
    _mm_storel_pi(reinterpret_cast<__m64*>(destination), v);
    _mm_store_ss(destination + 2, _mm_movehl_ps(v, v));
}

// Hints the line `bytes` ahead of p into the cache. The address is formed as an integer: it
// may lie past the end of the buffer, and a prefetch never faults.
inline void PrefetchAhead(const void* p, uintptr_t bytes)
{
    _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(p) + bytes), _MM_HINT_T0);
}
} // namespace sse
