/*
 * Adjusts a three-joint limb toward a goal: one solver bends the middle joint and swings the top
 * one, one lengthens the segments near full reach, and one turns a joint's axis onto that of a
 * reference rotation. The solvers do not call each other, but they share the quaternion helpers
 * here. The two limb solvers read joint positions from the global pose and leave their result in
 * the local pose, so the global pose has to be current on entry and rebuilt from the local one
 * afterwards.
 */
#include "Runtime/Animation/kinetra/LimbSolvers.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Animation/kinetra/JointAxes.h"

using math::float4;
using math::vec4;

namespace
{
// Segments whose cross product is below this share of their lengths' product are parallel.
constexpr float kStraightLimb = 1e-12f;

// The dot takes all four lanes, so the vectors subtracted to get v need equal w; a difference
// there would count as length.
float Length(vec4 v)
{
    return _mm_cvtss_f32(math::Sqrt0(math::Dot4(v, v)));
}

// normalise(q0 + t (σ q1 - q0)), σ the sign of the four-lane dot (a dot of -0 negative).
vec4 Nlerp(vec4 q0, vec4 q1, float t)
{
    // A quaternion and its negative are the same rotation; flipping q1 makes the blend take the
    // shorter way round.
    const vec4 signedQ1 = _mm_xor_ps(q1, math::SignBits(math::Dot4(q0, q1)));
    return math::normalise(_mm_add_ps(q0, _mm_mul_ps(math::Splat(t), _mm_sub_ps(signedQ1, q0))));
}

float Clamp(float x, float lo, float hi)
{
    return std::min(std::max(x, lo), hi);
}

vec4 XAxis()
{
    return _mm_set_ps(0.0f, 0.0f, 0.0f, 1.0f);
}

// A unit vector perpendicular to u: u crossed with the basis vector u leans on least.
vec4 AnyPerpendicular(vec4 u)
{
    const float4 v = math::Store(u);
    const float ax = std::fabs(v.x), ay = std::fabs(v.y), az = std::fabs(v.z);
    const vec4 basis = ax <= ay && ax <= az ? _mm_set_ps(0.0f, 0.0f, 0.0f, 1.0f)
                       : ay <= az           ? _mm_set_ps(0.0f, 0.0f, 1.0f, 0.0f)
                                            : _mm_set_ps(0.0f, 1.0f, 0.0f, 0.0f);
    // For u = (0, 0, 2) the x axis is chosen, and the cross product (0, 2, 0) scales to (0, 1, 0).
    // The least aligned basis vector keeps the product well away from zero length.
    const vec4 axis = math::Cross(u, basis);
    return _mm_mul_ps(axis, math::rsqrt(math::Dot3(axis, axis)));
}

// Multiplying on the left turns the joint about axes of global space. The normalise also lets
// callers pass a quaternion that is not of unit length.
void GlobalRotate(float4& q, vec4 by)
{
    q = math::Store(math::normalise(math::QuatMul(by, math::Load(q))));
}
} // namespace

vec4 math::Sqrt0(vec4 x)
{
    const vec4 root = _mm_mul_ps(x, rsqrt(x));
    // The reciprocal root has no finite value at 0, so those lanes are masked to 0.
    return _mm_andnot_ps(_mm_cmpeq_ps(x, _mm_setzero_ps()), root);
}

// Builds (u x v, u.v + |u||v|), which points along the half-angle quaternion without trigonometry.
// For u = (1, 0, 0) and v = (0, 2, 0) it is (0, 0, 2, 2), a quarter turn about z once normalised.
// The result is not of unit length, so callers normalise.
vec4 math::ShortestArc(vec4 u, vec4 v)
{
    const vec4 uu = Dot3(u, u);
    const vec4 vv = Dot3(v, v);
    const vec4 product = _mm_mul_ps(uu, vv);
    const vec4 arc = SelectW(Cross(u, v), _mm_add_ps(Dot3(u, v), Sqrt0(product)));
    const float lengthSq = _mm_cvtss_f32(Dot4(arc, arc));
    const float productSq = _mm_cvtss_f32(product);
    // Opposite vectors cancel all four lanes, so a half turn about some perpendicular is returned.
    // The limit scales with the lengths, so short and long vectors are judged alike; a zero vector
    // skips this and yields a zero quaternion.
    if (productSq > 0.0f && lengthSq <= kQuatZeroLengthSq * productSq)
        return SelectW(AnyPerpendicular(u), _mm_setzero_ps());
    return arc;
}

