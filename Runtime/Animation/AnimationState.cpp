/*
 * Runs one clip for the animation component: its time, weight, fades and events.
 * UpdateAnimationState is the step per update; it advances the time by the wrap mode, firing the
 * events passed on the way, then moves the fade, which may stop the state. m_Time runs on
 * unwrapped while m_WrappedTime is the place inside the clip. Event callbacks may change the state
 * in mid-step, so m_WrappedTimeWasSet tells the running step to keep their time, and the cursor
 * state tells whether m_EventCursor still fits. Dirty bits ask the component to rebind or sort
 * again.
 */
#include "Runtime/Animation/AnimationState.h"

#include <cmath>
#include <limits>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
constexpr float kUnboundedStop = std::numeric_limits<float>::infinity();
constexpr float kInstantFadeLength = 0.001f;
// As a factor on the weight difference this closes any gap in 0.00001 seconds, which in practice
// is the next update.
constexpr float kInstantFadeSpeed = 100000.0f;
constexpr float kSameTargetWeight = 0.0001f;
constexpr float kStalledFadeSpeed = 0.0001f;

int Sign(float value)
{
    return value > 0.0f ? 1 : (value < 0.0f ? -1 : 0);
}

// Default and Once both end, but only Once also clamps its time; ClampForever clamps without
// ending.
bool StopsAtEnd(int32_t mode)
{
    return mode == kWrapDefault || mode == kWrapOnce;
}
bool Clamps(int32_t mode)
{
    return mode == kWrapOnce || mode == kWrapClampForever;
}
} // namespace

AnimationState::AnimationState()
{
    // The clip's listener list holds these links, and OnAnimationClipChanged finds the state
    // through this pointer.
    m_ClipLink.state = this;
}

namespace
{
AnimationState::WrapperReleaseHook s_WrapperReleaseHook = nullptr;
}

AnimationState::~AnimationState()
{
    // Leaves the clip's listener list before the memory goes, or the clip would later walk into a
    // dead link.
    m_ClipLink.Unlink();
    m_MixingTransforms.clear();
    // A borrowed lookup belongs to another state and must be left alone.
    if ((m_Flags & kOwnsCurveLookup) != 0)
        delete m_CurveLookup;
    // The script API clears the wrapper's reference and releases the handle with the
    // managed runtime, which lies above this subsystem.
    if (m_ScriptWrapperHandle != 0 && s_WrapperReleaseHook != nullptr)
        s_WrapperReleaseHook(*this);
    m_ScriptWrapperHandle = 0;
}

void AnimationState::SetWrapperReleaseHook(WrapperReleaseHook hook)
{
    s_WrapperReleaseHook = hook;
}

void AnimationState::Reset()
{
    m_Name.clear();
    m_ParentName.clear();
    m_MixingTransforms.clear();
    m_Clip = nullptr;
    m_ClipLink.Unlink();
    if ((m_Flags & kOwnsCurveLookup) != 0)
        delete m_CurveLookup;
    m_CurveLookup = nullptr;
    // Cleared last, because the ownership bit is still read above.
    m_Flags = 0;
}

// Needs a clip. The range and the event flag are cached here, so they have to be taken again
// whenever the clip changes.
void AnimationState::TakeClipRange()
{
    const std::pair<float, float> range = m_Clip->GetRange();
    m_ClipRangeStart = range.first;
    m_ClipRangeEnd = range.second;
    SetFlag(kHasEvents, m_Clip->HasAnimationEvents());
}

