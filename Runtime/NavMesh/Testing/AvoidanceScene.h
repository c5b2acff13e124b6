#pragma once

#include <cmath>

// The neighbourhood the velocity-sampling benchmarks give a member at the origin, the same in
// every program: eight moving circles around it and a box of eight wall segments beyond them.
struct AvoidanceScene
{
    static constexpr int kCircles = 8;
    static constexpr int kSegments = 8;
    static constexpr float kRadius = 0.5f;
    static constexpr float kMaxSpeed = 3.5f;

    float position[3] = {0, 0, 0};
    float velocity[3] = {1.0f, 0, 1.5f};
    float desiredVelocity[3] = {2.0f, 0, 2.8f};
    float circlePositions[kCircles][3];
    float circleVelocities[kCircles][3];
    float circleRadius = 0.5f;
    float segments[kSegments][6];

    AvoidanceScene()
    {
        for (int i = 0; i < kCircles; ++i)
        {
            const float a = static_cast<float>(i) * 0.785398f + 0.2f;
            const float d = 1.8f + 0.3f * static_cast<float>(i % 3);
            circlePositions[i][0] = std::cos(a) * d;
            circlePositions[i][1] = 0.0f;
            circlePositions[i][2] = std::sin(a) * d;
            circleVelocities[i][0] = -std::cos(a) * (0.5f + 0.2f * static_cast<float>(i));
            circleVelocities[i][1] = 0.0f;
            circleVelocities[i][2] = std::sin(a) * 0.8f;
        }
        // A box of side 8 around the member, each side in two halves.
        const float corners[4][2] = {{-4, -4}, {4, -4}, {4, 4}, {-4, 4}};
        for (int s = 0; s < 4; ++s)
        {
            const float* p = corners[s];
            const float* q = corners[(s + 1) % 4];
            const float m[2] = {(p[0] + q[0]) * 0.5f, (p[1] + q[1]) * 0.5f};
            const float halves[2][4] = {{p[0], p[1], m[0], m[1]}, {m[0], m[1], q[0], q[1]}};
            for (int h = 0; h < 2; ++h)
            {
                float* seg = segments[s * 2 + h];
                seg[0] = halves[h][0];
                seg[1] = 0.0f;
                seg[2] = halves[h][1];
                seg[3] = halves[h][2];
                seg[4] = 0.0f;
                seg[5] = halves[h][3];
            }
        }
    }
};
