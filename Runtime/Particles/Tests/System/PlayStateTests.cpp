/*
 * Checks how playing, stopping, pausing, clearing, simulating, emitting, loading and deactivating
 * move a particle system between its play states. A table-driven test brings a new system to a
 * start state, applies one operation and compares flags, list membership, time and loop count; the
 * tests after it follow longer sequences over several frames. The flags have to be read together,
 * because playing and stopped are not opposites: a system started from the stopped state plays
 * with stopped still set, and only one resumed from a pause plays with it cleared.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Particles/Tests/System/ParticleSystemTestSupport.h"

namespace
{
enum class Start
{
    Stopped,
    Playing,
    Paused,
    // Stop was called on a running system, which keeps playing and stays in the update list but
    // emits nothing more.
    Stopping,
};

struct Expected
{
    bool playing;
    bool stopped;
    bool emissionStopped;
    bool listed;
    float time;
    // The default lets a row leave the count out; only the row that simulates a full cycle needs
    // it.
    int32_t loopCount = 0;
};

struct PlayCase
{
    // The name becomes part of the test's name, so it must be unique in the table and made of
    // letters and digits.
    const char* name;
    Start start;
    std::function<void(ParticleSystem&)> operation;
    Expected expected;
};

// Three frames of 0.1 s into a looping 5 s cycle.
constexpr float kPlayedTime = 0.3f;

// Stopped leaves the system as AddStoppedSystem made it, with stopped set but emissionStopped
// clear. The other states share the same three frames, so they start from the same time, and
// Playing needs nothing further.
void Prepare(ParticleSystem& system, Start start)
{
    if (start == Start::Stopped)
        return;
    system.Play();
    for (int i = 0; i < 3; ++i)
        RunParticleFrame(0.1f);
    if (start == Start::Paused)
        system.Pause();
    if (start == Start::Stopping)
        system.Stop();
}

class PlayStateTest : public testing::TestWithParam<PlayCase>
{
};

TEST_P(PlayStateTest, OperationMovesTheSystemToItsState)
{
    const PlayCase& c = GetParam();
    SceneBuilder builder;
    ParticleSystem& system = AddStoppedSystem(builder, "system");
    Prepare(system, c.start);
    c.operation(system);
    const ParticleSystemPlayState& state = system.GetPlayState();
    EXPECT_EQ(c.expected.playing, state.playing);
    EXPECT_EQ(c.expected.stopped, state.stopped);
    EXPECT_EQ(c.expected.emissionStopped, state.emissionStopped);
    EXPECT_EQ(c.expected.listed, system.IsInUpdateList());
    // Fixed sub-steps of 0.02 s may leave one pending.
    EXPECT_NEAR(c.expected.time, state.time, 0.021f);
    EXPECT_EQ(c.expected.loopCount, state.loopCount);
}

const auto kPlay = [](ParticleSystem& s) { s.Play(); };
const auto kStop = [](ParticleSystem& s) { s.Stop(); };
const auto kPause = [](ParticleSystem& s) { s.Pause(); };
const auto kClear = [](ParticleSystem& s) { s.Clear(false); };
// The second argument chooses the starting point: true begins again at 0 and ends at 0.5 s, while
// false goes on from the current time, 0.3 + 0.5 = 0.8 s. Either way the system ends up paused,
// with playing, stopped and emissionStopped all clear and out of the update list.
const auto kRestart = [](ParticleSystem& s) { s.Simulate(0.5f, true); };
const auto kAdvance = [](ParticleSystem& s) { s.Simulate(0.5f, false); };
// One full cycle of the default 5 s length: 0.3 + 5.0 = 5.3 s wraps to 0.3 s with a loop count of
// 1.
const auto kAdvanceCycle = [](ParticleSystem& s) { s.Simulate(5.0f, false); };

// The values in braces follow the fields of Expected: playing, stopped, emissionStopped, listed,
// time and, where given, loopCount. Pause clears playing and stopped but leaves emissionStopped
// alone, which is why StoppingPause still expects it to be true. Clear does not touch the time; it
// ends play only for a system that was already stopping.
INSTANTIATE_TEST_SUITE_P(
    ParticleSystem, PlayStateTest,
    testing::Values(
        PlayCase{"StoppedPlay", Start::Stopped, kPlay, {true, true, false, true, 0.0f}},
        PlayCase{"StoppedStop", Start::Stopped, kStop, {false, true, true, false, 0.0f}},
        PlayCase{"StoppedPause", Start::Stopped, kPause, {false, false, false, false, 0.0f}},
        PlayCase{"StoppedClear", Start::Stopped, kClear, {false, true, false, false, 0.0f}},
        PlayCase{"StoppedRestart", Start::Stopped, kRestart, {false, false, false, false, 0.5f}},
        PlayCase{"StoppedAdvance", Start::Stopped, kAdvance, {false, false, false, false, 0.5f}},
        // Started from Stopped, stopped is still set: Play restarts.
        PlayCase{"PlayingPlay", Start::Playing, kPlay, {true, true, false, true, 0.0f}},
        PlayCase{"PlayingStop", Start::Playing, kStop, {true, true, true, true, kPlayedTime}},
        PlayCase{"PlayingPause", Start::Playing, kPause, {false, false, false, false, kPlayedTime}},
        PlayCase{"PlayingClear", Start::Playing, kClear, {true, true, false, true, kPlayedTime}},
        PlayCase{"PlayingRestart", Start::Playing, kRestart, {false, false, false, false, 0.5f}},
        PlayCase{"PlayingAdvance", Start::Playing, kAdvance, {false, false, false, false, 0.8f}},
        PlayCase{"PlayingAdvanceCycle",
                 Start::Playing,
                 kAdvanceCycle,
                 {false, false, false, false, kPlayedTime, 1}},
        // Resumed from Paused: Play continues.
        PlayCase{"PausedPlay", Start::Paused, kPlay, {true, false, false, true, kPlayedTime}},
        PlayCase{"PausedStop", Start::Paused, kStop, {false, true, true, false, kPlayedTime}},
        PlayCase{"PausedPause", Start::Paused, kPause, {false, false, false, false, kPlayedTime}},
        PlayCase{"PausedClear", Start::Paused, kClear, {false, false, false, false, kPlayedTime}},
        PlayCase{"PausedAdvance", Start::Paused, kAdvance, {false, false, false, false, 0.8f}},
        PlayCase{"StoppingPlay", Start::Stopping, kPlay, {true, true, false, true, 0.0f}},
        PlayCase{"StoppingPause", Start::Stopping, kPause, {false, false, true, false, kPlayedTime}},
        PlayCase{"StoppingClear", Start::Stopping, kClear, {false, true, true, false, kPlayedTime}}),
    [](const testing::TestParamInfo<PlayCase>& info) { return info.param.name; });

TEST(ParticleSystemPlay, PauseThenPlayContinuesTimeDelayAndParticles)
{
    SceneBuilder builder;
    ParticleSystem& system = AddStoppedSystem(builder, "system");
    // The delay is set before Play, which copies it into delayLeft.
    system.GetSettings().startDelay = 1.0f;
    system.Play();
    RunParticleFrame(0.3f);
    // Emit works during the start delay too, which gives the pause some particles to preserve.
    system.Emit(3);
    system.Pause();
    system.Play();
    EXPECT_FLOAT_EQ(0.7f, system.GetPlayState().delayLeft);
    EXPECT_EQ(3u, system.GetParticleCount());
    // The 0.8 s frame first uses up the 0.7 s of delay, and the 0.1 s left over goes into the
    // system's time. The tolerance leaves room for a pending sub-step.
    RunParticleFrame(0.8f);
    EXPECT_EQ(0.0f, system.GetPlayState().delayLeft);
    EXPECT_NEAR(0.1f, system.GetPlayState().time, 0.03f);
}

TEST(ParticleSystemPlay, StopThenPlayRestartsTimeLoopsAndDelay)
{
    SceneBuilder builder;
    ParticleSystem& system = AddStoppedSystem(builder, "system");
    system.GetSettings().startDelay = 0.25f;
    system.GetSettings().lengthInSec = 1.0f;
    system.Play();
    // 1.5 s less the 0.25 s delay is 1.25 s of play, which passes the 1 s length once. The
    // assertion after the loop makes sure there is a loop count for the restart to reset.
    for (int i = 0; i < 15; ++i)
        RunParticleFrame(0.1f);
    ASSERT_EQ(1, system.GetPlayState().loopCount);
    system.Stop();
    system.Play();
    EXPECT_EQ(0.0f, system.GetPlayState().time);
    EXPECT_EQ(0, system.GetPlayState().loopCount);
    EXPECT_EQ(0.25f, system.GetPlayState().delayLeft);
    EXPECT_FALSE(system.GetPlayState().emissionStopped);
}

TEST(ParticleSystemPlay, PrewarmWithoutLoopingBehavesAsWithout)
{
    SceneBuilder builder;
    ParticleSystem& looping = AddStoppedSystem(builder, "looping");
    ParticleSystem& once = AddStoppedSystem(builder, "once");
    for (ParticleSystem* system : {&looping, &once})
    {
        system->GetSettings().prewarm = true;
        system->GetEmissionModule().rate.scalar = 20.0f;
    }
    once.GetSettings().looping = false;
    looping.Play();
    once.Play();
    // No frame has been run, so these particles come from Play itself, which simulates ahead for a
    // looping system with prewarm. Without looping the flag has no effect, and the system starts
    // empty at time 0.
    EXPECT_GT(looping.GetParticleCount(), 10u);
    EXPECT_EQ(0u, once.GetParticleCount());
    EXPECT_EQ(0.0f, once.GetPlayState().time);
    EXPECT_TRUE(once.GetPlayState().playing);
}

TEST(ParticleSystemPlay, EmitOnAStoppedSystemPlaysOutAndStaysStopped)
{
    SceneBuilder builder;
    ParticleSystem& stopped = AddStoppedSystem(builder, "stopped");
    ParticleSystem& paused = AddStoppedSystem(builder, "paused");
    paused.Play();
    // Emission is turned off so that the frame before the pause adds no particles and the count
    // after Emit is exactly five.
    paused.GetEmissionModule().SetEnabled(false);
    RunParticleFrame(0.1f);
    paused.Pause();
    for (ParticleSystem* system : {&stopped, &paused})
    {
        // Emit puts a stopped or paused system back into play and into the update list, so that
        // its particles can live out their time.
        system->Emit(5);
        EXPECT_EQ(5u, system->GetParticleCount());
        EXPECT_TRUE(system->GetPlayState().playing);
        EXPECT_TRUE(system->IsInUpdateList());
    }
    // 1.2 s outlasts the emitted particles; with none left, both systems retire from the list.
    for (int i = 0; i < 12; ++i)
        RunParticleFrame(0.1f);
    for (ParticleSystem* system : {&stopped, &paused})
    {
        EXPECT_EQ(0u, system->GetParticleCount());
        EXPECT_FALSE(system->GetPlayState().playing);
        EXPECT_FALSE(system->IsInUpdateList());
    }
    // Emit and the retirement leave the stopped flag as it was, so the paused system does not turn
    // into a stopped one.
    EXPECT_TRUE(stopped.GetPlayState().stopped);
    EXPECT_FALSE(paused.GetPlayState().stopped);
}

TEST(ParticleSystemPlay, NonLoopingSystemStopsEmittingAtItsDurationAndRetires)
{
    SceneBuilder builder;
    ParticleSystem& system = AddStoppedSystem(builder, "system");
    system.GetSettings().looping = false;
    system.GetSettings().lengthInSec = 1.0f;
    system.GetInitialModule().startLifetime.scalar = 0.5f;
    system.GetEmissionModule().rate.scalar = 10.0f;
    system.Play();
    // Float sub-steps may end the tenth frame a hair short of the duration.
    for (int i = 0; i < 11; ++i)
        RunParticleFrame(0.1f);
    // A reference to the live state: the checks after the later frames read current values through
    // it, not a copy.
    const ParticleSystemPlayState& state = system.GetPlayState();
    EXPECT_TRUE(state.stopped);
    EXPECT_TRUE(state.emissionStopped);
    // Time is held at the duration, although 1.1 s have been run.
    EXPECT_EQ(1.0f, state.time);
    EXPECT_GT(system.GetParticleCount(), 0u);
    EXPECT_TRUE(system.IsInUpdateList());
    // The last particles are emitted at about 1.0 s and live 0.5 s, so they are gone by about 1.5
    // s; these frames carry the run to 1.7 s.
    for (int i = 0; i < 6; ++i)
        RunParticleFrame(0.1f);
    EXPECT_EQ(0u, system.GetParticleCount());
    EXPECT_FALSE(state.playing);
    EXPECT_FALSE(system.IsInUpdateList());
    EXPECT_FALSE(system.IsAlive());
}

TEST(ParticleSystemPlay, PostLoadStartsPlayOnAwakeSystemsOnlyWhenAllowed)
{
    SceneBuilder builder;
    struct Load
    {
        int32_t mode;
        bool active;
        bool playOnAwake;
        bool plays;
    };
    // The first row meets all three conditions: activation mode, an active game object and
    // playOnAwake. The others each miss one, and that is enough to keep the system from starting.
    for (const Load& load :
         {Load{kPostLoadActivation, true, true, true}, Load{16, true, true, false},
          Load{kPostLoadActivation, false, true, false}, Load{kPostLoadActivation, true, false, false}})
    {
        ParticleSystem& system = AddStoppedSystem(builder, "system", load.active);
        // AddStoppedSystem has already stopped the system, so if it plays afterwards, PostLoad
        // started it.
        system.GetSettings().playOnAwake = load.playOnAwake;
        system.PostLoad(load.mode);
        EXPECT_EQ(load.plays, system.GetPlayState().playing) << load.mode << " " << load.active;
        EXPECT_EQ(load.plays, system.IsInUpdateList());
    }
}

TEST(ParticleSystemPlay, DeactivationClearsAndUnlists)
{
    SceneBuilder builder;
    ParticleSystem& system = AddStoppedSystem(builder, "system");
    system.Play();
    system.Emit(4);
    // Unlike Stop, deactivation does not let the particles live out their time: they are removed
    // at once and the system leaves the list without waiting for a frame.
    system.GetGameObject().Deactivate(kNormalDeactivate);
    const ParticleSystemPlayState& state = system.GetPlayState();
    EXPECT_EQ(0u, system.GetParticleCount());
    EXPECT_FALSE(system.IsInUpdateList());
    EXPECT_FALSE(state.playing);
    EXPECT_TRUE(state.stopped);
    EXPECT_TRUE(state.emissionStopped);
    // On an inactive game object Play has no effect on the playing flag.
    system.Play();
    EXPECT_FALSE(state.playing);
}
} // namespace