// With a null clip the name and the cached range are left as they were and no listener is linked.
void AnimationState::Init(const core::string& name, AnimationClip* clip, double now, int32_t wrapMode,
                          bool isClone)
{
    m_Clip = clip;
    SetFlag(kIsClone, isClone);
    SetFlag(kHasEvents, false);
    if (clip != nullptr)
    {
        TakeClipRange();
        clip->GetListeners().PushBack(m_ClipLink);
        m_Name = name;
    }
    m_BlendMode = 0;
    m_Weight = 0.0f;
    m_WrappedTime = 0.0f;
    m_FadeLength = 0.0f;
    m_EventCursor = -1;
    m_Time = 0.0;
    m_LastUpdateTime = now;
    m_Layer = 0;
    m_Speed = 1.0f;
    m_EffectiveSpeed = 1.0f;
    m_Flags &= static_cast<uint16_t>(
        ~(kFading | kEnabled | kStopWhenFadedOut | kQueuedClone | kAutoFadeStarted | kDeleteOnNextUpdate));
    // Derives the wrapped time and the stop time, so the range, m_Time and m_Speed must be set
    // before it.
    SetWrapMode(wrapMode);
    m_Time = 0.0;
    m_WrappedTime = WrapTime(0.0f);
    SetCursorState(kCursorResync);
    // A new state has neither a lookup nor a place in the order, so it asks for both.
    m_DirtyMask = kRebindDirty | kLayersDirty;
}

// Times inside [start, end) come back unchanged. Outside, the clamping modes answer the nearer
// end, Loop and PingPong fold the time back, and other modes return it as it is.
float WrapAnimationTime(float time, float start, float end, int32_t wrapMode)
{
    if (time >= end)
    {
        if (Clamps(wrapMode))
            return end;
    }
    else if (time < start)
    {
        if (Clamps(wrapMode))
            return start;
    }
    else
        return time;

    const float length = end - start;
    if (wrapMode == kWrapLoop)
    {
        if (length <= 0.0f)
            return start;
        // For the range 1 to 3, time 6 gives 1 + 5 - 2 * 2 = 2. The end itself folds to the start.
        return start + (time - start) - length * std::floor((time - start) / length);
    }
    if (wrapMode == kWrapPingPong)
    {
        if (length <= 0.0f)
            return start;
        // r is the distance from the turning point at the end, negative before it. For the range 0
        // to 2, time 3 gives r = 1 and the result 1, on the way back.
        const float r =
            (time - start) - 2.0f * length * std::floor((time - start) / (2.0f * length)) - length;
        return start + (length - std::fabs(r));
    }
    return time;
}

float AnimationState::WrapTime(float time) const
{
    return WrapAnimationTime(time, m_ClipRangeStart, m_ClipRangeEnd, m_WrapMode);
}

// Numbers the runs through the range: even ones go from start to end, odd ones back. Rounding down
// keeps this true below the start: for the range 0 to 2, time -0.5 lies in pass -1. Callers
// compare the remainder with 0, as it is -1 for negative odd passes.
int64_t AnimationState::PingPongPass(double time) const
{
    const double length = static_cast<double>(m_ClipRangeEnd) - m_ClipRangeStart;
    if (length <= 0.0)
        return 0;
    return static_cast<int64_t>(std::floor((time - m_ClipRangeStart) / length));
}

// The time at which UpdateFading lets the state end: the range's end, or its start when playing
// backwards. Modes that don't end get an infinity in the direction of play, which is not reached.
void AnimationState::UpdateStopTime()
{
    if (StopsAtEnd(m_WrapMode))
        m_StopTime = m_Speed >= 0.0f ? m_ClipRangeEnd : m_ClipRangeStart;
    else
        m_StopTime = m_Speed >= 0.0f ? kUnboundedStop : -kUnboundedStop;
}

void AnimationState::SetEnabled(bool enabled)
{
    // Restarts the clock, so the time spent disabled doesn't count as elapsed in the next update.
    if (enabled && !GetEnabled())
        m_LastUpdateTime = GetTimeManager().GetCurTime();
    SetFlag(kEnabled, enabled);
}

void AnimationState::SetTime(float seconds)
{
    m_Time = seconds;
    m_WrappedTime = WrapTime(seconds);
    // When an event callback calls this, the mark makes the running step end and keep this time
    // instead of its own.
    m_WrappedTimeWasSet = true;
    SetCursorState(kCursorResync);
}

void AnimationState::SetWrapMode(int32_t mode)
{
    m_WrapMode = mode;
    m_WrappedTime = WrapTime(static_cast<float>(m_Time));
    UpdateStopTime();
}

