/*
 * Picks a velocity near the desired one by scoring candidates against the circles and segments
 * added before. SampleVelocity prepares the terms shared by the candidates, lays a ring pattern
 * around a biased centre and moves to the best candidate, halving the pattern at each level. The
 * penalty of the best candidate so far is handed to SampleCost as a bound, which lets it give up
 * early on losers. Prepare has to run after the last circle or segment is added, since SampleCost
 * reads what it stored.
 */
#include "Runtime/NavMesh/Core/VelocitySampler.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Runtime/NavMesh/Core/Internal/NavMath.h"
#include "Runtime/NavMesh/Core/NavGeometry.h"

namespace
{
constexpr float kPi = 3.14159265358979323846f;
// Below this the member does not move at all.
constexpr float kMinSpeed = 1e-5f;
// A squared distance: a member closer than 0.01 to a segment touches it.
constexpr float kTouchingSqr = 1e-4f;
constexpr float kPruneMargin = 1e-4f;

float dot2D(const float* a, const float* b)
{
    return a[0] * b[0] + a[2] * b[2];
}

float distance2D(const float* a, const float* b)
{
    const float dx = a[0] - b[0], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dz * dz);
}

} // namespace

// Circles beyond the capacity are dropped silently, so the order of adding decides which ones
// count. The direction and side are not set until Prepare.
void VelocitySampler::AddCircle(const float* position, float radius, float weight, const float* velocity,
                                const float* desiredVelocity)
{
    if (m_circleCount >= kMaxCircles)
        return;
    Circle& c = m_circles[m_circleCount++];
    navmath::copy(c.position, position);
    navmath::copy(c.velocity, velocity);
    navmath::copy(c.desiredVelocity, desiredVelocity);
    c.radius = radius;
    c.weight = weight;
}

// The order of p and q matters: it decides which side of a touched segment counts as moving into
// it.
void VelocitySampler::AddSegment(const float* p, const float* q)
{
    if (m_segmentCount >= kMaxSegments)
        return;
    Segment& s = m_segments[m_segmentCount++];
    navmath::copy(s.p, p);
    navmath::copy(s.q, q);
    s.touching = 0;
}

// Both profile.horizonTime and maxSpeed are divisors here and must not be zero; SampleVelocity has
// already returned for speeds below kMinSpeed.
void VelocitySampler::Prepare(const float* position, const float* desiredVelocity, float maxSpeed,
                              const AvoidanceProfile& profile)
{
    for (int i = 0; i < m_circleCount; ++i)
    {
        Circle& c = m_circles[i];
        float* dir = c.direction;
        for (int a = 0; a < 3; ++a)
            dir[a] = c.position[a] - position[a];
        // A circle right on the member still needs a direction to be avoided by.
        if (dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2] < 1e-5f)
            dir[0] = 1.0f;
        const float length = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
        for (int a = 0; a < 3; ++a)
            dir[a] /= length;
        const float ex = c.desiredVelocity[0] - desiredVelocity[0];
        const float ez = c.desiredVelocity[2] - desiredVelocity[2];
        // Picks the perpendicular on which moving is penalised. For a circle along +x that wants
        // to go to +z relative to the member, side is +z, which favours passing behind it. In a
        // head-on tie both members take the left branch; their directions are opposite, so their
        // sides are too and they part.
        const bool left = ex * dir[2] - ez * dir[0] < 0.01f;
        c.side[0] = left ? -dir[2] : dir[2];
        c.side[1] = 0.0f;
        c.side[2] = left ? dir[0] : -dir[0];
    }
    for (int i = 0; i < m_segmentCount; ++i)
    {
        Segment& s = m_segments[i];
        float t = 0.0f;
        s.touching = pointSegmentDistSqr2D(position, s.p, s.q, &t) < kTouchingSqr ? 1 : 0;
    }
    m_profile = profile;
    m_inverseHorizon = 1.0f / profile.horizonTime;
    m_inverseMaxSpeed = 1.0f / maxSpeed;
}

