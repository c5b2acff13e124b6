/*
 * Limits a foot goal's movement against the foot remembered from the previous evaluation, then
 * raises the goal by the foot height. The speed allowed comes from how far the avatar moved and
 * turned between memory and workspace, plus the foot's own measured speed. The limited foot goes
 * back into memory before the lift, so the lift doesn't build up from frame to frame.
 */
#include "Runtime/Animation/kinetra/FootStabilization.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Animation/kinetra/HumanSetup.h"
#include "Runtime/Animation/kinetra/KinetraMath.h"

namespace
{
// Half-angle limits of a rebuilt rotation: just inside a quarter turn either way.
constexpr float kMinHalfAngle = -1.5707954f;
constexpr float kMaxHalfAngle = 1.5707973f;

// No slide under a slow reference, the reference itself up to `high`, twice it above.
float AllowedSpeed(float reference, float low, float high)
{
    // With limits 0.1 and 1, a reference of 0.05 gives 0, which holds the foot still, 0.5 gives
    // 0.5 and 1.5 gives 3.
    if (reference <= low)
        return 0.0f;
    return reference <= high ? reference : 2.0f * reference;
}

float Length3(const math::float4& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// The angle of the rotation from a to b, 0 to pi.
float AngleBetween(const math::float4& a, const math::float4& b)
{
    // The conjugate of a times b is the rotation between them. q and -q are the same rotation, so
    // the absolute w picks the shorter way.
    math::float4 d = math::QuatMul(math::float4{-a.x, -a.y, -a.z, a.w}, b);
    return 2.0f * std::atan2(Length3(d), std::fabs(d.w));
}

math::float4 LimitTranslation(const math::float4& from, const math::float4& to, float dt, float allowed)
{
    const math::float4 d{to.x - from.x, to.y - from.y, to.z - from.z, 0.0f};
    // dt must be above zero, which the caller ensures.
    const float speed = Length3(d) / dt;
    const float k = speed > allowed ? allowed / speed : 1.0f;
    return {from.x + d.x * k, from.y + d.y * k, from.z + d.z * k, 0.0f};
}

// from turned towards to, about the same axis, by at most allowed × dt.
math::float4 LimitRotation(const math::float4& from, const math::float4& to, float dt, float allowed)
{
    math::float4 d = math::QuatMul(math::float4{-from.x, -from.y, -from.z, from.w}, to);
    // Negating all four parts keeps the rotation but makes it turn the shorter way.
    if (d.w < 0.0f)
        d = {-d.x, -d.y, -d.z, -d.w};
    const float sine = Length3(d);
    const float angle = 2.0f * std::atan2(sine, d.w);
    const float speed = angle / dt;
    // Without the sine test, equal rotations would lead to a division by zero below.
    if (speed <= allowed || sine <= 0.0f)
        return to;
    // An angle of 0.4 in 0.1 s is speed 4; if 1 is allowed, the half angle is 0.05 and the turn
    // 0.1.
    const float half = std::clamp(0.5f * angle * (allowed / speed), kMinHalfAngle, kMaxHalfAngle);
    const float k = std::sin(half) / sine;
    const math::float4 limited{d.x * k, d.y * k, d.z * k, std::cos(half)};
    return math::normalise(math::QuatMul(from, limited));
}
} // namespace

void StabilizeFoot(bool isLeft, const AvatarConstant& avatar, const AvatarInput& input, AvatarMemory& memory,
                   const AvatarWorkspace& workspace, AvatarOutput& output)
{
    if (output.m_HumanPoseB == nullptr || avatar.m_Human.IsNull())
        return;
    HumanGoal& goal = output.m_HumanPoseB->m_GoalArray.data[isLeft ? 0 : 1];
    // Full weights are set even when stabilisation is off.
    goal.m_WeightT = goal.m_WeightR = 1.0f;
    if (input.m_StabilizeFeet && !memory.m_FirstEval)
    {
        math::xform& remembered = isLeft ? memory.m_LeftFootX : memory.m_RightFootX;
        const float dt = std::fabs(input.m_DeltaTime);
        if (dt > 0.0f)
        {
            const float footT = isLeft ? workspace.m_LeftFootSpeedT : workspace.m_RightFootSpeedT;
            const float footQ = isLeft ? workspace.m_LeftFootSpeedQ : workspace.m_RightFootSpeedQ;
            // Memory must still hold the avatar's earlier transform here; had it been overwritten
            // already, the avatar would seem not to have moved.
            const math::float4& a = memory.m_AvatarX.t;
            const math::float4& b = workspace.m_AvatarX.t;
            const float moved = Length3(math::float4{b.x - a.x, b.y - a.y, b.z - a.z, 0.0f});
            const float turned = AngleBetween(memory.m_AvatarX.q, workspace.m_AvatarX.q);
            const float allowedT = AllowedSpeed(moved / dt + footT, 0.1f, 1.0f);
            const float allowedQ = AllowedSpeed(turned / dt + footQ, 0.17453292f, 1.7453293f);
            remembered.t = LimitTranslation(remembered.t, goal.m_X.t, dt, allowedT);
            remembered.q = LimitRotation(remembered.q, goal.m_X.q, dt, allowedQ);
            remembered.s = goal.m_X.s;
        }
        // A zero step keeps the remembered foot.
        goal.m_X = remembered;
    }
    const float height = HumanFootHeight(*avatar.m_Human.Get(), isLeft);
    const math::float4 lift = math::QuatRotate(goal.m_X.q, math::float4{0.0f, height, 0.0f, 0.0f});
    goal.m_X.t = {goal.m_X.t.x + lift.x, goal.m_X.t.y + lift.y, goal.m_X.t.z + lift.z, 0.0f};
}