// Solves the middle joint first, which sets the distance from top to end, then swings the top
// joint to aim the end at the goal. The original local rotations are read up front because both
// joints are blended from them at the end: weight 0 gives them back, whatever the steps between
// did.
void TwoBoneIK(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, const float4& goal,
               float weight, SkeletonPose& localPose, SkeletonPose& globalPose)
{
    math::xform* local = localPose.m_X.Get();
    math::xform* global = globalPose.m_X.Get();
    const vec4 qTop = math::Load(local[top].q);
    const vec4 qMid = math::Load(local[middle].q);

    float4 values;
    ToAxes(values, skeleton, localPose, middle);
    // The solve starts from an adjusted middle joint: y is dropped and z drawn toward 0, 0.5
    // becoming 0.45. The chain is then rebuilt so that the positions read below match.
    values = {values.x, 0.0f, values.z * 0.9f, 0.0f};
    FromAxes(skeleton, localPose, values, middle);
    SkeletonPose::ChainLocalToGlobal(skeleton, localPose, globalPose, end, middle);

    const vec4 a0 = math::Load(global[top].t);
    const vec4 b0 = math::Load(global[middle].t);
    const vec4 c0 = math::Load(global[end].t);
    const vec4 target = math::Load(goal);
    const vec4 upper = _mm_sub_ps(b0, a0);
    const vec4 lower = _mm_sub_ps(c0, b0);
    const float a = Length(upper), b = Length(lower);
    const float c = Length(_mm_sub_ps(c0, a0)), d = Length(_mm_sub_ps(target, a0));
    const float inverseAB = _mm_cvtss_f32(math::rcp(math::Splat(a * b)));
    // The law of cosines gives the inner angle at the middle joint, now and for the goal distance.
    // With a = b = 1, c squared = 2 and d = 1 these are 90 and 60 degrees, so delta folds the limb
    // by 30 more. A goal out of reach, say d = 3, gives -3.5, which the clamp turns into a
    // straight limb.
    const float cosCurrent = Clamp(0.5f * (a * a + b * b - c * c) * inverseAB, -1.0f, 1.0f);
    const float cosGoal = Clamp(0.5f * (a * a + b * b - d * d) * inverseAB, -1.0f, 1.0f);
    const float delta = std::acos(cosCurrent) - std::acos(cosGoal);

    const vec4 bend = math::Cross(upper, lower);
    const float bendSq = _mm_cvtss_f32(math::Dot3(bend, bend));
    bool canBend = true;
    vec4 axis;
    // The squared cross product is (a b sine) squared, so this asks for a sine of at least 1e-6. A
    // straighter limb has no bend plane of its own and borrows the joint's z axis; without axes
    // the middle joint is not turned and just the top one aims.
    if (bendSq >= kStraightLimb * a * a * b * b && bendSq > 0.0f)
        axis = _mm_mul_ps(bend, math::rsqrt(math::Dot3(bend, bend)));
    else if (const Axes* axes = NodeAxes(skeleton, middle))
        axis = math::QuatRotate(math::QuatMul(math::Load(global[middle].q), math::Load(axes->m_PostQ)),
                                _mm_set_ps(0.0f, 1.0f, 0.0f, 0.0f));
    else
        canBend = false;
    if (canBend)
    {
        const vec4 turn = math::SelectW(_mm_mul_ps(axis, math::Splat(std::sin(0.5f * delta))),
                                        math::Splat(std::cos(0.5f * delta)));
        GlobalRotate(global[middle].q, turn);
    }
    SkeletonPose::ChainGlobalToLocal(skeleton, globalPose, localPose, middle, middle);
    // Blended before the top joint is solved, so the swing below aims the end where the partly
    // bent limb really puts it.
    local[middle].q = math::Store(Nlerp(qMid, math::Load(local[middle].q), weight));
    SkeletonPose::ChainLocalToGlobal(skeleton, localPose, globalPose, end, middle);

    const vec4 reached = math::Load(global[end].t);
    GlobalRotate(global[top].q, math::ShortestArc(_mm_sub_ps(reached, a0), _mm_sub_ps(target, a0)));
    SkeletonPose::ChainGlobalToLocal(skeleton, globalPose, localPose, top, top);
    const float rest = 1.0f - weight;
    // The top joint follows faster than the middle one: at weight 0.5 it is already at 1 - 0.0625
    // = 0.9375 of its swing. Both reach the full solution at 1.
    local[top].q = math::Store(Nlerp(qTop, math::Load(local[top].q), 1.0f - std::pow(rest, 4.0f)));
}

