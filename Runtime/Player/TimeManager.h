#pragma once

// The global manager that owns game time: the per-frame clock scripts read as time and
// delta time, the fixed-step clock the player loop's fixed-step loop advances, the time
// scale, the frame counters and the real-time origins. Real time is GetTimeSinceStartup of
// the platform services, so tests drive it with a clock of their own.
//
// The player loop calls Update once per frame and then StepFixedTime until it returns
// false; level loading and pause changes mark it so that the next frames advance by a
// fixed amount. Main thread only.

#include <cstdint>

#include "Runtime/Core/Objects/Managers/GameManager.h"
#include "Runtime/Serialize/ObjectTransfer.h"

// 1 / x, or 1 when x is 1e-5 or less (a zero or negative delta has no useful inverse).
inline float InverseWithThreshold(float x)
{
    return x > 1e-5f ? 1.0f / x : 1.0f;
}

class TimeManager : public GlobalGameManager
{
public:
    static constexpr float kDefaultFixedTimestep = 0.02f;
    static constexpr float kDefaultMaximumTimestep = 1.0f / 3.0f;
    static constexpr float kMinimumFixedTimestep = 0.0001f;
    static constexpr float kMaximumFixedTimestep = 10.0f;
    static constexpr float kMaximumTimeScale = 100.0f;

    // The values of one clock.
    struct TimeRecord
    {
        double currentTime = 0.0;
        double previousTime = 0.0;
        float deltaTime = 0.0f;
        float smoothDeltaTime = 0.0f;
        // Grows towards 1; at 0 the next smoothed delta equals the delta.
        float smoothingWeight = 0.0f;
        float inverseDeltaTime = 0.0f;
    };

    // Sets the defaults, then ResetTime.
    explicit TimeManager(MemoryLabel label);

    // Stored: "Fixed Timestep", "Maximum Allowed Timestep" and "m_TimeScale".
    DECLARE_OBJECT_SERIALIZE(TimeManager)
    int32_t GetClassID() const override { return ClassID::TimeManager; }
    // After reading: the fixed clock's inverse and smoothed delta follow its step.
    void PostLoad(int32_t mode) override;
    // Brings stored settings into range: the fixed step clamped, the maximum step at least
    // the fixed step, the scale within [0, 100]; a setting that is not finite (logged) falls
    // back to its default.
    void CheckConsistency() override;

    // The per-frame advance.
    virtual void Update();
    // True when a fixed step is to run now; the active clock is then the fixed one.
    bool StepFixedTime();
    // Advances the frame clock to newTime and makes it the active clock.
    void SetTime(double newTime);
    void ResetTime();
    void DidLoadLevel();
    void SetPauseMark() { m_UseFixedFirstStep = true; }

    // Clamped to [kMinimumFixedTimestep, kMaximumFixedTimestep]; raises the maximum
    // timestep to it. A value that is not finite is refused with an error.
    void SetFixedTimestep(float step);
    // Never below the fixed step. A value that is not finite is refused with an error.
    void SetMaximumAllowedTimestep(float step);
    // Accepted in [0, 100]; anything else (NaN included) is refused with an error.
    void SetTimeScale(float scale);
    void SetCaptureFramerate(int32_t framerate) { m_CaptureFramerate = framerate; }

    // What scripts read.
    double GetCurTime() const { return m_ActiveTime.currentTime; }
    float GetDeltaTime() const { return m_ActiveTime.deltaTime; }
    float GetSmoothDeltaTime() const { return m_ActiveTime.smoothDeltaTime; }
    float GetInvDeltaTime() const { return m_ActiveTime.inverseDeltaTime; }
    double GetFixedTime() const { return m_FixedTime.currentTime; }
    float GetFixedDeltaTime() const { return m_FixedTime.deltaTime; }
    float GetMaximumTimestep() const { return m_MaximumTimestep; }
    float GetTimeScale() const { return m_TimeScale; }
    double GetTimeSinceLevelLoad() const { return m_ActiveTime.currentTime + m_LevelLoadOffset; }
    double GetUnscaledTime() const { return m_UnscaledTime; }
    double GetUnscaledDeltaTime() const { return m_UnscaledDeltaTime; }
    int32_t GetFrameCount() const { return m_FrameCount; }
    int32_t GetRenderFrameCount() const { return m_RenderFrameCount; }
    int32_t GetCaptureFramerate() const { return m_CaptureFramerate; }
    // Real time minus the start-up time.
    double GetRealtimeSinceStartup() const;
    bool IsInFixedStep() const { return m_InFixedStep; }

    const TimeRecord& GetDynamicTime() const { return m_DynamicTime; }
    const TimeRecord& GetActiveTime() const { return m_ActiveTime; }
    const TimeRecord& GetFixedTimeRecord() const { return m_FixedTime; }

private:
    // SetTime without rewriting the zero time.
    void AdvanceDynamicTime(double newTime);

    // Its delta time is the fixed step ("Fixed Timestep"), its smoothed delta a copy.
    TimeRecord m_FixedTime;
    TimeRecord m_DynamicTime;
    // The dynamic record between fixed steps, the fixed record during them.
    TimeRecord m_ActiveTime;
    // The next Update only clears it.
    bool m_SkipFirstFrame = true;
    // The next advancing Update steps by 0.02 s times the time scale.
    bool m_UseFixedFirstStep = true;
    // The next StepFixedTime runs a step without advancing the fixed clock.
    bool m_FirstFixedStep = true;
    int32_t m_FrameCount = 0;
    int32_t m_RenderFrameCount = 0;
    // From 1 up, every frame advances by exactly 1 / m_CaptureFramerate times the scale.
    int32_t m_CaptureFramerate = 0;
    // Real time at which game time was 0.
    double m_ZeroTime = 0.0;
    // Origin of the real time since start-up and of unscaled time.
    double m_StartupTime = 0.0;
    // Minus the frame time at the last level load.
    double m_LevelLoadOffset = 0.0;
    double m_UnscaledTime = 0.0;
    double m_UnscaledDeltaTime = 0.0;
    bool m_InFixedStep = false;
    float m_TimeScale = 1.0f;
    // The largest real-time span one frame may add before scaling.
    float m_MaximumTimestep = kDefaultMaximumTimestep;
};

// The manager at manager-context index 7; it must exist.
TimeManager& GetTimeManager();
