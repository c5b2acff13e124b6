/*
 * Checks the velocity sampler from the outside in: the counts and velocities that SampleVelocity
 * answers, then the pattern and the cost of single candidates against values worked out by hand.
 * The cost tests call Prepare before SampleCost, since the cost reads the directions, touching
 * flags and profile stored there. The last test scores the whole pattern without a bound and
 * expects the same winner as the pruned search.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "Runtime/NavMesh/Core/VelocitySampler.h"
#include "Runtime/NavMesh/Testing/AvoidanceScene.h"

namespace
{
constexpr float kOrigin[3] = {0, 0, 0};
constexpr float kZero[3] = {0, 0, 0};

struct SampleCase
{
    const char* name;
    int divisions, rings, depth;
    int scored;
};

TEST(AvoidanceProfile, Defaults)
{
    const AvoidanceProfile p;
    EXPECT_EQ(p.velocityBias, 0.7f);
    EXPECT_EQ(p.desiredVelocityWeight, 0.2f);
    EXPECT_EQ(p.currentVelocityWeight, 0.1f);
    EXPECT_EQ(p.sideWeight, 0.8f);
    EXPECT_EQ(p.impactTimeWeight, 1.0f);
    EXPECT_EQ(p.horizonTime, 2.0f);
    EXPECT_EQ(p.divisions, 7);
    EXPECT_EQ(p.rings, 3);
    EXPECT_EQ(p.depth, 3);
}

// The early return copies the vector whole, before speed and profile are looked at, so even y =
// 0.25 comes back unchanged.
TEST(VelocitySampler, WithoutNeighboursTheDesiredVelocityStays)
{
    VelocitySampler sampler;
    const float desired[3] = {1.5f, 0.25f, -2.0f};
    float planned[3];
    EXPECT_EQ(sampler.SampleVelocity(kOrigin, 0.5f, 3.0f, kZero, desired, planned, AvoidanceProfile{}), 0);
    EXPECT_EQ(planned[0], desired[0]);
    EXPECT_EQ(planned[1], desired[1]);
    EXPECT_EQ(planned[2], desired[2]);
}

TEST(VelocitySampler, CandidatesScored)
{
    // The distant circle is there to get past the early return for an empty sampler.
    const float far[3] = {100, 0, 0};
    const float desired[3] = {0, 0, 2};
    // Each count is 1 + divisions * rings after clamping, as 1 + 32 * 3 = 97. No candidate is lost
    // to the speed limit: the centre is at 0.7 * 2 = 1.4 and the outer ring reaches 0.6 further,
    // to just the maximum speed of 2.
    const SampleCase cases[] = {
        {"divisions 0 as 1", 0, 3, 1, 1 + 3}, {"divisions 40 as 32", 40, 3, 1, 1 + 32 * 3},
        {"rings 0 as 1", 7, 0, 1, 1 + 7},     {"rings 9 as 4", 7, 9, 1, 1 + 4 * 7},
        {"pattern (7, 3, 1)", 7, 3, 1, 22},
    };
    for (const SampleCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        VelocitySampler sampler;
        sampler.AddCircle(far, 0.5f, 1.0f, kZero, kZero);
        AvoidanceProfile profile;
        profile.divisions = static_cast<uint8_t>(c.divisions);
        profile.rings = static_cast<uint8_t>(c.rings);
        profile.depth = static_cast<uint8_t>(c.depth);
        float planned[3];
        EXPECT_EQ(sampler.SampleVelocity(kOrigin, 0.5f, 2.0f, kZero, desired, planned, profile), c.scored);
    }
    VelocitySampler sampler;
    sampler.AddCircle(far, 0.5f, 1.0f, kZero, kZero);
    float planned[3];
    const int scored =
        sampler.SampleVelocity(kOrigin, 0.5f, 2.0f, kZero, desired, planned, AvoidanceProfile{});
    // The default depth of 3 gives at most 3 * 22 = 66 scores. The first level scores all 22;
    // later ones may drop points over the speed limit, but score at least their centre, which is
    // the winner of the level before.
    EXPECT_GT(scored, 22);
    EXPECT_LE(scored, 66);
}

TEST(VelocitySampler, SlowOrShallowSampling)
{
    const float circle[3] = {3, 0, 3};
    const float desired[3] = {1, 0.5f, 2};
    VelocitySampler sampler;
    sampler.AddCircle(circle, 0.5f, 1.0f, kZero, kZero);
    // Filled with 9 so that the zeros below must have been written by the call.
    float planned[3] = {9, 9, 9};
    EXPECT_EQ(sampler.SampleVelocity(kOrigin, 0.5f, 9e-6f, kZero, desired, planned, AvoidanceProfile{}), 0);
    EXPECT_EQ(planned[0], 0.0f);
    EXPECT_EQ(planned[1], 0.0f);
    EXPECT_EQ(planned[2], 0.0f);

    AvoidanceProfile flat;
    // With no level to run, the answer is the biased centre itself: 0.7 * (1, 2) = (0.7, 1.4),
    // with y cleared although the desired y is 0.5.
    flat.depth = 0;
    EXPECT_EQ(sampler.SampleVelocity(kOrigin, 0.5f, 3.0f, kZero, desired, planned, flat), 0);
    EXPECT_FLOAT_EQ(planned[0], 0.7f);
    EXPECT_EQ(planned[1], 0.0f);
    EXPECT_FLOAT_EQ(planned[2], 1.4f);
}

TEST(VelocitySampler, PatternPoints)
{
    float points[VelocitySampler::kMaxPatternPoints * 2];
    const float a0 = 0.3f;
    ASSERT_EQ(VelocitySampler::BuildPattern(7, 3, a0, points), 22);
    EXPECT_EQ(points[0], 0.0f);
    EXPECT_EQ(points[1], 0.0f);
    const double pi = 3.14159265358979323846;
    for (int ring = 0; ring < 3; ++ring)
        for (int k = 0; k < 7; ++k)
        {
            const double radius = (3.0 - ring) / 3.0;
            // Odd rings are turned by half a step, pi / 7 for seven divisions, so their points lie
            // between those of the rings next to them. The tolerance leaves room for the angle
            // being summed up in floats.
            const double a = a0 + k * 2.0 * pi / 7.0 + (ring % 2 == 1 ? pi / 7.0 : 0.0);
            const float* p = &points[(1 + ring * 7 + k) * 2];
            EXPECT_NEAR(p[0], std::cos(a) * radius, 1e-5);
            EXPECT_NEAR(p[1], std::sin(a) * radius, 1e-5);
        }
}

// Only the named weight counts.
AvoidanceProfile OnlyWeight(float AvoidanceProfile::*weight, float value, float horizon)
{
    AvoidanceProfile p;
    p.desiredVelocityWeight = p.currentVelocityWeight = p.sideWeight = p.impactTimeWeight = 0.0f;
    p.*weight = value;
    p.horizonTime = horizon;
    return p;
}

TEST(VelocitySampler, SampleCost)
{
    // The horizon of 20 must exceed the expected impact times, since the cost caps them there; the
    // default of 2 would hide both 9 and 4.5.
    const AvoidanceProfile impact = OnlyWeight(&AvoidanceProfile::impactTimeWeight, 1.0f, 20.0f);
    const float velocity[3] = {1, 0, 0};
    const float candidate[3] = {1, 0, 0};
    {
        SCOPED_TRACE("head-on, each takes half of the avoidance");
        const float other[3] = {10, 0, 0}, otherVelocity[3] = {-1, 0, 0};
        // The gap to contact is 10 - 1 = 9. With weight 0.5 the relative speed is 1 - (1 + 0.5 *
        // -2) = 1, so contact comes after 9; with weight 1 it is 2 and contact comes after 4.5.
        for (const auto& [weight, tmin] : {std::pair{0.5f, 9.0f}, std::pair{1.0f, 4.5f}})
        {
            VelocitySampler sampler;
            sampler.AddCircle(other, 0.5f, weight, otherVelocity, otherVelocity);
            sampler.Prepare(kOrigin, velocity, 1.0f, impact);
            EXPECT_NEAR(sampler.SampleCost(candidate, kOrigin, 0.5f, velocity, velocity),
                        1.0f / (0.1f + tmin / 20.0f), 1e-4f);
        }
    }
    {
        SCOPED_TRACE("already overlapping");
        // The radii sum to 1 and the centres are 0.5 apart, so at speed 1 the entry time is -0.5
        // and the exit time 1.5. The cost uses half the entry time made positive, 0.25.
        const float other[3] = {0.5f, 0, 0};
        VelocitySampler sampler;
        sampler.AddCircle(other, 0.5f, 1.0f, kZero, kZero);
        sampler.Prepare(kOrigin, velocity, 1.0f, impact);
        EXPECT_NEAR(sampler.SampleCost(candidate, kOrigin, 0.5f, kZero, velocity),
                    1.0f / (0.1f + 0.25f / 20.0f), 1e-4f);
    }
    {
        SCOPED_TRACE("a circle on the member looks along +x");
        VelocitySampler sampler;
        sampler.AddCircle(kOrigin, 0.5f, 1.0f, kZero, kZero);
        sampler.Prepare(kOrigin, kZero, 1.0f, OnlyWeight(&AvoidanceProfile::sideWeight, 1.0f, 2.0f));
        // Along the direction the term is 0.5 + 0.5 * 0.6 = 0.8, along the side 2 * 0.8 = 1.6; the
        // smaller one counts.
        const float slanted[3] = {0.6f, 0, 0.8f};
        EXPECT_NEAR(sampler.SampleCost(slanted, kOrigin, 0.5f, kZero, kZero), 0.8f, 1e-5f);
    }
}

TEST(VelocitySampler, ATouchedWallIsNeverEntered)
{
    // The wall along x at z = 0; the member just on its -z side.
    const float p[3] = {-5, 0, 0}, q[3] = {5, 0, 0};
    // At 0.005 from the wall the squared distance is 2.5e-5, below the touching threshold of 1e-4.
    const float position[3] = {0, 0, -0.005f};
    const float desired[3] = {0, 0, 1};
    VelocitySampler sampler;
    sampler.AddSegment(p, q);
    sampler.Prepare(position, desired, 1.0f, OnlyWeight(&AvoidanceProfile::impactTimeWeight, 2.0f, 2.0f));
    EXPECT_TRUE(sampler.SegmentTouches(0));
    const float into[3] = {0.3f, 0, 0.5f}, away[3] = {0, 0, -1};
    // Moving into a touched wall counts as impact time 0, so the cost is 2 / 0.1 = 20. Moving away
    // leaves the time at the horizon, which gives 2 / (0.1 + 1).
    EXPECT_NEAR(sampler.SampleCost(into, position, 0.5f, kZero, desired), 20.0f, 1e-4f);
    EXPECT_NEAR(sampler.SampleCost(away, position, 0.5f, kZero, desired), 2.0f / 1.1f, 1e-4f);

    // A centre near 0, so that the pattern reaches behind the member.
    AvoidanceProfile wide;
    // The centre is at z = 0.2 and the spread is 0.8, so candidates reach z = -0.6. With the
    // default bias they would end at 0.7 - 0.3 = 0.4, all of them into the wall.
    wide.velocityBias = 0.2f;
    float planned[3];
    EXPECT_GT(sampler.SampleVelocity(position, 0.5f, 1.0f, kZero, desired, planned, wide), 0);
    EXPECT_LT(planned[2], 0.0f);
}

// Candidates that cannot win are cut short; the winner must be the one a full scoring picks.
TEST(VelocitySampler, PruningKeepsTheBestCandidate)
{
    const AvoidanceScene scene;
    VelocitySampler sampler;
    for (int i = 0; i < AvoidanceScene::kCircles; ++i)
        sampler.AddCircle(scene.circlePositions[i], scene.circleRadius, 0.5f, scene.circleVelocities[i],
                          scene.circleVelocities[i]);
    for (int i = 0; i < AvoidanceScene::kSegments; ++i)
        sampler.AddSegment(scene.segments[i], scene.segments[i] + 3);
    AvoidanceProfile profile;
    // One level only, so that a single pass over the pattern below can reproduce the search.
    profile.depth = 1;
    float planned[3];
    ASSERT_EQ(sampler.SampleVelocity(scene.position, AvoidanceScene::kRadius, AvoidanceScene::kMaxSpeed,
                                     scene.velocity, scene.desiredVelocity, planned, profile),
              22);

    // No Prepare is needed here: SampleVelocity has left the sampler prepared for this scene. The
    // speed limit needs no check either, as the 22 scores above show that no point was dropped.
    float pattern[VelocitySampler::kMaxPatternPoints * 2];
    const int n = VelocitySampler::BuildPattern(
        7, 3, std::atan2(scene.desiredVelocity[2], scene.desiredVelocity[0]), pattern);
    const float spread = AvoidanceScene::kMaxSpeed * 0.3f;
    float best = FLT_MAX, bestV[3] = {};
    for (int i = 0; i < n; ++i)
    {
        const float v[3] = {scene.desiredVelocity[0] * 0.7f + spread * pattern[i * 2], 0,
                            scene.desiredVelocity[2] * 0.7f + spread * pattern[i * 2 + 1]};
        const float cost = sampler.SampleCost(v, scene.position, AvoidanceScene::kRadius, scene.velocity,
                                              scene.desiredVelocity);
        // Strictly less, as in the sampler, so that the first of equal candidates wins in both and
        // the results can be compared exactly.
        if (cost < best)
        {
            best = cost;
            bestV[0] = v[0];
            bestV[2] = v[2];
        }
    }
    EXPECT_EQ(planned[0], bestV[0]);
    EXPECT_EQ(planned[2], bestV[2]);
}

} // namespace
