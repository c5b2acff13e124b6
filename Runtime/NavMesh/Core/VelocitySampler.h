#pragma once

#include <cfloat>
#include <cstdint>

// How densely the velocity sampler searches, chosen per member by its avoidance type.
struct AvoidanceProfile
{
    float velocityBias = 0.7f;
    float desiredVelocityWeight = 0.2f;
    float currentVelocityWeight = 0.1f;
    float sideWeight = 0.8f;
    float impactTimeWeight = 1.0f;
    float horizonTime = 2.0f;
    uint8_t divisions = 7;
    uint8_t rings = 3;
    uint8_t depth = 3;
};

// Turns a member's desired velocity into one that avoids the circles (neighbours and
// obstacles) and wall segments around it: candidates on a ring pattern around a biased
// centre are scored, and the pattern is refined around the best one depth times. A stack
// object of the job that runs a batch, cleared for each member; it never allocates. Vector
// arithmetic is on x and z; y of every result is 0.
class VelocitySampler
{
public:
    static constexpr int kMaxCircles = 8;
    static constexpr int kMaxSegments = 8;
    static constexpr int kMaxDivisions = 32;
    static constexpr int kMaxRings = 4;
    static constexpr int kMaxPatternPoints = 1 + kMaxDivisions * kMaxRings;

    void Clear() { m_circleCount = m_segmentCount = 0; }
    // weight: the share of the avoidance this member takes on (0.5, 1 or 0).
    void AddCircle(const float* position, float radius, float weight, const float* velocity,
                   const float* desiredVelocity);
    void AddSegment(const float* p, const float* q);

    // Answers the number of candidates scored.
    int SampleVelocity(const float* position, float radius, float maxSpeed, const float* velocity,
                       const float* desiredVelocity, float* outPlannedVelocity,
                       const AvoidanceProfile& profile);

    // The steps of SampleVelocity, public for their tests: the per-circle and per-segment terms
    // that do not depend on the candidate, and the penalty of one candidate; a candidate whose
    // penalty cannot fall below bound answers bound.
    void Prepare(const float* position, const float* desiredVelocity, float maxSpeed,
                 const AvoidanceProfile& profile);
    float SampleCost(const float* candidate, const float* position, float radius, const float* velocity,
                     const float* desiredVelocity, float bound = FLT_MAX) const;

    // The pattern (x, z pairs) for divisions and rings already clamped; answers its point count.
    static int BuildPattern(int divisions, int rings, float startAngle, float* outPoints);

    int CircleCount() const { return m_circleCount; }
    int SegmentCount() const { return m_segmentCount; }
    bool SegmentTouches(int i) const { return m_segments[i].touching != 0; }

private:
    struct Circle
    {
        float position[3];
        float velocity[3];
        float radius;
        float weight;
        float desiredVelocity[3];
        float direction[3];
        float side[3];
    };
    struct Segment
    {
        float p[3];
        float q[3];
        uint8_t touching;
    };

    AvoidanceProfile m_profile;
    float m_inverseHorizon = 0.0f;
    float m_inverseMaxSpeed = 0.0f;
    Circle m_circles[kMaxCircles];
    Segment m_segments[kMaxSegments];
    int32_t m_circleCount = 0;
    int32_t m_segmentCount = 0;
};
