// VexelEngine.Time: the time manager's clocks, counters and settings. Times are kept in
// double precision and narrowed to float when read; the setters go through the time
// manager, which clamps them and refuses values out of range or not finite (logged).

#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Scripting/CoreBindings/Internal/BindingTables.h"

namespace
{
// A constant pointer to the accessor, not to the manager, so it can be a template argument and the
// manager is looked up through it.
constexpr auto kTime = &GetTimeManager;

// Makes one plain function for each clock named in the template argument, with the signature the
// call table needs and no object to pass.
template <double (TimeManager::*Clock)() const> float ClockAsFloat()
{
    // A float has 24 significant bits, so its steps grow with the value: past 131072 seconds,
    // about 36 hours, neighbouring values are 1/64 second apart. The manager's own double is not
    // touched by this.
    return static_cast<float>((GetTimeManager().*Clock)());
}

const ScriptingClassCalls kTimeClass("VexelEngine.Time");

// Members that return double go through ClockAsFloat; the others use the general getter and
// setter. The unscaled delta is in the first group although the plain delta is not. Script names
// and native names differ in places: set_fixedDeltaTime ends in SetFixedTimestep.
const ScriptingInternalCall kTimeCalls[] = {
    kTimeClass.Call("get_time", &ClockAsFloat<&TimeManager::GetCurTime>),
    kTimeClass.Call("get_timeSinceLevelLoad", &ClockAsFloat<&TimeManager::GetTimeSinceLevelLoad>),
    kTimeClass.Call("get_deltaTime", ScriptingGetter<kTime, &TimeManager::GetDeltaTime>),
    kTimeClass.Call("get_smoothDeltaTime", ScriptingGetter<kTime, &TimeManager::GetSmoothDeltaTime>),
    kTimeClass.Call("get_fixedTime", &ClockAsFloat<&TimeManager::GetFixedTime>),
    kTimeClass.Call("get_unscaledTime", &ClockAsFloat<&TimeManager::GetUnscaledTime>),
    kTimeClass.Call("get_unscaledDeltaTime", &ClockAsFloat<&TimeManager::GetUnscaledDeltaTime>),
    kTimeClass.Call("get_realtimeSinceStartup", &ClockAsFloat<&TimeManager::GetRealtimeSinceStartup>),
    kTimeClass.Call("get_fixedDeltaTime", ScriptingGetter<kTime, &TimeManager::GetFixedDeltaTime>),
    kTimeClass.Call("set_fixedDeltaTime", ScriptingSetter<kTime, &TimeManager::SetFixedTimestep>),
    kTimeClass.Call("get_maximumDeltaTime", ScriptingGetter<kTime, &TimeManager::GetMaximumTimestep>),
    kTimeClass.Call("set_maximumDeltaTime", ScriptingSetter<kTime, &TimeManager::SetMaximumAllowedTimestep>),
    kTimeClass.Call("get_timeScale", ScriptingGetter<kTime, &TimeManager::GetTimeScale>),
    kTimeClass.Call("set_timeScale", ScriptingSetter<kTime, &TimeManager::SetTimeScale>),
    kTimeClass.Call("get_frameCount", ScriptingGetter<kTime, &TimeManager::GetFrameCount>),
    kTimeClass.Call("get_renderedFrameCount", ScriptingGetter<kTime, &TimeManager::GetRenderFrameCount>),
    kTimeClass.Call("get_captureFramerate", ScriptingGetter<kTime, &TimeManager::GetCaptureFramerate>),
    kTimeClass.Call("set_captureFramerate", ScriptingSetter<kTime, &TimeManager::SetCaptureFramerate>),
};
} // namespace

void AddTimeInternalCalls()
{
    AddScriptingInternalCalls(kTimeCalls);
}
