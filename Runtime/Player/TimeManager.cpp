#include "Runtime/Player/TimeManager.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/PlatformServices/PlatformServices.h"
#include "Runtime/Core/Utilities/Format.h"

namespace
{
// The step of the first advancing frame after a reset, a level load or a pause change.
constexpr float kFirstFrameStep = 0.02f;
// The shortest advance of one frame; a shorter measured frame still moves time this much.
constexpr double kMinimumFrameStep = 1e-5;
// A time scale this close to 1 uses the measured time without scaling it.
constexpr float kUnitTimeScaleTolerance = 1e-6f;
constexpr const char* kTimeScaleRangeError = "Time.timeScale is out of range. Needs to be between 0 and 100.";

float ClampFixedTimestep(float step)
{
    return step < TimeManager::kMinimumFixedTimestep ? TimeManager::kMinimumFixedTimestep
                                                     : std::min(TimeManager::kMaximumFixedTimestep, step);
}

// A non-finite setting from stored data would stop time or make the fixed-step loop run
// forever; it is replaced by the default.
void ReplaceNonFinite(float& value, float fallback, const char* name)
{
    if (std::isfinite(value))
        return;
    ErrorString(Format("TimeManager: %s is not a finite number; using %g instead.", name, fallback));
    value = fallback;
}
} // namespace

IMPLEMENT_OBJECT_SERIALIZE(TimeManager)

template <class TransferFunction> void TimeManager::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_FixedTime.deltaTime, "Fixed Timestep", kMetaSimpleEditor);
    transfer.Transfer(m_MaximumTimestep, "Maximum Allowed Timestep", kMetaSimpleEditor);
    transfer.Transfer(m_TimeScale, "m_TimeScale", kMetaSimpleEditor);
}

TimeManager::TimeManager(MemoryLabel label) : GlobalGameManager(label)
{
    m_FixedTime.deltaTime = kDefaultFixedTimestep;
    m_FixedTime.smoothDeltaTime = kDefaultFixedTimestep;
    ResetTime();
}

void TimeManager::ResetTime()
{
    m_DynamicTime.currentTime = 0.0;
    m_DynamicTime.previousTime = 0.0;
    m_DynamicTime.deltaTime = kFirstFrameStep;
    m_DynamicTime.inverseDeltaTime = 1.0f / kFirstFrameStep;
    m_DynamicTime.smoothDeltaTime = 0.0f;
    m_DynamicTime.smoothingWeight = 0.0f;

    m_FixedTime.currentTime = 0.0;
    m_FixedTime.previousTime = 0.0;
    m_FixedTime.inverseDeltaTime = 1.0f / m_FixedTime.deltaTime;

    m_ActiveTime = m_DynamicTime;

    m_SkipFirstFrame = true;
    m_UseFixedFirstStep = true;
    m_FirstFixedStep = true;
    m_FrameCount = 0;
    m_RenderFrameCount = 0;

    m_ZeroTime = GetTimeSinceStartup();
    m_StartupTime = m_ZeroTime;
    m_CaptureFramerate = 0;
    m_LevelLoadOffset = 0.0;
    m_UnscaledTime = 0.0;
    m_UnscaledDeltaTime = 0.0;
}

void TimeManager::Update()
{
    ++m_FrameCount;
    ++m_RenderFrameCount;

    if (m_CaptureFramerate >= 1)
    {
        const float step = (1.0f / static_cast<float>(m_CaptureFramerate)) * m_TimeScale;
        SetTime(m_DynamicTime.currentTime + step);
        return;
    }
    if (m_SkipFirstFrame)
    {
        m_SkipFirstFrame = false;
        return;
    }
    if (m_UseFixedFirstStep)
    {
        m_UseFixedFirstStep = false;
        SetTime(m_DynamicTime.currentTime + kFirstFrameStep * m_TimeScale);
        m_ActiveTime.smoothingWeight = 0.0f;
        m_DynamicTime.smoothingWeight = 0.0f;
        return;
    }

    const double now = GetTimeSinceStartup();
    const double unscaledTime = now - m_StartupTime;
    m_UnscaledDeltaTime = unscaledTime - m_UnscaledTime;
    m_UnscaledTime = unscaledTime;
    const double elapsed = (now - m_ZeroTime) - m_DynamicTime.currentTime;

    float step;
    if (elapsed > m_MaximumTimestep)
        step = m_MaximumTimestep * m_TimeScale;
    else if (elapsed < kMinimumFrameStep)
        step = static_cast<float>(kMinimumFrameStep) * m_TimeScale;
    else if (std::fabs(m_TimeScale - 1.0f) <= kUnitTimeScaleTolerance)
    {
        // Unscaled: the frame clock follows real time exactly, without the float rounding
        // of the scaled step, and the zero time stays where it is.
        AdvanceDynamicTime(now - m_ZeroTime);
        return;
    }
    else
        step = static_cast<float>(elapsed) * m_TimeScale;
    SetTime(m_DynamicTime.currentTime + step);
}

