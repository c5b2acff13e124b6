/*
 * Runs two copies of one crowd scene side by side, one on a scheduler without workers and one with
 * seven, and requires bit-for-bit equal positions and velocities after each frame. Both copies
 * draw their places and targets from the same seeds, so the scheduler is the one input that
 * differs. The batch counts are asserted too, because the comparison would prove little if the
 * second crowd had also run as a single batch.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/NavMesh/Core/Tests/CrowdTestSupport.h"

namespace
{
constexpr int kAgents = 200;
constexpr int kObstacles = 12;
constexpr int kFrames = 300;
constexpr float kExtent = 40.0f;

// One scene: agents and moving obstacles at the same random places, new random targets
// every 60 frames.
struct Scene
{
    explicit Scene(JobScheduler* scheduler) : c(GridSet(4, 8, true), scheduler)
    {
        const auto starts = RandomGridPoints(kAgents, kExtent, 11);
        for (int i = 0; i < kAgents; ++i)
        {
            MemberParameters parameters = AgentParameters();
            // Priorities cycle through 40 to 59 and avoidance types through 0 to 4, so the
            // compared crowd is not uniform.
            parameters.priority = 40 + i % 20;
            parameters.avoidanceType = static_cast<uint8_t>(i % 5);
            parameters.updateFlags = parameters.avoidanceType == 0 ? 6 : 7;
            members.push_back(c.Add(starts[i][0], starts[i][2], parameters));
        }
        const auto places = RandomGridPoints(kObstacles, kExtent, 12);
        for (int j = 0; j < kObstacles; ++j)
        {
            int idx = -1;
            c.crowd.AddObstacle(&idx);
            // The x speed cycles through -0.5, 0 and 0.5 with j.
            const float velocity[3] = {0.5f * static_cast<float>(j % 3) - 0.5f, 0.0f, 0.3f};
            c.crowd.SetObstaclePosition(idx, places[j].data());
            c.crowd.SetObstacleVelocity(idx, velocity);
            c.crowd.SetObstacleShape(idx, 0.6f, 2.0f);
        }
    }
    // Both scenes need the same seed in the same frame. A negative member index is skipped without
    // shifting the targets of the others.
    void Retarget(uint32_t seed)
    {
        const auto targets = RandomGridPoints(kAgents, kExtent, seed);
        for (int i = 0; i < kAgents; ++i)
            if (members[i] >= 0)
                c.Request(members[i], targets[i][0], targets[i][2]);
    }

    CrowdOnMesh c;
    std::vector<int> members;
};

TEST(CrowdDeterminism, SevenWorkersMoveTheCrowdAsNoneDo)
{
    JobScheduler none(0, 16, -1);
    JobScheduler seven(7, 16, -1);
    Scene inline_(&none);
    Scene parallel(&seven);
    ASSERT_TRUE(inline_.c.ok && parallel.c.ok);
    ASSERT_EQ(inline_.members, parallel.members);
    for (int frame = 0; frame < kFrames; ++frame)
    {
        if (frame % 60 == 0)
        {
            inline_.Retarget(100 + frame);
            parallel.Retarget(100 + frame);
        }
        inline_.c.crowd.Update(1.0f / 30.0f);
        parallel.c.crowd.Update(1.0f / 30.0f);
        ASSERT_EQ(inline_.c.crowd.LastBatchCount(), 1);
        ASSERT_EQ(parallel.c.crowd.LastBatchCount(), 4);
        for (int idx : inline_.members)
        {
            const CrowdMember& a = inline_.c.crowd.GetMember(idx);
            const CrowdMember& b = parallel.c.crowd.GetMember(idx);
            // Comparing bytes is stricter than comparing floats: even 0.0 against -0.0 fails.
            ASSERT_EQ(std::memcmp(a.position, b.position, sizeof(a.position)), 0) << frame << " " << idx;
            ASSERT_EQ(std::memcmp(a.velocity, b.velocity, sizeof(a.velocity)), 0) << frame << " " << idx;
        }
    }
    // The scene did move.
    int moving = 0;
    // Two crowds standing still would agree as well, so at least 101 of the 200 agents must be
    // moving at the end.
    for (int idx : inline_.members)
        moving += inline_.c.crowd.GetMember(idx).state == kMemberMoving ? 1 : 0;
    EXPECT_GT(moving, kAgents / 2);
}

} // namespace
