/*
 * Moves a hand-driven clock, calls the time manager as a player loop would, and compares the
 * resulting clocks with values worked out by the same arithmetic. Frames go through Update, fixed
 * steps through StepFixedTime until it returns false, and both feed the active clock that the
 * plain getters read. Comparisons are mostly exact, so an expected value must use the same types
 * and order of operations as the manager. After a reset, two Updates have to pass before real time
 * is measured, unless a capture rate is set.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Player/Testing/PlayerTestSupport.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

class TimeManagerTest : public testing::Test
{
protected:
    // Runs the fixed-step loop of one frame and counts its steps, checking that every step
    // reads the fixed clock.
    int RunFixedSteps()
    {
        int steps = 0;
        while (time->StepFixedTime())
        {
            EXPECT_TRUE(time->IsInFixedStep());
            EXPECT_EQ(time->GetFixedTime(), time->GetCurTime());
            EXPECT_EQ(time->GetFixedDeltaTime(), time->GetDeltaTime());
            // Stops a loop that would never end; the manager is then still inside a fixed step, so
            // the check after the loop fails.
            if (++steps > 100000)
                break;
        }
        EXPECT_FALSE(time->IsInFixedStep());
        // The call that returns false also copies the frame clock back into the active clock.
        EXPECT_EQ(time->GetDynamicTime().currentTime, time->GetCurTime());
        return steps;
    }

    // The two frames after a reset: the first does not advance, the second steps 0.02 s.
    void RunFirstTwoFrames()
    {
        // The second Update goes through SetTime, which moves the zero time to the present, so the
        // third frame measures only what the clock is advanced after this helper. With a time
        // scale set, its step is 0.02 times that scale.
        time->Update();
        time->Update();
    }

    // Must be declared before the manager, whose constructor calls ResetTime and reads the real
    // time; in reverse order, the manager is also destroyed while the clock is still installed.
    ManualClock clock;
    ScopedManager<TimeManager> time{ClassID::TimeManager};
};

TEST_F(TimeManagerTest, StartsWithItsDefaults)
{
    EXPECT_EQ(0.02f, time->GetFixedDeltaTime());
    EXPECT_EQ(0.02f, time->GetFixedTimeRecord().smoothDeltaTime);
    EXPECT_EQ(1.0f / 0.02f, time->GetFixedTimeRecord().inverseDeltaTime);
    EXPECT_EQ(0.33333334f, time->GetMaximumTimestep());
    EXPECT_EQ(1.0f, time->GetTimeScale());
    EXPECT_EQ(0.0, time->GetCurTime());
    // Comes from the first-frame step that ResetTime puts in the frame clock, not from the fixed
    // step, which merely has the same value.
    EXPECT_EQ(0.02f, time->GetDeltaTime());
    EXPECT_EQ(50.0f, time->GetInvDeltaTime());
    EXPECT_EQ(0, time->GetFrameCount());
    EXPECT_EQ(0.0, time->GetRealtimeSinceStartup());
    EXPECT_STREQ("TimeManager", time->GetName());
}

TEST_F(TimeManagerTest, FramesAfterAResetAdvanceByTheFirstStepThenByMeasuredTime)
{
    struct Case
    {
        float scale;
        double realFrame;   // real time of the third frame
        float expectedStep; // what that frame adds, as the scaled float step
    };
    // The rows with scale 1 use only frames outside the measured range, because within it a unit
    // scale skips the scaled float step; the next test covers that path.
    const Case cases[] = {
        {1.0f, 2.0, 0.33333334f}, // a stall is capped at the maximum timestep
        {0.5f, 2.0, 0.33333334f * 0.5f},
        {1.0f, 1e-6, 1e-5f}, // too short a frame still moves time
        {2.0f, 0.0, 1e-5f * 2.0f},
        {0.5f, 0.05, static_cast<float>(0.05) * 0.5f},
        {0.0f, 0.05, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << ", frame " << c.realFrame);
        time->SetTimeScale(c.scale);
        time->ResetTime();
        // Real time that passes before the first frame must not show up in game time.
        clock.Advance(0.5);
        time->Update();
        EXPECT_EQ(0.0, time->GetCurTime());
        EXPECT_EQ(1, time->GetFrameCount());
        time->Update();
        const float firstStep = 0.02f * c.scale;
        EXPECT_EQ(static_cast<double>(firstStep), time->GetCurTime());
        EXPECT_EQ(firstStep, time->GetDeltaTime());
        EXPECT_EQ(0.0f, time->GetDynamicTime().smoothingWeight);
        EXPECT_EQ(0.0f, time->GetActiveTime().smoothingWeight);

        // With scale 0.5 and a frame of 0.05 s, the step is 0.025 and game time goes from 0.01 to
        // 0.035.
        clock.Advance(c.realFrame);
        time->Update();
        EXPECT_EQ(static_cast<double>(firstStep) + c.expectedStep, time->GetCurTime());
        EXPECT_EQ(c.expectedStep, time->GetDeltaTime());
        // A step of 1e-5 or less, including the zero step of scale 0, reports an inverse of 1.
        EXPECT_EQ(InverseWithThreshold(c.expectedStep), time->GetInvDeltaTime());
        EXPECT_EQ(3, time->GetRenderFrameCount());
    }
}

TEST_F(TimeManagerTest, AUnitTimeScaleFollowsRealTimeExactly)
{
    // 1.0000005 counts as 1 as well; 1.00001 takes the scaled float path.
    for (float scale : {1.0f, 1.0000005f, 1.00001f})
    {
        SCOPED_TRACE(scale);
        time->SetTimeScale(scale);
        time->ResetTime();
        RunFirstTwoFrames();
        // SetTime puts game time 0 at this real time.
        const double zero = clock.Now() - time->GetCurTime();
        clock.Advance(0.1);
        const double before = time->GetCurTime();
        time->Update();
        // Subtracts in the same order as Update, so that both round alike before the cast to
        // float.
        const double elapsed = (clock.Now() - zero) - before;
        const double expected =
            scale == 1.00001f ? before + static_cast<float>(elapsed) * scale : clock.Now() - zero;
        EXPECT_EQ(expected, time->GetCurTime());
    }
}

TEST_F(TimeManagerTest, SmoothedDeltaStartsAtTheDeltaAndBlendsIn)
{
    RunFirstTwoFrames();
    clock.Advance(0.1);
    time->Update();
    // The weight was 0, so it becomes 0.2 and the new delta's share is 0.2 / 0.2 = 1: nothing of
    // the old smoothed value remains.
    const float first = time->GetDeltaTime();
    EXPECT_EQ(first, time->GetSmoothDeltaTime());
    EXPECT_EQ(0.2f, time->GetActiveTime().smoothingWeight);

    clock.Advance(0.2);
    time->Update();
    const float second = time->GetDeltaTime();
    // The weight is now 0.36 and the new delta's share about 0.556, so deltas of 0.1 and 0.2 blend
    // to about 0.156.
    const float weight = 0.2f * 0.8f + 0.2f;
    const float share = 0.2f / weight;
    EXPECT_EQ(weight, time->GetActiveTime().smoothingWeight);
    EXPECT_EQ(second * share + first * (1.0f - share), time->GetSmoothDeltaTime());
}

TEST_F(TimeManagerTest, ACaptureFrameRateAdvancesByExactlyOneOverIt)
{
    for (int32_t rate : {30, 7, 1})
    {
        SCOPED_TRACE(rate);
        time->ResetTime();
        // Has to follow ResetTime, which sets the capture rate back to 0.
        time->SetCaptureFramerate(rate);
        const float step = static_cast<float>(1.0 / rate);
        double expected = 0.0;
        // Update handles a capture rate before the first-frame marks and without reading real time
        // for the step, so the first frame already advances and the 5 s frame is not capped.
        for (double realFrame : {0.0, 5.0, 0.001, 0.25})
        {
            clock.Advance(realFrame);
            time->Update();
            expected += step;
            EXPECT_EQ(step, time->GetDeltaTime());
            EXPECT_EQ(expected, time->GetCurTime());
        }
    }
    time->ResetTime();
    time->SetCaptureFramerate(10);
    time->SetTimeScale(0.5f);
    time->Update();
    EXPECT_EQ(0.1f * 0.5f, time->GetDeltaTime());
}

TEST_F(TimeManagerTest, CaptureFrameRatesBelowOneMeasureRealTime)
{
    for (int32_t rate : {0, -30})
    {
        time->ResetTime();
        time->SetCaptureFramerate(rate);
        EXPECT_EQ(rate, time->GetCaptureFramerate());
        time->Update();
        // The rate is stored as given, but the frame takes the normal path, where the first Update
        // after a reset does not advance.
        EXPECT_EQ(0.0, time->GetCurTime());
    }
}

TEST_F(TimeManagerTest, TheTimeScaleAcceptsZeroToOneHundredOnly)
{
    const char* const kError = "Time.timeScale is out of range. Needs to be between 0 and 100.";
    struct Case
    {
        float value;
        bool accepted;
    };
    const Case cases[] = {
        {0.0f, true},   {100.0f, true}, {0.25f, true},      {1.0000005f, true}, {100.5f, false},
        {-0.1f, false}, {-0.0f, true},  {kInfinity, false}, {kNaN, false},      {-kInfinity, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        // Gives a refused value a known scale to leave in place, and runs before the capture
        // starts so that only the call under test is counted.
        time->SetTimeScale(0.75f);
        LogCapture capture;
        time->SetTimeScale(c.value);
        EXPECT_EQ(c.accepted ? c.value : 0.75f, time->GetTimeScale());
        EXPECT_EQ(c.accepted ? 0 : 1, capture.Count(kError));
        EXPECT_EQ(c.accepted ? 0u : 1u, capture.Texts().size());
    }
}

TEST_F(TimeManagerTest, TheFixedStepIsClampedAndRaisesTheMaximumStep)
{
    struct Case
    {
        float value;
        float stored;
        float maximumAfter;
    };
    const Case cases[] = {
        {0.0f, 0.0001f, 0.33333334f},    {-1.0f, 0.0001f, 0.33333334f}, {0.00005f, 0.0001f, 0.33333334f},
        {0.0001f, 0.0001f, 0.33333334f}, {0.05f, 0.05f, 0.33333334f},   {0.5f, 0.5f, 0.5f},
        {10.0f, 10.0f, 10.0f},           {50.0f, 10.0f, 10.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        // SetFixedTimestep only ever raises the maximum, so without this the 0.5 row would leave
        // its maximum to the rows after it.
        time->SetMaximumAllowedTimestep(0.33333334f);
        time->SetFixedTimestep(c.value);
        EXPECT_EQ(c.stored, time->GetFixedDeltaTime());
        EXPECT_EQ(c.stored, time->GetFixedTimeRecord().smoothDeltaTime);
        EXPECT_EQ(1.0f / c.stored, time->GetFixedTimeRecord().inverseDeltaTime);
        EXPECT_EQ(c.maximumAfter, time->GetMaximumTimestep());
        // The maximum cannot be set below the fixed step; after the row that stores 10, the next
        // row's reset to 0.33333334 would otherwise give 10.
        time->SetFixedTimestep(0.02f);
    }
}

TEST_F(TimeManagerTest, TheMaximumStepNeverFallsBelowTheFixedStep)
{
    time->SetFixedTimestep(0.1f);
    time->SetMaximumAllowedTimestep(0.05f);
    EXPECT_EQ(0.1f, time->GetMaximumTimestep());
    time->SetMaximumAllowedTimestep(0.5f);
    EXPECT_EQ(0.5f, time->GetMaximumTimestep());
}

TEST_F(TimeManagerTest, NonFiniteSettingsFromScriptsAreRefused)
{
    for (float value : {kNaN, kInfinity, -kInfinity})
    {
        SCOPED_TRACE(value);
        LogCapture capture;
        time->SetFixedTimestep(value);
        time->SetMaximumAllowedTimestep(value);
        EXPECT_EQ(0.02f, time->GetFixedDeltaTime());
        EXPECT_EQ(50.0f, time->GetFixedTimeRecord().inverseDeltaTime);
        EXPECT_EQ(0.33333334f, time->GetMaximumTimestep());
        // Compares the whole log, so each setter must report once, in call order, and nothing else
        // may be logged.
        EXPECT_EQ((std::vector<std::string>{"Time.fixedDeltaTime must be a finite number.",
                                            "Time.maximumDeltaTime must be a finite number."}),
                  capture.Texts());
    }
}

TEST_F(TimeManagerTest, TheFirstFrameAfterAResetRunsExactlyOneFixedStepAtTimeZero)
{
    time->Update();
    EXPECT_TRUE(time->StepFixedTime());
    // The first step runs even though 0 + 0.02 lies beyond the frame time, and it leaves the fixed
    // clock at 0.
    EXPECT_EQ(0.0, time->GetFixedTime());
    EXPECT_EQ(0.0, time->GetCurTime());
    EXPECT_EQ(0.02f, time->GetDeltaTime());
    EXPECT_TRUE(time->IsInFixedStep());
    EXPECT_FALSE(time->StepFixedTime());
    EXPECT_FALSE(time->IsInFixedStep());

    // The second frame adds 0.02 s: exactly one more step.
    time->Update();
    // The next step would end exactly on the frame time, and a step that just fits counts as due.
    EXPECT_EQ(1, RunFixedSteps());
    EXPECT_EQ(static_cast<double>(0.02f), time->GetFixedTime());
}

TEST_F(TimeManagerTest, ATimeScaleOfZeroRunsOnlyTheFirstFixedStep)
{
    time->SetTimeScale(0.0f);
    time->Update();
    EXPECT_EQ(1, RunFixedSteps());
    for (int frame = 0; frame < 4; ++frame)
    {
        clock.Advance(0.05);
        time->Update();
        // The frame clock stays at 0, so the step to 0.02 never becomes due once the first step is
        // spent.
        EXPECT_EQ(0, RunFixedSteps());
        EXPECT_EQ(0.0f, time->GetDeltaTime());
        EXPECT_EQ(1.0f, time->GetInvDeltaTime());
    }
    EXPECT_EQ(0.0, time->GetCurTime());
}

TEST_F(TimeManagerTest, TwoAndAHalfStepsPerFrameCarryTheRemainder)
{
    // A capture rate of 20 adds exactly 0.05 s, 2.5 fixed steps, per frame.
    time->SetCaptureFramerate(20);
    time->Update();
    EXPECT_EQ(3, RunFixedSteps()); // the step at time 0, then 0.02 and 0.04
    // 0.02f lies below 0.02 and 0.05f above 0.05, so every second frame ends exactly on a
    // step and takes three.
    std::vector<int> counts;
    // The first of these frames ends at 0.10 and runs the steps to 0.06, 0.08 and 0.10; the second
    // ends at 0.15 and runs 0.12 and 0.14, leaving 0.01 over.
    for (int frame = 0; frame < 8; ++frame)
    {
        time->Update();
        counts.push_back(RunFixedSteps());
        // The fixed clock trails the frame clock by less than one step.
        EXPECT_LE(time->GetFixedTime(), time->GetDynamicTime().currentTime);
        EXPECT_GT(time->GetFixedTime() + time->GetFixedDeltaTime(), time->GetDynamicTime().currentTime);
    }
    EXPECT_EQ((std::vector<int>{3, 2, 3, 2, 3, 2, 3, 2}), counts);
}

TEST_F(TimeManagerTest, TheFixedStepLoopEndsForEveryFrameTime)
{
    RunFirstTwoFrames();
    // Uses up the first fixed step, which runs whatever the frame time is and would make the
    // counts below 1 instead of 0.
    RunFixedSteps();
    for (double broken : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
    {
        time->SetTime(broken);
        int steps = 0;
        while (time->StepFixedTime() && steps < 10)
            ++steps;
        EXPECT_EQ(0, steps);
        EXPECT_FALSE(time->IsInFixedStep());
    }
}

TEST_F(TimeManagerTest, LevelLoadsAndPausesMarkTheNextFrames)
{
    RunFirstTwoFrames();
    clock.Advance(1.0 / 3.0);
    time->Update();
    const double levelStart = time->GetCurTime();
    time->DidLoadLevel();
    EXPECT_EQ(0.0, time->GetTimeSinceLevelLoad());
    clock.Advance(1.0);
    time->Update();
    // A level load sets both marks: this Update only clears the first, and the next one steps by
    // 0.02, so the 1 s of loading never enters game time.
    EXPECT_EQ(levelStart, time->GetCurTime());
    time->Update();
    EXPECT_EQ(levelStart + 0.02f, time->GetCurTime());
    // Exact despite the subtraction: the sum, about 0.373, stays between 0.25 and 0.5 like the
    // level start, where a double keeps all the bits of 0.02f.
    EXPECT_EQ(static_cast<double>(0.02f), time->GetTimeSinceLevelLoad());

    // Sets only the fixed-step mark, so unlike after a level load the very next Update advances,
    // by 0.02 instead of the 2 s that passed.
    time->SetPauseMark();
    clock.Advance(2.0);
    const double beforePause = time->GetCurTime();
    time->Update();
    EXPECT_EQ(beforePause + 0.02f, time->GetCurTime());
}

TEST_F(TimeManagerTest, RealAndUnscaledTimeCountFromTheReset)
{
    clock.Set(50.0);
    // Takes 50 as the new origin; the manager was built with the clock at 100.
    time->ResetTime();
    time->SetTimeScale(0.5f);
    RunFirstTwoFrames();
    // The two frames after a reset return before unscaled time is updated.
    EXPECT_EQ(0.0, time->GetUnscaledTime());
    clock.Set(52.5);
    EXPECT_EQ(2.5, time->GetRealtimeSinceStartup());
    time->Update();
    EXPECT_EQ(2.5, time->GetUnscaledTime());
    // The first measured frame covers all the real time since the reset, with neither the maximum
    // timestep nor the scale of 0.5 applied.
    EXPECT_EQ(2.5, time->GetUnscaledDeltaTime());
    clock.Set(52.75);
    time->Update();
    EXPECT_EQ(2.75, time->GetUnscaledTime());
    EXPECT_EQ(0.25, time->GetUnscaledDeltaTime());
}

TEST(InverseWithThreshold, GivesOneForDeltasOfAtMostTheThreshold)
{
    EXPECT_EQ(50.0f, InverseWithThreshold(0.02f));
    // The threshold itself still gives 1, since only a larger delta is inverted.
    EXPECT_EQ(1.0f, InverseWithThreshold(1e-5f));
    EXPECT_EQ(1.0f, InverseWithThreshold(0.0f));
    EXPECT_EQ(1.0f, InverseWithThreshold(-0.5f));
    EXPECT_EQ(1.0f / 2e-5f, InverseWithThreshold(2e-5f));
}
} // namespace
