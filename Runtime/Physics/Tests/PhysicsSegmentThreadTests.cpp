// The engine's segment batches from several threads at once over the Bullet kit: every
// thread gets what one thread alone gets. Labelled for the ThreadSanitizer run.

#include <atomic>
#include <thread>
#include <vector>

#include "Runtime/Core/Interfaces/IRaycast.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/Tests/PhysicsTestSupport.h"

namespace
{
using Results = std::vector<std::pair<int32_t, int32_t>>;

// The hit buffer has one slot per segment and belongs to the call, so threads share nothing here
// but the batch, which is only read. Entries past the returned count are left out. The order of
// hits is part of the result.
Results RunBatch(const dynamic_array<RaycastSegment>& batch)
{
    std::vector<RaycastSegmentHit> hits(batch.size());
    const int32_t count = GetIRaycast()->IntersectSegments(batch, hits.data(), -1, false);
    Results results;
    for (int32_t i = 0; i < count; ++i)
        results.emplace_back(hits[i].segmentIndex, hits[i].hit.colliderInstanceID);
    return results;
}

class PhysicsSegmentThreadTest : public PhysicsTest
{
protected:
    SceneBuilder scene;
};

TEST_F(PhysicsSegmentThreadTest, EightThreadsGetTheOneThreadAnswer)
{
    // A grid of boxes and spheres, and segments falling through it.
    dynamic_array<RaycastSegment> batch(kMemTempAlloc);
    // Eight columns and five rows, two units apart: shape 13 stands at x = 10, z = 2.
    for (int32_t i = 0; i < 40; ++i)
    {
        GameObject& object = scene.CreateGameObject("Shape");
        const float x = 2.0f * static_cast<float>(i % 8);
        const float z = 2.0f * static_cast<float>(i / 8);
        object.GetTransform()->SetPosition(Vector3f(x, 0.0f, z));
        // Multiples of three become spheres, so the trigger boxes are shapes 7, 14, 28 and 35.
        if (i % 3 == 0)
            scene.AddComponent<SphereCollider>(object, ClassID::SphereCollider);
        else
            scene.AddComponent<BoxCollider>(object, ClassID::BoxCollider).SetIsTrigger(i % 7 == 0);
    }
    for (int32_t i = 0; i < 64; ++i)
    {
        RaycastSegment segment;
        const float x = 0.25f * static_cast<float>(i % 64);
        segment.start = Vector3f(x, 3.0f, 0.5f * static_cast<float>(i % 16));
        segment.end = Vector3f(x + 0.3f, -3.0f, 0.5f * static_cast<float>(i % 16));
        batch.push_back(segment);
    }
    const Results expected = RunBatch(batch);
    // Without enough hits the comparison could pass on nearly empty results.
    ASSERT_GT(expected.size(), 10u);

    constexpr int kThreads = 8;
    constexpr int kRounds = 50;
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back(
            [&]
            {
                for (int round = 0; round < kRounds; ++round)
                {
                    // Threads only count differences; the assertion is left to the main thread.
                    if (RunBatch(batch) != expected)
                        mismatches.fetch_add(1);
                }
            });
    }
    // Joining first keeps the captured locals alive while the threads use them and makes the count
    // final before it is read.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(0, mismatches.load());
}
} // namespace