void TimeManager::AdvanceDynamicTime(double newTime)
{
    TimeRecord& time = m_DynamicTime;
    time.previousTime = time.currentTime;
    time.currentTime = newTime;
    time.deltaTime = static_cast<float>(time.currentTime - time.previousTime);
    time.inverseDeltaTime = InverseWithThreshold(time.deltaTime);
    time.smoothingWeight = time.smoothingWeight * 0.8f + 0.2f;
    const float newShare = 0.2f / time.smoothingWeight;
    time.smoothDeltaTime = time.deltaTime * newShare + time.smoothDeltaTime * (1.0f - newShare);
    m_ActiveTime = time;
}

void TimeManager::SetTime(double newTime)
{
    AdvanceDynamicTime(newTime);
    m_ZeroTime = GetTimeSinceStartup() - m_DynamicTime.currentTime;
}

bool TimeManager::StepFixedTime()
{
    const double next = m_FixedTime.currentTime + m_FixedTime.deltaTime;
    // Behind while a whole step fits before the frame time. A frame time that is not finite,
    // or a fixed clock so large that a step no longer changes it, never is: the loop that
    // calls this must end.
    const bool behind = std::isfinite(m_DynamicTime.currentTime) && next <= m_DynamicTime.currentTime &&
                        next > m_FixedTime.currentTime;
    if (!behind && !m_FirstFixedStep)
    {
        m_ActiveTime = m_DynamicTime;
        m_InFixedStep = false;
        return false;
    }
    m_FixedTime.previousTime = m_FixedTime.currentTime;
    if (!m_FirstFixedStep)
        m_FixedTime.currentTime = next;
    m_ActiveTime = m_FixedTime;
    m_InFixedStep = true;
    m_FirstFixedStep = false;
    return true;
}

void TimeManager::DidLoadLevel()
{
    m_LevelLoadOffset = -m_DynamicTime.currentTime;
    m_SkipFirstFrame = true;
    m_UseFixedFirstStep = true;
}

void TimeManager::SetFixedTimestep(float step)
{
    if (!std::isfinite(step))
    {
        ErrorString("Time.fixedDeltaTime must be a finite number.");
        return;
    }
    step = ClampFixedTimestep(step);
    m_FixedTime.deltaTime = step;
    m_FixedTime.smoothDeltaTime = step;
    m_FixedTime.inverseDeltaTime = 1.0f / step;
    m_MaximumTimestep = std::max(m_MaximumTimestep, step);
}

void TimeManager::SetMaximumAllowedTimestep(float step)
{
    if (!std::isfinite(step))
    {
        ErrorString("Time.maximumDeltaTime must be a finite number.");
        return;
    }
    m_MaximumTimestep = m_FixedTime.deltaTime > step ? m_FixedTime.deltaTime : step;
}

void TimeManager::SetTimeScale(float scale)
{
    if (scale >= 0.0f && scale <= kMaximumTimeScale)
        m_TimeScale = scale;
    else
        ErrorString(kTimeScaleRangeError);
}

double TimeManager::GetRealtimeSinceStartup() const
{
    return GetTimeSinceStartup() - m_StartupTime;
}

void TimeManager::PostLoad(int32_t mode)
{
    GlobalGameManager::PostLoad(mode);
    m_FixedTime.inverseDeltaTime = 1.0f / m_FixedTime.deltaTime;
    m_FixedTime.smoothDeltaTime = m_FixedTime.deltaTime;
}

void TimeManager::CheckConsistency()
{
    GlobalGameManager::CheckConsistency();
    ReplaceNonFinite(m_FixedTime.deltaTime, kDefaultFixedTimestep, "Fixed Timestep");
    ReplaceNonFinite(m_MaximumTimestep, kDefaultMaximumTimestep, "Maximum Allowed Timestep");
    ReplaceNonFinite(m_TimeScale, 1.0f, "m_TimeScale");
    // Beyond the range scripts may set, one frame could owe the fixed-step loop more steps
    // than it can run.
    if (m_TimeScale < 0.0f || m_TimeScale > kMaximumTimeScale)
    {
        ErrorString(kTimeScaleRangeError);
        m_TimeScale = std::clamp(m_TimeScale, 0.0f, kMaximumTimeScale);
    }
    m_FixedTime.deltaTime = ClampFixedTimestep(m_FixedTime.deltaTime);
    m_MaximumTimestep = std::max(m_MaximumTimestep, m_FixedTime.deltaTime);
}

TimeManager& GetTimeManager()
{
    Object* manager = GetManagerPtrFromContext(kTimeManagerIndex);
    VexelAssert(manager != nullptr);
    return *static_cast<TimeManager*>(manager);
}