void SoftStretch(const Skeleton&, int32_t top, int32_t middle, int32_t end, const float4& target,
                 const float4& k, SkeletonPose& localPose, SkeletonPose& globalPose)
{
    const math::xform* global = globalPose.m_X.Get();
    const vec4 topT = math::Load(global[top].t);
    const float upper = Length(_mm_sub_ps(math::Load(global[middle].t), topT));
    const float lower = Length(_mm_sub_ps(math::Load(global[end].t), math::Load(global[middle].t)));
    const float distance = Length(_mm_sub_ps(math::Load(target), topT));
    const float ratio = distance * _mm_cvtss_f32(math::rcp(math::Splat(upper + lower)));
    const float allowance = k.x;
    // Written as a negated comparison so that a ratio that is not a number also leaves the limb
    // alone.
    if (!(ratio > 1.0f - allowance))
        return;
    // The ramp runs from 1 - k.x to 1 + k.x of the limb's length. With k.x = 0.1, a ratio of 1
    // gives f = 0.5 and a scale of 1.025; at 1.1 the scale is 1.1, just enough to reach, and it
    // grows no further.
    const float f = Clamp(
        (ratio - (1.0f - allowance)) * _mm_cvtss_f32(math::rcp(math::Splat(2.0f * allowance))), 0.0f, 1.0f);
    const vec4 scale = math::Splat(1.0f + allowance * f * f);
    math::xform* local = localPose.m_X.Get();
    local[middle].t = math::Store(_mm_mul_ps(math::Load(local[middle].t), scale));
    local[end].t = math::Store(_mm_mul_ps(math::Load(local[end].t), scale));
}

// Turns rotation by the smallest arc that brings the joint's x axis, taken through its post
// rotation, onto where reference would put it. A turn of the reference about that axis itself has
// no effect. A node without axes is left unchanged.
void AlignTwistAxis(const Skeleton& skeleton, const float4& reference, float4& rotation, int32_t node)
{
    const Axes* axes = NodeAxes(skeleton, node);
    if (axes == nullptr)
        return;
    const vec4 post = math::normalise(math::Load(axes->m_PostQ));
    const vec4 q = math::normalise(math::Load(rotation));
    const vec4 u = math::normalise(math::Load(reference));
    const vec4 a = math::QuatRotate(post, XAxis());
    const vec4 d = math::QuatRotate(math::QuatMul(u, post), XAxis());
    // The wanted direction is brought into the frame of q, because the arc is multiplied on the
    // right: q times arc takes a to b and then to d.
    const vec4 b = math::QuatRotate(math::QuatConj(q), d);
    rotation = math::Store(math::normalise(math::QuatMul(q, math::ShortestArc(a, b))));
}