// Adds up the deviation from the desired and current velocity, the mean side term and a penalty
// for the soonest impact. Needs Prepare to have run for the same surroundings.
float VelocitySampler::SampleCost(const float* v, const float* x, float radius, const float* velocity,
                                  const float* desiredVelocity, float bound) const
{
    const float base = m_profile.desiredVelocityWeight * distance2D(desiredVelocity, v) * m_inverseMaxSpeed +
                       m_profile.currentVelocityWeight * distance2D(velocity, v) * m_inverseMaxSpeed;
    // The side and impact terms only add to base, the impact term more the sooner the impact:
    // once tmin falls below this threshold the penalty reaches bound and the candidate cannot
    // be the strictly lowest any more. The margin keeps rounding from pruning a winner.
    if (base >= bound)
        return bound;
    // The impact penalty solved for time. With weight 1, horizon 2 and bound - base = 1 it gives
    // (1 - 0.1) * 2 = 1.8, less the margin; at 1.8 the penalty is 1 / (0.1 + 0.9) = 1.
    const float threshold =
        (m_profile.impactTimeWeight / (bound - base) - 0.1f) * m_profile.horizonTime - kPruneMargin;

    float tmin = m_profile.horizonTime;
    float side = 0.0f;
    for (int i = 0; i < m_circleCount; ++i)
    {
        const Circle& c = m_circles[i];
        // The velocity relative to the circle, scaled by the share of avoidance: weight 1 gives v
        // - c.velocity, weight 0.5 subtracts the mean of both current velocities.
        const float u[3] = {v[0] - (velocity[0] + c.weight * (c.velocity[0] - velocity[0])), 0.0f,
                            v[2] - (velocity[2] + c.weight * (c.velocity[2] - velocity[2]))};
        side +=
            std::clamp(std::min(0.5f + 0.5f * dot2D(c.direction, u), 2.0f * dot2D(c.side, u)), 0.0f, 1.0f);
        const float uu = dot2D(u, u);
        // At almost no relative speed there is no useful impact time, and uu is a divisor below.
        // The side term has already been added.
        if (uu < 1e-4f)
            continue;
        const float s[3] = {c.position[0] - x[0], 0.0f, c.position[2] - x[2]};
        const float r = c.radius + radius;
        const float b = dot2D(u, s);
        // The discriminant for the time at which the centres are r apart; negative means the paths
        // miss. For s = 10, r = 1 and u = 1 along x it is 100 - 99 = 1, so contact is at (10 - 1)
        // / 1 = 9.
        const float d = b * b - uu * (dot2D(s, s) - r * r);
        if (d < 0.0f)
            continue;
        const float root = std::sqrt(d);
        float t = (b - root) / uu;
        // Already overlapping: leaving soon is better than leaving late.
        if (t < 0.0f && (b + root) / uu > 0.0f)
            t = -t / 2.0f;
        if (t >= 0.0f && t < tmin)
        {
            tmin = t;
            if (tmin < threshold)
                return bound;
        }
    }
    // The mean keeps the side term between 0 and 1 however many circles there are.
    if (m_circleCount > 0)
        side /= static_cast<float>(m_circleCount);

    float tseg = m_profile.horizonTime;
    for (int i = 0; i < m_segmentCount; ++i)
    {
        const Segment& s = m_segments[i];
        const float dx = s.q[0] - s.p[0], dz = s.q[2] - s.p[2];
        if (s.touching != 0)
        {
            // For a wall from x = -5 to x = 5 the test becomes -10 * v[2] <= 0, so z >= 0 is
            // refused, sliding along the wall included. A crossing time would not do here: just
            // past the line it is negative and would be ignored.
            if (dz * v[0] - dx * v[2] <= 0.0f)
            {
                tseg = 0.0f;
                break;
            }
            continue;
        }
        // Solves x + t * v = p + u * (q - p). For a wall from (0, 0) to (10, 0), a member at (5,
        // -2) and v = (0, 1), k is 10, t is 20 / 10 = 2 and u is 5 / 10 = 0.5. A k near 0 means
        // parallel, with no crossing to divide out.
        const float k = v[2] * dx - v[0] * dz;
        if (std::fabs(k) < 1e-6f)
            continue;
        const float wx = x[0] - s.p[0], wz = x[2] - s.p[2];
        const float t = (dz * wx - dx * wz) / k;
        if (t < 0.0f || t >= tseg)
            continue;
        const float u = (wx * v[2] - wz * v[0]) / k;
        if (u >= 0.0f && u <= 1.0f)
        {
            tseg = t;
            if (2.0f * tseg < threshold)
                return bound;
        }
    }
    // Wall times count double, so a wall reached after 0.5 weighs like a circle reached after 1.
    tmin = std::min(tmin, 2.0f * tseg);
    return base + m_profile.sideWeight * side + m_profile.impactTimeWeight / (0.1f + tmin * m_inverseHorizon);
}

