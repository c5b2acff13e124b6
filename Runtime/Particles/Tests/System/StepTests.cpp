/*
 * Checks how a particle system starts, advances in sub-steps, emits and ends. The tests build a
 * stopped system through SceneBuilder, change its settings or modules in place, then drive it
 * directly with calls such as UpdateStep, RunSubSteps or Simulate, or through a whole frame with
 * RunParticleFrame. Results are read back from the system and its play state. Where a test holds
 * the play state by reference, a check made after a step sees what that step wrote. Play comes
 * before the steps that should advance time, while Emit and EmitParticle are first called on a
 * system that is still stopped.
 */
#include <climits>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Particles/Tests/System/ParticleSystemTestSupport.h"

namespace
{
TEST(ParticleStep, SubStepLength)
{
    struct Case
    {
        float dt;
        float expected;
    };
    for (const Case& c :
         {Case{0.1f, 0.025f}, Case{0.02f, 0.02f}, Case{0.03f, 0.03f}, Case{0.2f, 0.2f / 7.0f}})
        EXPECT_FLOAT_EQ(c.expected, ParticleSystem::GetSubStepLength(c.dt, false)) << c.dt;
    EXPECT_FLOAT_EQ(0.02f, ParticleSystem::GetSubStepLength(5.0f, true));
}

struct RunCase
{
    // Becomes the suffix of the generated test, so gtest needs it unique among the cases and made
    // of letters, digits or underscores.
    const char* name;
    float dt;
    float speed;
    float delay;
    int frames;
    float time;
    // Time too short for another sub-step, kept for a later frame.
    float pending;
    float delayLeft;
};

class RunSubStepsTest : public testing::TestWithParam<RunCase>
{
};

TEST_P(RunSubStepsTest, AdvancesWholeSubStepsAfterTheDelay)
{
    const RunCase& c = GetParam();
    SceneBuilder builder;
    ParticleSystem& system = AddStoppedSystem(builder, "system");
    system.GetSettings().speed = c.speed;
    system.GetSettings().startDelay = c.delay;
    system.Play();
    ParticleSystemPlayState& state = system.GetPlayState();
    // A marker value no real step would produce here: if it is still there after the frames, the
    // step did not write the bounds.
    state.boundsMin = Vector3f(-7.0f, -7.0f, -7.0f);
    for (int i = 0; i < c.frames; ++i)
        system.UpdateStep(c.dt, false, false, 0);
    EXPECT_NEAR(c.time, state.time, 1e-6f);
    EXPECT_NEAR(c.pending, state.pendingTime, 1e-6f);
    EXPECT_NEAR(c.delayLeft, state.delayLeft, 1e-6f);
    if (c.speed == 0.0f)
    {
        EXPECT_EQ(Vector3f(-7.0f, -7.0f, -7.0f), state.boundsMin);
    }
}

// The expected numbers follow from dt * speed * frames less the delay. HalfSpeed gives 0.1 * 0.5 =
// 0.05 s. DelayNotYetOver spends 2 * 0.2 = 0.4 s of the 0.5 s delay, so 0.1 s of delay is left and
// time stays 0. DelayThenPartOfAFrame runs about 0.0857 s and leaves about 0.0143 s pending.
INSTANTIATE_TEST_SUITE_P(ParticleStep, RunSubStepsTest,
                         testing::Values(RunCase{"FourOfAQuarter", 0.1f, 1.0f, 0.0f, 1, 0.1f, 0.0f, 0.0f},
                                         RunCase{"OneWhole", 0.02f, 1.0f, 0.0f, 1, 0.02f, 0.0f, 0.0f},
                                         RunCase{"HalfSpeed", 0.1f, 0.5f, 0.0f, 1, 0.05f, 0.0f, 0.0f},
                                         // Frozen: nothing runs, not even the delay or the bounds.
                                         RunCase{"SpeedZero", 0.1f, 0.0f, 0.5f, 3, 0.0f, 0.0f, 0.5f},
                                         // Frames 1 and 2 go to the delay; frame 3 has 0.1 s left: three
                                         // sub-steps of 0.2 / 7 and the rest pending.
                                         RunCase{"DelayThenPartOfAFrame", 0.2f, 1.0f, 0.5f, 3,
                                                 3.0f * (0.2f / 7.0f), 0.1f - 3.0f * (0.2f / 7.0f), 0.0f},
                                         RunCase{"DelayNotYetOver", 0.2f, 1.0f, 0.5f, 2, 0.0f, 0.0f, 0.1f}),
                         [](const testing::TestParamInfo<RunCase>& info) { return info.param.name; });

TEST(ParticleStep, LoopingCycleWrapsAndCounts)
{
    SceneBuilder builder;
    ParticleSystem& system = AddStoppedSystem(builder, "system");
    system.GetSettings().lengthInSec = 2.0f;
    system.Play();
    ParticleSystemPlayState& state = system.GetPlayState();
    // Starts just before the end of the 2 s cycle: 1.95 + 0.1 = 2.05 passes it once, so time wraps
    // to 0.05 and one loop is counted.
    state.time = 1.95f;
    system.UpdateStep(0.1f, false, false, 0);
    EXPECT_NEAR(0.05f, state.time, 1e-5f);
    EXPECT_EQ(1, state.loopCount);
}

TEST(ParticleStep, CapDropsNewParticlesAndNeverRemovesLiveOnes)
{
    SceneBuilder builder;
    ParticleSystem& system = AddStoppedSystem(builder, "system");
    system.GetInitialModule().maxNumParticles = 10;
    system.AddEmittedParticles(0.0f, 0.1f, 15, 15, 0.0f);
    EXPECT_EQ(10u, system.GetParticleCount());
    // The cap now lies below the 10 live particles, so there is less than no room. The next
    // request must add nothing, and it must not trim the store down to 4 either.
    system.GetInitialModule().maxNumParticles = 4;
    system.AddEmittedParticles(0.0f, 0.1f, 0, 3, 0.0f);
    EXPECT_EQ(10u, system.GetParticleCount());
    // A script may store a negative cap: no particle fits, and the field keeps its value.
    system.Clear(false);
    system.GetInitialModule().maxNumParticles = -5;
    system.Emit(10);
    EXPECT_EQ(0u, system.GetParticleCount());
    EXPECT_EQ(-5, system.GetInitialModule().maxNumParticles);
}

TEST(ParticleStep, EmitOfTheLargestCountFillsTheCap)
{
    SceneBuilder builder;
    ParticleSystem& system = AddStoppedSystem(builder, "system");
    // Three live particles make the next request overflow if it were simply added to the count: 3
    // + INT_MAX does not fit in 32 bits. The cap is not set here, so 1000 is the one the system
    // starts with.
    system.Emit(3);
    system.Emit(INT_MAX);
    EXPECT_EQ(1000u, system.GetParticleCount());
    // The same check for 64 bits: with 1000 live particles, adding INT64_MAX - 10 to the count
    // would pass the largest value.
    system.AddEmittedParticles(0.0f, 0.0f, 0, INT64_MAX - 10, 0.0f);
    EXPECT_EQ(1000u, system.GetParticleCount());
}

// A count of zero or less must return before any side effect: the system neither starts playing
// nor joins the update list.
TEST(ParticleStep, EmitNothingChangesNothing)
{
    SceneBuilder builder;
    ParticleSystem& system = AddStoppedSystem(builder, "system");
    for (int32_t count : {0, -3})
    {
        system.Emit(count);
        EXPECT_EQ(0u, system.GetParticleCount());
        EXPECT_FALSE(system.GetPlayState().playing);
        EXPECT_FALSE(system.IsInUpdateList());
    }
}

// EmitParticle takes the record by reference and writes the limited lifetime back: 5 becomes 2 in
// the caller's record as well as in the store. The call also starts the stopped system and raises
// maxScriptedSize to the record's size.
TEST(ParticleStep, EmitParticleLimitsItsLifetimeToItsStartLifetime)
{
    SceneBuilder builder;
    ParticleSystem& system = AddStoppedSystem(builder, "system");
    SystemParticleRecord record{};
    record.lifetime = 5.0f;
    record.startLifetime = 2.0f;
    record.size = 3.0f;
    system.EmitParticle(record);
    EXPECT_EQ(2.0f, record.lifetime);
    ASSERT_EQ(1u, system.GetParticleCount());
    EXPECT_EQ(2.0f, system.GetParticles().lifetimes[0]);
    EXPECT_EQ(3.0f, system.GetPlayState().maxScriptedSize);
    EXPECT_TRUE(system.GetPlayState().playing);

    // A particle with no lifetime left is not added, so the count stays at the one from before.
    record.lifetime = 0.0f;
    system.EmitParticle(record);
    EXPECT_EQ(1u, system.GetParticleCount());
}

TEST(ParticleStep, DistanceEmissionFollowsTheWorldSpaceEmitterEvenAfterStop)
{
    SceneBuilder builder;
    ParticleSystem& world = AddStoppedSystem(builder, "world");
    ParticleSystem& local = AddStoppedSystem(builder, "local");
    for (ParticleSystem* system : {&world, &local})
    {
        system->GetEmissionModule().type = kEmissionOverDistance;
        system->GetEmissionModule().rate.scalar = 10.0f;
        // Far longer than the four short frames below, so no particle expires and the counts show
        // emission alone.
        system->GetInitialModule().startLifetime.scalar = 100.0f;
        system->Play();
    }
    world.GetSettings().moveWithTransform = false;
    // Shifts both emitters by the same distance and then runs one frame, so a difference between
    // the two counts comes from moveWithTransform and not from the motion.
    auto moveBy = [&](float x)
    {
        for (ParticleSystem* system : {&world, &local})
        {
            Transform& transform = *system->GetGameObject().GetTransform();
            transform.SetPosition(transform.GetPosition() + Vector3f(x, 0.0f, 0.0f));
        }
        RunParticleFrame(0.1f);
    };
    // A frame without motion comes first, so the next move is measured from a known position. One
    // unit at a rate of 10 per unit then gives 10 particles.
    moveBy(0.0f);
    moveBy(1.0f);
    EXPECT_EQ(10u, world.GetParticleCount());
    // Stop does not end distance emission: the next unit of travel still adds 10. A frame without
    // travel adds none.
    world.Stop();
    moveBy(1.0f);
    EXPECT_EQ(20u, world.GetParticleCount());
    moveBy(0.0f);
    EXPECT_EQ(20u, world.GetParticleCount());
    EXPECT_EQ(0u, local.GetParticleCount());
}

TEST(ParticleStep, TimeEmissionStopsWithStop)
{
    SceneBuilder builder;
    ParticleSystem& system = AddStoppedSystem(builder, "system");
    system.GetEmissionModule().rate.scalar = 100.0f;
    system.Play();
    RunParticleFrame(0.1f);
    const uint32_t before = system.GetParticleCount();
    // 100 per second over 0.1 s is 10 particles, with one either way allowed for how the sub-steps
    // round. The exact count is kept because the frame after Stop must not change it.
    EXPECT_NEAR(10.0, before, 1.0);
    system.Stop();
    RunParticleFrame(0.1f);
    EXPECT_EQ(before, system.GetParticleCount());
}

TEST(ParticleStep, FastForwardOfAFinishedNonLoopingSystemEndsStoppedAndSilent)
{
    SceneBuilder builder;
    ParticleSystem& system = AddStoppedSystem(builder, "system");
    system.GetSettings().looping = false;
    system.GetSettings().lengthInSec = 1.0f;
    LogCapture log;
    // Three seconds run well past the single 1 s cycle, so the system has to end by itself: no
    // particles, no longer playing, out of the update list and nothing logged.
    system.Simulate(3.0f, true);
    EXPECT_TRUE(log.Empty());
    EXPECT_EQ(0u, system.GetParticleCount());
    EXPECT_TRUE(system.GetPlayState().stopped);
    EXPECT_FALSE(system.GetPlayState().playing);
    EXPECT_FALSE(system.IsInUpdateList());
}

TEST(ParticleStep, PrewarmWrapsTheStartTimeIntoTheCycle)
{
    SceneBuilder builder;
    ParticleSystem& system = AddStoppedSystem(builder, "system");
    system.GetSettings().lengthInSec = 1.0f;
    system.GetSettings().prewarm = true;
    system.GetInitialModule().startLifetime.scalar = 3.0f;
    float simulate = 0.0f;
    ASSERT_TRUE(system.SetupFastForward(0.5f, simulate));
    // 0.02f lies slightly below 0.02, so this remainder is tiny but not zero. Going back 3 +
    // stepFraction from 0.5 gives -2.5 - stepFraction, which wraps into the 1 s cycle at 0.5 -
    // stepFraction. Simulating that long from there ends at 0.5 again.
    const float stepFraction = std::fmod(0.5f, 0.02f);
    EXPECT_FLOAT_EQ(3.0f + stepFraction, simulate);
    EXPECT_NEAR(0.5f - stepFraction, system.GetPlayState().time, 1e-5f);
}

// Near 1e6 neighbouring floats are 0.0625 apart, so taking 0.02 away rounds back to the same
// number and a loop that counts time down would not end. Prewarming over such a span must log one
// error and leave the system stopped.
TEST(ParticleStep, FastForwardTooLargeForFloatStepsLogsAndStops)
{
    SceneBuilder builder;
    ParticleSystem& system = AddStoppedSystem(builder, "system");
    system.GetSettings().lengthInSec = 1e6f;
    system.GetSettings().prewarm = true;
    system.GetInitialModule().startLifetime.scalar = 1e6f;
    LogCapture log;
    system.Simulate(1.0f, true);
    const std::string text =
        "Precision issue while prewarming particle system - 'Duration' or 'Start Lifetime' is "
        "likely a too large value.";
    ASSERT_EQ(1u, log.Messages().size());
    EXPECT_EQ(text, log.Messages()[0].message);
    EXPECT_EQ(LogType_Error, log.Messages()[0].logType);
    EXPECT_TRUE(system.GetPlayState().stopped);
    EXPECT_FALSE(system.IsInUpdateList());
}

// Float subtraction of 0.02 from a pending time this large changes nothing: the counted loop
// still ends with less than one sub-step left, and so does a fast-forward of 1e6 s.
TEST(ParticleStep, HugePendingTimeRunsDown)
{
    SceneBuilder builder;
    ParticleSystem& system = AddStoppedSystem(builder, "system");
    // About 30 million sub-steps follow (6e5 / 0.02). Without emission there are no particles to
    // advance in them.
    system.GetEmissionModule().SetEnabled(false);
    system.Play();
    ParticleSystemPlayState& state = system.GetPlayState();
    state.pendingTime = 6e5f;
    system.RunSubSteps(0.02f, false);
    EXPECT_GE(state.pendingTime, 0.0f);
    EXPECT_LT(state.pendingTime, 0.02f);
    system.Simulate(1e6f, false);
    EXPECT_LT(state.pendingTime, 0.02f);
    EXPECT_FALSE(state.playing);
}
} // namespace