void AnimationState::SetSpeed(float speed)
{
    // The state was halted on an event that has already fired. Stepping the cursor past it keeps
    // it from firing twice: from event 3 it goes on with 4 forwards or 2 backwards.
    if (GetCursorState() == kCursorWaitOnEvent && speed != 0.0f)
    {
        int32_t direction = speed > 0.0f ? 1 : -1;
        // In odd ping-pong passes the clip time falls while the unwrapped time rises, so the
        // neighbour lies on the other side.
        if (m_WrapMode == kWrapPingPong && PingPongPass(m_Time) % 2 != 0)
            direction = -direction;
        SetCursorState(kCursorValid);
        m_EventCursor += direction;
    }
    else if (Sign(speed) != Sign(m_Speed))
        SetCursorState(kCursorResync);
    m_Speed = speed;
    m_EffectiveSpeed = speed;
    UpdateStopTime();
}

void AnimationState::FadeTo(float targetWeight, float fadeLength, bool stopWhenFaded)
{
    // The speed is weight per second: from 0.2 to 1 in 0.4 seconds is 2.
    const float speed = fadeLength > kInstantFadeLength ? (targetWeight - m_Weight) / fadeLength
                                                        : (targetWeight - m_Weight) * kInstantFadeSpeed;
    // A repeated call towards the same target keeps the faster speed already running. Otherwise
    // calling this every frame would slow the fade each time, as the remaining gap shrinks while
    // the length stays the same.
    const bool sameFade = (m_Flags & kFading) != 0 &&
                          std::fabs(m_TargetWeight - targetWeight) < kSameTargetWeight &&
                          std::fabs(m_FadeSpeed) > std::fabs(speed);
    if (!sameFade)
        m_FadeSpeed = speed;
    // With the weight already at its target the speed would be 0 and StepFade would not see the
    // target passed. The large speed ends such a fade at the next step that has elapsed time.
    if (std::fabs(m_FadeSpeed) < kStalledFadeSpeed)
        m_FadeSpeed = kInstantFadeSpeed;
    m_TargetWeight = targetWeight;
    SetFlag(kStopWhenFadedOut | kAutoFadeStarted, false);
    SetFlag(kFading, true);
    SetFlag(kStopWhenFadedOut, stopWhenFaded);
}

void AnimationState::SetWeightImmediate(float weight, bool stopWhenFaded)
{
    m_Weight = weight;
    SetFlag(kFading | kAutoFadeStarted, false);
    SetFlag(kStopWhenFadedOut, stopWhenFaded);
}

void AnimationState::Stop()
{
    // Read before the flags are cleared: only a clone that was actually running is marked for
    // deletion here.
    if (GetEnabled() && (m_Flags & kQueuedClone) != 0)
        SetFlag(kDeleteOnNextUpdate, true);
    SetFlag(kEnabled, false);
    m_Time = 0.0;
    m_WrappedTime = WrapTime(0.0f);
    m_WrappedTimeWasSet = true;
    SetFlag(kFading | kEnabled | kStopWhenFadedOut, false);
    SetCursorState(kCursorResync);
}

// Moves the weight and ends the fade once it has passed the target, in either direction: 0.9 at
// speed 2 for 0.1 seconds gives 1.1 and is set back to a target of 1. True only when the end of
// the fade also stopped the state.
bool AnimationState::StepFade(float elapsed, bool instant)
{
    m_Weight += m_FadeSpeed * elapsed;
    const bool ended = instant || (m_FadeSpeed > 0.0f && m_Weight > m_TargetWeight) ||
                       (m_FadeSpeed <= 0.0f && m_Weight < m_TargetWeight);
    if (!ended)
        return false;
    m_Weight = m_TargetWeight;
    SetFlag(kFading | kAutoFadeStarted, false);
    if ((m_Flags & kStopWhenFadedOut) == 0)
        return false;
    // Stop resets the wrapped time, so the place where the state ended is saved first.
    m_StopSamplingTime = m_WrappedTime;
    Stop();
    return true;
}

