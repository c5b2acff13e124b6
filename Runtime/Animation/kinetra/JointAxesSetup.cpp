// The joint frame of a humanoid bone: its x axis is the twist axis (towards the reference
// node or along the description's fallback), its z axis the description's bone axis made
// perpendicular to x. Pre- and post-rotation carry that frame into the parent's and the
// node's own space, so that at the default pose the joint rotation is the inverse of the
// description's pre-rotation expressed in the frame.
//
// Descriptions reach this from the avatar builder's script input as well as from the
// tables, so the frame never turns into NaN: without a twist axis it is the identity, and
// a bone axis parallel to the twist axis gives way to the first of +z, +y, +x that is not.

#include <cmath>

#include "Runtime/Animation/kinetra/HumanTraits.h"
#include "Runtime/Animation/kinetra/JointAxes.h"
#include "Runtime/Animation/kinetra/Skeleton.h"

using math::float4;
using math::vec4;

namespace
{
// Squared lengths below this have no direction.
constexpr float kNoDirectionSq = 1e-12f;

vec4 TwistAxis(int32_t fallbackAxis, vec4 referenceDirection)
{
    switch (fallbackAxis)
    {
    case 0:
        return referenceDirection;
    case 1:
        return _mm_set_ps(0.0f, 0.0f, 0.0f, 1.0f);
    case -1:
        return _mm_set_ps(0.0f, 0.0f, 0.0f, -1.0f);
    case 2:
        return _mm_set_ps(0.0f, 0.0f, 1.0f, 0.0f);
    case -2:
        return _mm_set_ps(0.0f, 0.0f, -1.0f, 0.0f);
    case 3:
        return _mm_set_ps(0.0f, 1.0f, 0.0f, 0.0f);
    default:
        return _mm_set_ps(0.0f, -1.0f, 0.0f, 0.0f);
    }
}

vec4 XYZ(vec4 v)
{
    return math::SelectW(v, _mm_setzero_ps());
}

// a without its component along the unit vector x; zero when a is parallel to x.
vec4 Perpendicular(vec4 a, vec4 x)
{
    return _mm_sub_ps(a, _mm_mul_ps(math::Dot3(a, x), x));
}

vec4 JointFrame(vec4 twistAxis, vec4 boneAxis)
{
    const vec4 u = XYZ(twistAxis);
    const vec4 lengthSq = math::Dot3(u, u);
    if (!(_mm_cvtss_f32(lengthSq) >= kNoDirectionSq))
        return math::QuatIdentity();
    const vec4 x = _mm_mul_ps(u, math::rsqrt(lengthSq));
    const vec4 candidates[] = {XYZ(boneAxis), _mm_set_ps(0, 1, 0, 0), _mm_set_ps(0, 0, 1, 0),
                               _mm_set_ps(0, 0, 0, 1)};
    vec4 z = _mm_setzero_ps();
    for (vec4 candidate : candidates)
    {
        const vec4 perpendicular = Perpendicular(candidate, x);
        const vec4 perpendicularSq = math::Dot3(perpendicular, perpendicular);
        if (_mm_cvtss_f32(perpendicularSq) >= kNoDirectionSq)
        {
            z = _mm_mul_ps(perpendicular, math::rsqrt(perpendicularSq));
            break;
        }
    }
    const vec4 y = math::Cross(z, x);
    return math::FrameToQuat(math::Store(x), math::Store(y), math::Store(z));
}
} // namespace

vec4 math::FrameToQuat(const float4& x, const float4& y, const float4& z)
{
    const float trace = x.x + y.y + z.z;
    float4 q;
    if (trace > 0.0f)
    {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(y.z - z.y) / s, (z.x - x.z) / s, (x.y - y.x) / s, 0.25f * s};
    }
    else if (x.x > y.y && x.x > z.z)
    {
        const float s = std::sqrt(1.0f + x.x - y.y - z.z) * 2.0f;
        q = {0.25f * s, (y.x + x.y) / s, (z.x + x.z) / s, (y.z - z.y) / s};
    }
    else if (y.y > z.z)
    {
        const float s = std::sqrt(1.0f + y.y - x.x - z.z) * 2.0f;
        q = {(y.x + x.y) / s, 0.25f * s, (z.y + y.z) / s, (z.x - x.z) / s};
    }
    else
    {
        const float s = std::sqrt(1.0f + z.z - x.x - y.y) * 2.0f;
        q = {(z.x + x.z) / s, (z.y + y.z) / s, 0.25f * s, (x.y - y.x) / s};
    }
    return math::normalise(math::Load(q));
}

void SetupAxes(Skeleton& skeleton, const SkeletonPose& globalPose, const AxesDefault& description,
               int32_t node, int32_t reference, int32_t left, float lengthFactor)
{
    const int32_t axesId = skeleton.m_Node[node].m_AxesId;
    if (axesId < 0)
        return;
    Axes& axes = skeleton.m_AxesArray[axesId];
    const vec4 toRadians = math::Splat(math::kDegreesToRadians);
    axes.m_Limit.m_Min = math::Store(XYZ(_mm_mul_ps(math::Load(description.minimum), toRadians)));
    axes.m_Limit.m_Max = math::Store(XYZ(_mm_mul_ps(math::Load(description.maximum), toRadians)));
    const float4& sign = description.sign;
    axes.m_Sgn = left != 0 ? float4{sign.x, sign.y, sign.z, 1.0f} : float4{-sign.x, sign.y, -sign.z, -1.0f};
    axes.m_Type = description.type;

    const math::xform& self = globalPose.m_X[node];
    vec4 referenceDirection = _mm_setzero_ps();
    axes.m_Length = std::fabs(lengthFactor);
    if (reference >= 0)
    {
        const vec4 delta = _mm_sub_ps(math::Load(globalPose.m_X[reference].t), math::Load(self.t));
        const float distanceSq = _mm_cvtss_f32(math::Dot4(delta, delta));
        axes.m_Length = distanceSq == 0.0f ? 0.0f : std::fabs(lengthFactor) * std::sqrt(distanceSq);
        referenceDirection = _mm_mul_ps(math::Splat(lengthFactor), delta);
    }
    const bool noFrame = description.fallbackAxis == 0 && reference < 0;
    const vec4 frame = noFrame ? math::QuatIdentity()
                               : JointFrame(TwistAxis(description.fallbackAxis, referenceDirection),
                                            math::Load(description.boneAxis));

    vec4 pre = math::Load(description.preRotation);
    if (left == 0)
        pre = _mm_xor_ps(pre, math::SignMask(false, false, false, true));
    pre = math::normalise(pre);
    const int32_t parent = skeleton.m_Node[node].m_ParentId;
    const vec4 parentQ = parent >= 0 ? math::Load(globalPose.m_X[parent].q) : math::QuatIdentity();
    axes.m_PreQ =
        math::Store(math::normalise(math::QuatMul(math::QuatMul(math::QuatConj(parentQ), pre), frame)));
    axes.m_PostQ = math::Store(math::normalise(math::QuatMul(math::QuatConj(math::Load(self.q)), frame)));
}
