// Rotation to axis values and back. Types 0, 1 and 2 work on half-angle tangents: the joint
// rotation qa = (x, y, z, w) gives v = (x, y, z) / w, which a swing-twist decomposition turns
// into the tangents of the twist about x and of the swing; type 3 measures Euler angles.
// Limits scale each angle into [-1, 1] on its side; a limit above 0 on the minimum side (or
// below 0 on the maximum side) passes the angle through, and a limit of 0 pins it to 0.

#include <cmath>

#include "Runtime/Animation/kinetra/JointAxes.h"
#include "Runtime/Animation/kinetra/Skeleton.h"

using math::float4;
using math::vec4;

namespace
{
// Replaces an exact zero so that the half-angle tangents stay finite.
constexpr float kZeroGuard = 1e-6f;
constexpr float kGimbalThreshold = 0.499998987f;
constexpr float kHalfPi = 1.57079637f;
// π/2 less and more 8 units in the last place: the rational tangent stays finite.
constexpr float kHalfAngleLow = -1.57079542f;
constexpr float kHalfAngleHigh = 1.57079732f;

vec4 Select(vec4 mask, vec4 whenSet, vec4 otherwise)
{
    return _mm_or_ps(_mm_and_ps(mask, whenSet), _mm_andnot_ps(mask, otherwise));
}

// The limit on a value's side: the minimum below 0, the maximum from 0 up.
vec4 SideLimit(vec4 value, const Limit& limit)
{
    const vec4 negative = _mm_cmplt_ps(value, _mm_setzero_ps());
    return Select(negative, math::Load(limit.m_Min), math::Load(limit.m_Max));
}

// A value on the same side of 0 as its limit is multiplied by the limit's magnitude, or
// divided by it, so that it keeps its sign; a limit of the other sign passes the value and a
// limit of 0 gives 0.
template <bool kDivide> vec4 ApplyLimit(vec4 value, const Limit& limit)
{
    const vec4 side = SideLimit(value, limit);
    const vec4 zero = _mm_setzero_ps();
    const vec4 magnitude = _mm_andnot_ps(math::SignMask(true, true, true, true), side);
    const vec4 sameSide = _mm_cmpeq_ps(_mm_xor_ps(math::SignBits(value), math::SignBits(side)), zero);
    const vec4 passing = _mm_cmpneq_ps(side, zero);
    const vec4 scaled = _mm_mul_ps(value, kDivide ? math::rcp(magnitude) : magnitude);
    return _mm_and_ps(passing, Select(sameSide, scaled, value));
}

// Angles to limit-normalised values, -1 at the minimum and 1 at the maximum.
vec4 Project(vec4 angle, const Limit& limit)
{
    return ApplyLimit<true>(angle, limit);
}

vec4 Unproject(vec4 value, const Limit& limit)
{
    return ApplyLimit<false>(value, limit);
}

// (x, y, z) / w with an exact zero w replaced by the guard.
vec4 HalfAngleTangents(vec4 q)
{
    float w = _mm_cvtss_f32(_mm_shuffle_ps(q, q, _MM_SHUFFLE(3, 3, 3, 3)));
    if (w == 0.0f)
        w = kZeroGuard;
    return _mm_mul_ps(q, math::rcp(math::Splat(w)));
}

float Lane(vec4 v, int lane)
{
    alignas(16) float values[4];
    _mm_store_ps(values, v);
    return values[lane];
}

// Swing and twist tangents of v: twist about x, swing after (type 1) or before (type 2) it.
vec4 SwingTwist(vec4 v, int32_t type)
{
    const float x = Lane(v, 0), y = Lane(v, 1), z = Lane(v, 2);
    const float inverse = _mm_cvtss_f32(math::rcp(_mm_set_ss(1.0f + x * x)));
    if (type == 1)
        return _mm_set_ps(0.0f, (z + x * y) * inverse, (y - x * z) * inverse, x);
    return _mm_set_ps(0.0f, (z - x * y) * inverse, (y + x * z) * inverse, x);
}

vec4 EulerAngles(vec4 q)
{
    const float x = Lane(q, 0), y = Lane(q, 1), z = Lane(q, 2), w = Lane(q, 3);
    const float s = x * z - w * y;
    if (s >= kGimbalThreshold)
        return _mm_set_ps(0.0f, 0.0f, -kHalfPi, std::atan2(w * x - y * z, -x * z - y * w));
    if (s <= -kGimbalThreshold)
        return _mm_set_ps(0.0f, 0.0f, kHalfPi, std::atan2(x * y - z * w, w * w + y * y - 0.5f));
    return _mm_set_ps(0.0f, std::atan2(x * y + z * w, w * w + x * x - 0.5f),
                      float(-std::asin(2.0 * double(s))), std::atan2(w * x + y * z, w * w + z * z - 0.5f));
}

vec4 AxisQuat(int axis, float angle)
{
    alignas(16) float q[4] = {0.0f, 0.0f, 0.0f, std::cos(angle * 0.5f)};
    q[axis] = std::sin(angle * 0.5f);
    return _mm_load_ps(q);
}

} // namespace