bool AnimationState::UpdateFading(float elapsed)
{
    if (StopsAtEnd(m_WrapMode) && (m_Flags & kAutoFadeStarted) == 0)
    {
        // How far the time is into the final stretch of m_FadeLength before the stop time. With
        // the stop at 2, a fade of 0.3 and time 1.8, it is 0.1. Backwards play mirrors this at the
        // start.
        const double overshoot =
            m_Speed >= 0.0f ? m_Time - (m_StopTime - m_FadeLength) : (m_StopTime + m_FadeLength) - m_Time;
        if (overshoot > 0.0)
        {
            FadeTo(0.0f, m_FadeLength, true);
            // FadeTo clears this flag, so it is set afterwards; it keeps the automatic fade from
            // being started again in the next update.
            SetFlag(kAutoFadeStarted, true);
            // The fade should have begun that much earlier, so this part is made up for at once.
            // With a fade length of 0 it ends immediately.
            if (StepFade(static_cast<float>(overshoot), m_FadeLength == 0.0f))
                return true;
        }
    }
    if ((m_Flags & kFading) != 0)
        return StepFade(elapsed, false);
    return false;
}

// Fires the events from the cursor up to and including time to, in the direction of play, and
// relies on the clip's events ascending in time. False means the step must not go on: the state
// waits on an event, or a callback moved, turned or stopped it or took its clip. Callers then skip
// their second pass.
bool AnimationState::FireEvents(float to, bool forward, Object& component, const EventPass& pass)
{
    const AnimationClip::Events& events = m_Clip->GetEvents();
    const int32_t count = static_cast<int32_t>(events.size());
    const uint16_t cursorState = GetCursorState();
    if (cursorState == kCursorWaitOnEvent)
        return false;
    if (cursorState == kCursorResync || cursorState == kCursorNoEvent)
    {
        // Finds the first event at or beyond the current place in the direction of play.
        // m_WrappedTime still holds the time before this step, so events passed during the step
        // are found.
        int32_t found = forward ? 0 : count - 1;
        if (forward)
            while (found < count && events[static_cast<size_t>(found)].time < m_WrappedTime)
                ++found;
        else
            while (found >= 0 && events[static_cast<size_t>(found)].time > m_WrappedTime)
                --found;
        if (found < 0 || found >= count)
        {
            // Nothing lies ahead, also when the list is empty. The pass counts as completed, and
            // the next call searches again.
            SetCursorState(kCursorNoEvent);
            return true;
        }
        m_EventCursor = found;
        SetCursorState(kCursorValid);
    }

    const AnimationClip::EventSender sender = AnimationClip::GetEventSender();
    // A callback may add or remove events: the list's size is read again for every event.
    while (m_EventCursor >= 0 && m_Clip != nullptr && m_EventCursor < static_cast<int32_t>(events.size()))
    {
        const AnimationEvent& stored = events[static_cast<size_t>(m_EventCursor)];
        if (forward ? stored.time > to : stored.time < to)
            break;
        // Taken before the callback, since stored refers into a list that the callback may change.
        const float at = stored.time;
        const int sign = Sign(m_EffectiveSpeed);
        if (sender != nullptr)
        {
            AnimationEvent event = stored;
            event.stateSender = this;
            sender(event, this, &component);
        }
        // The callback set a time or stopped the state, and that has already asked for a new
        // cursor search, so the cursor is not moved here.
        if (m_WrappedTimeWasSet || m_Clip == nullptr)
            return false;
        if (Sign(m_EffectiveSpeed) != sign)
        {
            // The callback stopped or turned the state on this event: it stays there, and
            // goes on from the neighbouring event in its new direction.
            m_WrappedTime = at;
            // Converts the event's clip time to unwrapped time through the pass's known pair. In a
            // falling pass with time 3 at clip time 1, an event at 1.5 lies at 3 - 0.5 = 2.5.
            m_Time = pass.rising ? pass.time + (at - pass.clipTime) : pass.time - (at - pass.clipTime);
            m_WrappedTimeWasSet = true;
            // Standing still, the direction to go on is unknown; SetSpeed moves the cursor once
            // there is one.
            if (m_EffectiveSpeed == 0.0f)
                SetCursorState(kCursorWaitOnEvent);
            else
            {
                m_EventCursor += forward ? -1 : 1;
                SetCursorState(kCursorValid);
            }
            return false;
        }
        m_EventCursor += forward ? 1 : -1;
    }
    return true;
}