// The caller provides room for 2 * (1 + divisions * rings) floats, and both numbers must be at
// least 1. The centre comes first, then the rings from the outermost inwards: three rings have
// radii 1, 2/3 and 1/3.
int VelocitySampler::BuildPattern(int divisions, int rings, float startAngle, float* outPoints)
{
    outPoints[0] = outPoints[1] = 0.0f;
    int count = 1;
    const float step = 2.0f * kPi / static_cast<float>(divisions);
    for (int j = 0; j < rings; ++j)
    {
        const float r = static_cast<float>(rings - j) / static_cast<float>(rings);
        float a = startAngle + ((j & 1) != 0 ? step * 0.5f : 0.0f);
        for (int i = 0; i < divisions; ++i, a += step, ++count)
        {
            outPoints[count * 2] = std::cos(a) * r;
            outPoints[count * 2 + 1] = std::sin(a) * r;
        }
    }
    return count;
}

int VelocitySampler::SampleVelocity(const float* position, float radius, float maxSpeed,
                                    const float* velocity, const float* desiredVelocity, float* outPlanned,
                                    const AvoidanceProfile& profile)
{
    if (m_circleCount == 0 && m_segmentCount == 0)
    {
        navmath::copy(outPlanned, desiredVelocity);
        return 0;
    }
    // The result is cleared before desiredVelocity is read below, so outPlanned must not share
    // memory with the inputs.
    outPlanned[0] = outPlanned[1] = outPlanned[2] = 0.0f;
    if (maxSpeed < kMinSpeed)
        return 0;
    Prepare(position, desiredVelocity, maxSpeed, profile);

    const int divisions = std::clamp<int>(profile.divisions, 1, kMaxDivisions);
    const int rings = std::clamp<int>(profile.rings, 1, kMaxRings);
    float pattern[kMaxPatternPoints * 2];
    const int points =
        BuildPattern(divisions, rings, std::atan2(desiredVelocity[2], desiredVelocity[0]), pattern);

    // For a desired speed and maxSpeed of 2 and a bias of 0.7, the centre lies at 1.4 and the
    // spread is 0.6, so the outer ring just reaches full speed. The small excess in limit keeps
    // rounding from dropping that point.
    float centre[3] = {desiredVelocity[0] * profile.velocityBias, 0.0f,
                       desiredVelocity[2] * profile.velocityBias};
    float spread = maxSpeed * (1.0f - profile.velocityBias);
    const float limit = (maxSpeed + 0.001f) * (maxSpeed + 0.001f);
    int scored = 0;
    for (int level = 0; level < profile.depth; ++level)
    {
        float best[3] = {0.0f, 0.0f, 0.0f};
        // Starting over loses nothing: the first pattern point of the next level is the last
        // winner itself. If no candidate is within the limit, best stays zero.
        float bestPenalty = FLT_MAX;
        for (int i = 0; i < points; ++i)
        {
            const float v[3] = {centre[0] + spread * pattern[i * 2], 0.0f,
                                centre[2] + spread * pattern[i * 2 + 1]};
            if (v[0] * v[0] + v[2] * v[2] > limit)
                continue;
            const float penalty = SampleCost(v, position, radius, velocity, desiredVelocity, bestPenalty);
            // Counts candidates cut short by the bound as well.
            ++scored;
            if (penalty < bestPenalty)
            {
                bestPenalty = penalty;
                navmath::copy(best, v);
            }
        }
        navmath::copy(centre, best);
        spread *= 0.5f;
    }
    outPlanned[0] = centre[0];
    outPlanned[2] = centre[2];
    return scored;
}
