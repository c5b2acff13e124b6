#pragma once

// The arithmetic of the animation runtime on math::float4 and math::xform, four lanes at a
// time on SSE2. Reciprocals and reciprocal square roots start from the hardware estimates
// and take two Newton-Raphson steps, which lands within about 2 ulp of the exact value; the
// evaluation order of every formula is fixed so that results do not depend on inlining.
//
// Quaternions are (x, y, z, w) and multiply by the Hamilton product. An xform composes as
// parent ∘ child: the child's translation is scaled by the parent's scale, rotated by the
// parent's rotation and offset by the parent's translation; rotations multiply (normalised)
// and scales multiply per component, so no shear is ever produced.

#include <emmintrin.h>

#include <cfloat>
#include <cstdint>

#include "Runtime/Animation/BlobTypes.h"

namespace math
{
using vec4 = __m128;

inline vec4 Load(const float4& v)
{
    return _mm_load_ps(&v.x);
}
inline float4 Store(vec4 v)
{
    float4 result;
    _mm_store_ps(&result.x, v);
    return result;
}
inline vec4 Splat(float value)
{
    return _mm_set1_ps(value);
}
inline vec4 SignMask(bool x, bool y, bool z, bool w)
{
    return _mm_castsi128_ps(_mm_set_epi32(w ? int32_t(0x80000000) : 0, z ? int32_t(0x80000000) : 0,
                                          y ? int32_t(0x80000000) : 0, x ? int32_t(0x80000000) : 0));
}
// Only the sign bit of every lane.
inline vec4 SignBits(vec4 v)
{
    return _mm_and_ps(v, SignMask(true, true, true, true));
}
// Lanes x, y, z of a, lane w of b.
inline vec4 SelectW(vec4 a, vec4 b)
{
    const vec4 maskW = _mm_castsi128_ps(_mm_set_epi32(-1, 0, 0, 0));
    return _mm_or_ps(_mm_andnot_ps(maskW, a), _mm_and_ps(maskW, b));
}

// 1/sqrt(x): the estimate and two steps y <- y (3 - x y²) / 2.
inline vec4 rsqrt(vec4 x)
{
    vec4 y = _mm_rsqrt_ps(x);
    for (int step = 0; step < 2; ++step)
        y = _mm_mul_ps(_mm_mul_ps(y, _mm_sub_ps(Splat(3.0f), _mm_mul_ps(x, _mm_mul_ps(y, y)))), Splat(0.5f));
    return y;
}

inline vec4 ClampFinite(vec4 v)
{
    return _mm_min_ps(_mm_max_ps(v, Splat(-FLT_MAX)), Splat(FLT_MAX));
}

// 1/x: the estimate clamped to the finite range, a step y <- y (2 - x y), clamped again, and
// a last, unclamped step, so rcp(±0) is ±infinity.
inline vec4 rcp(vec4 x)
{
    vec4 y = ClampFinite(_mm_rcp_ps(x));
    y = ClampFinite(_mm_mul_ps(y, _mm_sub_ps(Splat(2.0f), _mm_mul_ps(x, y))));
    return _mm_mul_ps(y, _mm_sub_ps(Splat(2.0f), _mm_mul_ps(x, y)));
}

// 1/x with every step clamped: rcpClamped(0) is the largest finite float, so 0 times it
// stays 0 where a frame must not turn into NaN.
inline vec4 rcpClamped(vec4 x)
{
    vec4 y = ClampFinite(_mm_rcp_ps(x));
    y = ClampFinite(_mm_mul_ps(y, _mm_sub_ps(Splat(2.0f), _mm_mul_ps(x, y))));
    return ClampFinite(_mm_mul_ps(y, _mm_sub_ps(Splat(2.0f), _mm_mul_ps(x, y))));
}

inline float4 rsqrt(const float4& x)
{
    return Store(rsqrt(Load(x)));
}
inline float4 rcp(const float4& x)
{
    return Store(rcp(Load(x)));
}
inline float4 rcpClamped(const float4& x)
{
    return Store(rcpClamped(Load(x)));
}

// ((x·x + y·y) + z·z) + w·w in every lane.
inline vec4 Dot4(vec4 a, vec4 b)
{
    const vec4 p = _mm_mul_ps(a, b);
    const vec4 yxwz = _mm_shuffle_ps(p, p, _MM_SHUFFLE(2, 3, 0, 1));
    const vec4 xy = _mm_add_ss(p, yxwz);
    const vec4 z = _mm_movehl_ps(p, p);
    const vec4 xyz = _mm_add_ss(xy, z);
    const vec4 w = _mm_shuffle_ps(p, p, _MM_SHUFFLE(3, 3, 3, 3));
    const vec4 sum = _mm_add_ss(xyz, w);
    return _mm_shuffle_ps(sum, sum, _MM_SHUFFLE(0, 0, 0, 0));
}

// (x·x + y·y) + z·z in every lane.
inline vec4 Dot3(vec4 a, vec4 b)
{
    const vec4 p = _mm_mul_ps(a, b);
    const vec4 y = _mm_shuffle_ps(p, p, _MM_SHUFFLE(1, 1, 1, 1));
    const vec4 z = _mm_movehl_ps(p, p);
    const vec4 sum = _mm_add_ss(_mm_add_ss(p, y), z);
    return _mm_shuffle_ps(sum, sum, _MM_SHUFFLE(0, 0, 0, 0));
}

// A quaternion of squared length below this has no direction; it normalises to the
// identity instead of to NaN (a zero key of a clip or a script's zero quaternion).
constexpr float kQuatZeroLengthSq = 1e-12f;

// The clips' and the joints' angles are stored in degrees.
constexpr float kDegreesToRadians = 0.0174532924f;

inline vec4 QuatIdentity()
{
    return _mm_set_ps(1.0f, 0.0f, 0.0f, 0.0f);
}

inline vec4 normalise(vec4 q)
{
    const vec4 lengthSq = Dot4(q, q);
    if (_mm_cvtss_f32(lengthSq) < kQuatZeroLengthSq)
        return QuatIdentity();
    return _mm_mul_ps(q, rsqrt(lengthSq));
}
inline float4 normalise(const float4& q)
{
    return Store(normalise(Load(q)));
}

inline vec4 QuatConj(vec4 q)
{
    return _mm_xor_ps(q, SignMask(true, true, true, false));
}

// a ⊗ b, each lane summed in the order of its textbook formula.
inline vec4 QuatMul(vec4 a, vec4 b)
{
    const vec4 ax = _mm_shuffle_ps(a, a, _MM_SHUFFLE(0, 0, 0, 0));
    const vec4 ay = _mm_shuffle_ps(a, a, _MM_SHUFFLE(1, 1, 1, 1));
    const vec4 az = _mm_shuffle_ps(a, a, _MM_SHUFFLE(2, 2, 2, 2));
    const vec4 aw = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 3, 3, 3));
    const vec4 b2 =
        _mm_xor_ps(_mm_shuffle_ps(b, b, _MM_SHUFFLE(0, 1, 2, 3)), SignMask(false, true, false, true));
    const vec4 b3 =
        _mm_xor_ps(_mm_shuffle_ps(b, b, _MM_SHUFFLE(1, 0, 3, 2)), SignMask(false, false, true, true));
    const vec4 b4 =
        _mm_xor_ps(_mm_shuffle_ps(b, b, _MM_SHUFFLE(2, 3, 0, 1)), SignMask(true, false, false, true));
    vec4 r = _mm_add_ps(_mm_mul_ps(aw, b), _mm_mul_ps(ax, b2));
    r = _mm_add_ps(r, _mm_mul_ps(ay, b3));
    return _mm_add_ps(r, _mm_mul_ps(az, b4));
}
inline float4 QuatMul(const float4& a, const float4& b)
{
    return Store(QuatMul(Load(a), Load(b)));
}