void AnimationState::AdvanceWithEvents(float delta, Object& component)
{
    // The pass that starts where the state was, rising with the unwrapped time.
    const EventPass fromOld{m_Time, m_WrappedTime, true};
    // Only the unwrapped time moves now. m_WrappedTime keeps its old value until the events have
    // fired, because FireEvents searches from it.
    m_Time += delta;
    float wrapped = m_WrappedTime + delta;
    const bool forward = m_EffectiveSpeed >= 0.0f;
    const bool events = (m_Flags & kHasEvents) != 0 && m_Clip != nullptr;
    const float start = m_ClipRangeStart;
    const float end = m_ClipRangeEnd;
    const int32_t lastEvent = events ? static_cast<int32_t>(m_Clip->GetEvents().size()) - 1 : -1;
    // Cleared before any event fires, so that afterwards it is set only if this step's callbacks
    // set the time.
    m_WrappedTimeWasSet = false;

    switch (m_WrapMode)
    {
    case kWrapDefault:
        if (events)
            FireEvents(wrapped, forward, component, fromOld);
        break;
    case kWrapOnce:
    case kWrapClampForever:
    {
        const double clamped = m_Time >= end ? end : (m_Time < start ? start : m_Time);
        wrapped = static_cast<float>(clamped);
        // Inside the range the clip time is the unwrapped time.
        if (events)
            FireEvents(static_cast<float>(m_Time), forward, component, EventPass{start, start, true});
        break;
    }
    case kWrapLoop:
        wrapped = AdvanceLoop(wrapped, forward, lastEvent, events, fromOld, component);
        break;
    case kWrapPingPong:
        wrapped = AdvancePingPong(delta, forward, lastEvent, events, fromOld, component);
        break;
    default:
        ErrorString("Unknown wrapMode");
        break;
    }

    // A time chosen by a callback wins over the one computed here.
    if (!m_WrappedTimeWasSet)
        m_WrappedTime = wrapped;
}

// Folds the time into the range and fires the events passed. When the step crosses the end this
// takes two passes: from time 1.8 by 0.5 in the range 0 to 2, first the events up to 2, then those
// from the first event up to 0.3. Backwards play does the same across the start.
float AnimationState::AdvanceLoop(float wrapped, bool forward, int32_t lastEvent, bool events,
                                  const EventPass& fromOld, Object& component)
{
    const float start = m_ClipRangeStart;
    const float end = m_ClipRangeEnd;
    const bool pastEnd = wrapped >= end;
    const bool pastStart = wrapped < start;
    if (pastEnd || pastStart)
    {
        const double length = static_cast<double>(end) - start;
        const double offset = m_Time - start;
        // Worked out from m_Time in double precision instead of the float sum, so rounding doesn't
        // add up over many loops. An empty range stays at its start.
        wrapped =
            length > 0.0 ? static_cast<float>(start + offset - length * std::floor(offset / length)) : start;
    }
    if (!events)
        return wrapped;
    // The last pass ends at the state's time and wrapped time.
    const EventPass toNew{m_Time, wrapped, true};
    if (pastEnd && forward)
    {
        if (FireEvents(end, true, component, fromOld))
        {
            // The cursor is set directly rather than searched, as m_WrappedTime still holds the
            // time before the wrap.
            m_EventCursor = 0;
            SetCursorState(kCursorValid);
            FireEvents(wrapped, true, component, toNew);
        }
    }
    else if (pastStart && !forward)
    {
        if (FireEvents(start, false, component, fromOld))
        {
            m_EventCursor = lastEvent;
            SetCursorState(kCursorValid);
            FireEvents(wrapped, false, component, toNew);
        }
    }
    else
        FireEvents(wrapped, forward, component, fromOld);
    return wrapped;
}