const Axes* NodeAxes(const Skeleton& skeleton, int32_t node)
{
    if (node < 0)
        return nullptr;
    const int32_t id = skeleton.m_Node[node].m_AxesId;
    return id < 0 ? nullptr : &skeleton.m_AxesArray[id];
}

namespace math
{
vec4 RationalTan(vec4 h)
{
    const vec4 h2 = _mm_mul_ps(h, h);
    const vec4 one = Splat(1.0f);
    const vec4 numerator = _mm_mul_ps(h, _mm_add_ps(one, _mm_mul_ps(Splat(-0.0957823023f), h2)));
    const vec4 denominator = _mm_add_ps(_mm_add_ps(one, _mm_mul_ps(Splat(-0.429116189f), h2)),
                                        _mm_mul_ps(Splat(0.00970993657f), _mm_mul_ps(h2, h2)));
    // A true division: the estimate's last bits would double the error near 0.
    return _mm_div_ps(numerator, denominator);
}
} // namespace math

void ToAxes(float4& axes, const Skeleton& skeleton, const SkeletonPose& local, int32_t node)
{
    const vec4 q = math::Load(local.m_X[node].q);
    const Axes* joint = NodeAxes(skeleton, node);
    if (joint == nullptr)
    {
        axes = math::Store(math::SelectW(HalfAngleTangents(q), _mm_setzero_ps()));
        return;
    }
    const vec4 qa = math::normalise(math::QuatMul(math::QuatMul(math::QuatConj(math::Load(joint->m_PreQ)), q),
                                                  math::Load(joint->m_PostQ)));
    vec4 angles;
    if (joint->m_Type == 3)
        angles = EulerAngles(qa);
    else
    {
        const vec4 v = HalfAngleTangents(qa);
        const vec4 h = joint->m_Type == 1 || joint->m_Type == 2 ? SwingTwist(v, joint->m_Type) : v;
        const vec4 signedH = _mm_xor_ps(h, math::SignBits(math::Load(joint->m_Sgn)));
        alignas(16) float t[4];
        _mm_store_ps(t, signedH);
        angles = _mm_set_ps(0.0f, 2.0f * std::atan(t[2]), 2.0f * std::atan(t[1]), 2.0f * std::atan(t[0]));
    }
    axes = math::Store(math::SelectW(Project(angles, joint->m_Limit), _mm_setzero_ps()));
}

void FromAxes(const Skeleton& skeleton, SkeletonPose& local, const float4& axes, int32_t node)
{
    float4& rotation = local.m_X[node].q;
    const vec4 v = math::Load(axes);
    const Axes* joint = NodeAxes(skeleton, node);
    if (joint == nullptr)
    {
        rotation = math::Store(math::normalise(math::SelectW(v, math::Splat(1.0f))));
        return;
    }
    vec4 qa;
    if (joint->m_Type == 3)
    {
        qa = math::QuatMul(math::QuatMul(AxisQuat(2, axes.z), AxisQuat(1, axes.y)), AxisQuat(0, axes.x));
        qa = math::normalise(qa);
    }
    else
    {
        const vec4 half = _mm_mul_ps(Unproject(v, joint->m_Limit), math::Splat(0.5f));
        const vec4 h = _mm_min_ps(_mm_max_ps(half, math::Splat(kHalfAngleLow)), math::Splat(kHalfAngleHigh));
        const vec4 t = _mm_xor_ps(math::RationalTan(h), math::SignBits(math::Load(joint->m_Sgn)));
        const vec4 one = math::Splat(1.0f);
        const vec4 twist = math::normalise(_mm_set_ps(1.0f, 0.0f, 0.0f, Lane(t, 0)));
        const vec4 swing = math::normalise(_mm_set_ps(1.0f, Lane(t, 2), Lane(t, 1), 0.0f));
        if (joint->m_Type == 1)
            qa = math::QuatMul(swing, twist);
        else if (joint->m_Type == 2)
            qa = math::QuatMul(twist, swing);
        else
            qa = math::SelectW(t, one);
        qa = math::normalise(qa);
    }
    const vec4 q = math::QuatMul(math::QuatMul(math::Load(joint->m_PreQ), qa),
                                 math::QuatConj(math::Load(joint->m_PostQ)));
    rotation = math::Store(math::normalise(q));
}