inline vec4 Cross(vec4 u, vec4 v)
{
    const vec4 uYZX = _mm_shuffle_ps(u, u, _MM_SHUFFLE(3, 0, 2, 1));
    const vec4 vYZX = _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 0, 2, 1));
    const vec4 uZXY = _mm_shuffle_ps(u, u, _MM_SHUFFLE(3, 1, 0, 2));
    const vec4 vZXY = _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 1, 0, 2));
    return _mm_sub_ps(_mm_mul_ps(uYZX, vZXY), _mm_mul_ps(uZXY, vYZX));
}

// (2 w² - 1) v + 2 (u·v) u + 2 w (u × v) over x, y, z; lane w keeps v's w.
inline vec4 QuatRotate(vec4 q, vec4 v)
{
    const vec4 w = _mm_shuffle_ps(q, q, _MM_SHUFFLE(3, 3, 3, 3));
    const vec4 two = Splat(2.0f);
    const vec4 scaleV = _mm_sub_ps(_mm_mul_ps(_mm_mul_ps(two, w), w), Splat(1.0f));
    const vec4 scaleU = _mm_mul_ps(two, Dot3(q, v));
    vec4 r = _mm_add_ps(_mm_mul_ps(scaleV, v), _mm_mul_ps(scaleU, q));
    r = _mm_add_ps(r, _mm_mul_ps(_mm_mul_ps(two, w), Cross(q, v)));
    return SelectW(r, v);
}
inline float4 QuatRotate(const float4& q, const float4& v)
{
    return Store(QuatRotate(Load(q), Load(v)));
}

// parent ∘ child.
inline xform XformMul(const xform& a, const xform& b)
{
    const vec4 aq = Load(a.q);
    const vec4 as = Load(a.s);
    xform result;
    _mm_store_ps(&result.t.x, _mm_add_ps(Load(a.t), QuatRotate(aq, _mm_mul_ps(as, Load(b.t)))));
    _mm_store_ps(&result.q.x, normalise(QuatMul(aq, Load(b.q))));
    _mm_store_ps(&result.s.x, _mm_mul_ps(as, Load(b.s)));
    return result;
}

// The xform that composes with parent a to give b. A parent scale of 0 gives infinite
// components, never a trap.
inline xform XformInvMul(const xform& a, const xform& b)
{
    const vec4 conj = QuatConj(Load(a.q));
    const vec4 inverseScale = rcp(Load(a.s));
    xform result;
    const vec4 delta = _mm_sub_ps(Load(b.t), Load(a.t));
    _mm_store_ps(&result.t.x, _mm_mul_ps(QuatRotate(conj, delta), inverseScale));
    _mm_store_ps(&result.q.x, normalise(QuatMul(conj, Load(b.q))));
    _mm_store_ps(&result.s.x, _mm_mul_ps(Load(b.s), inverseScale));
    return result;
}
} // namespace math