float AnimationState::AdvancePingPong(float delta, bool forward, int32_t lastEvent, bool events,
                                      const EventPass& fromOld, Object& component)
{
    const float start = m_ClipRangeStart;
    const float end = m_ClipRangeEnd;
    const float wrapped = WrapTime(static_cast<float>(m_Time));
    if (!events)
        return wrapped;
    const int64_t oldPass = PingPongPass(m_Time - delta);
    const int64_t newPass = PingPongPass(m_Time);
    // Forward play runs up the clip in even passes and down in odd ones; backward play is the
    // reverse.
    const bool newRunsForward = forward == (newPass % 2 == 0);
    const AnimationClip::Events& clipEvents = m_Clip->GetEvents();
    // The clip time falls with the unwrapped time in the odd passes.
    const EventPass oldPassFrom{fromOld.time, fromOld.clipTime, oldPass % 2 == 0};
    const EventPass newPassTo{m_Time, wrapped, newPass % 2 == 0};
    if (oldPass == newPass)
        FireEvents(wrapped, newRunsForward, component, newPassTo);
    else if (!newRunsForward)
    {
        // The new pass runs down, so the turn was at the end: the events up to there fire first,
        // then those on the way back.
        if (FireEvents(end, true, component, oldPassFrom))
        {
            const bool lastAtEnd = clipEvents.back().time == end;
            // An event exactly at the end has just fired in the rising pass, so the way back
            // begins with the one before it.
            m_EventCursor = lastAtEnd ? lastEvent - 1 : lastEvent;
            SetCursorState(kCursorValid);
            FireEvents(wrapped, false, component, newPassTo);
        }
    }
    else if (FireEvents(start, false, component, oldPassFrom))
    {
        const bool firstAtStart = clipEvents.front().time == start;
        // The same at the start: an event lying exactly there fired on the way down and is skipped
        // on the way up.
        m_EventCursor = firstAtStart ? 1 : 0;
        SetCursorState(kCursorValid);
        FireEvents(wrapped, true, component, newPassTo);
    }
    return wrapped;
}

// Answers whether a fade stopped the state in this step. The clip time advances by the effective
// speed, but the fade uses the plain elapsed time, so a state at speed 0 still fades.
bool AnimationState::UpdateAnimationState(double now, Object& component)
{
    const float elapsed = static_cast<float>(now - m_LastUpdateTime);
    m_LastUpdateTime = now;
    const float delta = elapsed * m_EffectiveSpeed;
    if (delta != 0.0f)
        AdvanceWithEvents(delta, component);
    return UpdateFading(elapsed);
}

void AnimationState::AddMixingTransform(Transform& transform, bool recursive)
{
    m_MixingTransforms.insert(std::make_pair(transform.GetInstanceID(), recursive));
    // The mixing list is applied while Rebind builds the lookups, so a change shows only after a
    // rebind.
    m_DirtyMask |= kRebindDirty;
}

void AnimationState::RemoveMixingTransform(Transform& transform)
{
    if (m_MixingTransforms.erase(transform.GetInstanceID()) == 0)
        ErrorString(
            Format("RemoveMixingTransform couldn't find transform '%s' in a list of mixing transforms. You "
                   "can only remove transforms that have been added through AddMixingTransform",
                   transform.GetName())
                .c_str());
    m_DirtyMask |= kRebindDirty;
}

// An empty list mixes everything. Otherwise a plain entry matches just its own transform, and a
// recursive one also everything below it, found by climbing from the transform through its
// parents.
bool AnimationState::ShouldMixTransform(Transform& transform) const
{
    if (m_MixingTransforms.empty())
        return true;
    for (const auto& [instanceID, recursive] : m_MixingTransforms)
    {
        if (!recursive)
        {
            if (instanceID == transform.GetInstanceID())
                return true;
            continue;
        }
        if (InstanceIDToObject(instanceID) == nullptr)
            continue;
        for (Transform* t = &transform; t != nullptr; t = t->GetParent())
            if (t->GetInstanceID() == instanceID)
                return true;
    }
    return false;
}

// Called with the clip when its contents changed, or with null when the states must let go of it.
// Either way they ask for a rebind, as their lookups point at the clip's curves.
void AnimationState::OnAnimationClipChanged(AnimationClip* clip, AnimationClip::ListenerList& states)
{
    for (AnimationClipListenerNode* node = states.next; node != &states;)
    {
        // Read before the node may be unlinked, which would lose the way on. The list is circular
        // and ends at its head.
        AnimationClipListenerNode* next = node->next;
        AnimationState& state = *static_cast<AnimationStateClipLink*>(node)->state;
        if (clip != nullptr)
            state.TakeClipRange();
        else
        {
            state.m_Clip = nullptr;
            node->Unlink();
        }
        state.m_DirtyMask |= kRebindDirty;
        node = next;
    }
}
