/*
 * Runs whole particle frames and checks which systems are updated, how their jobs are grouped and
 * waited for, and how ray-cast budgets are shared out. Tests that look at the jobs install a
 * RecordingJobQueue after building their systems and compare its event strings, in which group 0
 * holds the ray-casting systems and group 1 the rest. The frame is split into BeginUpdateAll and
 * EndUpdateAll where a budget has to be read in between.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Particles/Tests/System/ParticleSystemTestSupport.h"
#include "Runtime/Player/QualitySettings.h"

namespace
{
using Events = std::vector<std::string>;

ParticleSystem& AddPlayingSystem(SceneBuilder& builder, const char* name)
{
    ParticleSystem& system = AddStoppedSystem(builder, name);
    system.Play();
    return system;
}

// A world-collision system of the given quality with long-lived particles.
ParticleSystem& AddCollidingSystem(SceneBuilder& builder, const char* name, int32_t quality,
                                   int32_t particles)
{
    ParticleSystem& system = AddPlayingSystem(builder, name);
    // With emission off the system holds just the particles emitted below, which the budget
    // figures depend on. The lifetime is set before Emit so that those particles start with it.
    system.GetEmissionModule().SetEnabled(false);
    system.GetInitialModule().startLifetime.scalar = 100.0f;
    CollisionModule& collision = system.GetCollisionModule();
    collision.SetEnabled(true);
    collision.type = kCollisionWorld;
    collision.quality = quality;
    system.Emit(particles);
    return system;
}

TEST(ParticleFrame, ShortFrameUpdatesNoSystem)
{
    SceneBuilder builder;
    ParticleSystem& system = AddPlayingSystem(builder, "A");
    RecordingJobQueue queue;
    // A step of 0.05 ms is too short to update: no group is even begun, and the time is not kept
    // in pendingTime for a later frame.
    RunParticleFrame(5e-5f);
    EXPECT_EQ(Events{}, queue.events);
    EXPECT_EQ(0.0f, system.GetPlayState().pendingTime);
    EXPECT_EQ(0.0f, system.GetPlayState().time);
}

TEST(ParticleFrame, InactiveSystemLeavesTheListAndTheOthersRunOnce)
{
    SceneBuilder builder;
    ParticleSystem& a = AddPlayingSystem(builder, "A");
    ParticleSystem& b = AddPlayingSystem(builder, "B");
    ParticleSystem& c = AddPlayingSystem(builder, "C");
    b.GetGameObject().Deactivate(kNormalDeactivate);
    RecordingJobQueue queue;
    RunParticleFrame(0.1f);
    // Group 0 is begun and waited for even with no jobs in it. The expected count of 2 for group 1
    // shows that B had left the list before the jobs were counted.
    EXPECT_EQ((Events{"begin 0 0", "begin 1 2", "submit 1 A", "submit 1 C", "wait 0", "wait 1"}),
              queue.events);
    EXPECT_FALSE(b.IsInUpdateList());
    EXPECT_NEAR(0.1f, a.GetPlayState().time, 1e-6f);
    EXPECT_NEAR(0.1f, c.GetPlayState().time, 1e-6f);
}

TEST(ParticleFrame, SystemWithoutGameObjectIsDroppedInThePass)
{
    SceneBuilder builder;
    ParticleSystem& a = AddPlayingSystem(builder, "A");
    ParticleSystem& b = AddPlayingSystem(builder, "B");
    ParticleSystem& c = AddPlayingSystem(builder, "C");
    GameObject& owner = b.GetGameObject();
    // The system is left without an owner while still playing, so the update pass itself has to
    // notice and drop it.
    b.SetGameObjectInternal(nullptr);
    RecordingJobQueue queue;
    RunParticleFrame(0.1f);
    // The owner is put back so that the scene is torn down with the component attached to its
    // object again.
    b.SetGameObjectInternal(&owner);
    EXPECT_FALSE(b.IsInUpdateList());
    EXPECT_EQ(0.0f, b.GetPlayState().time);
    EXPECT_NEAR(0.1f, a.GetPlayState().time, 1e-6f);
    EXPECT_NEAR(0.1f, c.GetPlayState().time, 1e-6f);
    EXPECT_EQ(2, std::count_if(queue.events.begin(), queue.events.end(),
                               [](const std::string& e) { return e.starts_with("submit"); }));
}

TEST(ParticleFrame, RaycastBudgetIsSharedThenTopped)
{
    GetQualitySettings().SetParticleRaycastBudget(200);
    SceneBuilder builder;
    ParticleSystem& many = AddCollidingSystem(builder, "many", 1, 300);
    ParticleSystem& few = AddCollidingSystem(builder, "few", 1, 50);
    ParticleSystem& all = AddCollidingSystem(builder, "all", 0, 300);
    ParticleSystem& plain = AddPlayingSystem(builder, "plain");
    RecordingJobQueue queue;
    AdvanceFrameClock(0.1f);
    ParticleSystem::BeginUpdateAll();
    // few gets a ray for each of its 50 particles and many the other 150, which uses up the 200
    // exactly. Quality 0 does not draw on that budget: all gets 300, one for each particle. plain
    // was not set up for collision and gets 0.
    EXPECT_EQ(150, many.GetRaycastBudget());
    EXPECT_EQ(50, few.GetRaycastBudget());
    EXPECT_EQ(300, all.GetRaycastBudget());
    EXPECT_EQ(0, plain.GetRaycastBudget());
    // Ray-casting systems are waited for before the frame goes on; the rest only at the sync.
    EXPECT_EQ((Events{"begin 0 3", "begin 1 1", "submit 0 many", "submit 0 few", "submit 0 all",
                      "submit 1 plain", "wait 0"}),
              queue.events);
    ParticleSystem::SyncJobs();
    EXPECT_EQ("wait 1", queue.events.back());
    ParticleSystem::EndUpdateAll();
    EXPECT_EQ("wait 1", queue.events.back());
}

TEST(ParticleFrame, LowQualityCollidesInOneFrameOutOfFive)
{
    SceneBuilder builder;
    ParticleSystem& system = AddCollidingSystem(builder, "low", 2, 10);
    std::vector<int> castingFrames;
    // Fifteen frames cover three periods of five, so both the first countdown and its repeats are
    // seen.
    for (int frame = 0; frame < 15; ++frame)
    {
        AdvanceFrameClock(0.02f);
        ParticleSystem::BeginUpdateAll();
        if (system.GetRaycastBudget() > 0)
            castingFrames.push_back(frame);
        ParticleSystem::EndUpdateAll();
    }
    // The quality is first seen in frame 0, which starts the countdown of four.
    EXPECT_EQ((std::vector<int>{4, 9, 14}), castingFrames);
}
} // namespace
