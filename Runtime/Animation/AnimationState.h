#pragma once

// The playback record of one clip inside one legacy animation component: time, wrapping,
// speed, weight and fade, layer, blend mode, the transforms it is restricted to and the
// cursor into the clip's events. The component owns its states and advances each enabled
// one once per update. Main thread.

#include <cstdint>
#include <utility>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/CoreString.h"

class Object;
class Transform;
class AnimationState;

// A state's membership in its clip's list of states.
struct AnimationStateClipLink : AnimationClipListenerNode
{
    AnimationState* state = nullptr;
};

// Wrap modes (also a clip's stored wrap mode).
enum AnimationWrapMode : int32_t
{
    kWrapDefault = 0,
    kWrapOnce = 1,
    kWrapLoop = 2,
    kWrapPingPong = 4,
    kWrapClampForever = 8,
};

// time mapped into [start, end] through the wrap mode: modes 1 and 8 clamp, 2 loops, 4 goes
// back and forth (both give start for an empty or negative range), others leave it.
float WrapAnimationTime(float time, float start, float end, int32_t wrapMode);

class AnimationState
{
public:
    // Dirty bits handed to the component at its next update or sample.
    static constexpr int32_t kRebindDirty = 1;
    static constexpr int32_t kLayersDirty = 2;

    // Flag bits.
    static constexpr uint16_t kFading = 0x1;
    static constexpr uint16_t kEnabled = 0x2;
    static constexpr uint16_t kStopWhenFadedOut = 0x4;
    static constexpr uint16_t kQueuedClone = 0x8;
    static constexpr uint16_t kOwnsCurveLookup = 0x10;
    static constexpr uint16_t kAutoFadeStarted = 0x20;
    static constexpr uint16_t kDeleteOnNextUpdate = 0x40;
    static constexpr uint16_t kHasEvents = 0x80;
    static constexpr uint16_t kIsClone = 0x100;
    static constexpr uint16_t kCursorStateMask = 0x600;
    // Cursor states.
    static constexpr uint16_t kCursorValid = 0;
    static constexpr uint16_t kCursorResync = 0x200;
    static constexpr uint16_t kCursorNoEvent = 0x400;
    static constexpr uint16_t kCursorWaitOnEvent = 0x600;

    // Which curve of the clip drives each bound curve of the component; null entries for
    // curves the clip lacks.
    using CurveLookup = dynamic_array<const void*>;
    // (transform instance ID, recursive), ordered by ID.
    using MixingTransforms = core::map<int32_t, bool>;

    AnimationState();
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // Back to construction: no names, no mixing transforms, no clip, no lookup.
    void Reset();
    void Init(const core::string& name, AnimationClip* clip, double now, int32_t wrapMode, bool isClone);

    // Enabling a disabled state restarts its clock at the current game time.
    void SetEnabled(bool enabled);
    bool GetEnabled() const { return (m_Flags & kEnabled) != 0; }
    void SetTime(float seconds);
    float GetTime() const { return static_cast<float>(m_Time); }
    double GetTimeDouble() const { return m_Time; }
    float GetWrappedTime() const { return m_WrappedTime; }
    void SetWrapMode(int32_t mode);
    int32_t GetWrapMode() const { return m_WrapMode; }
    void SetSpeed(float speed);
    float GetSpeed() const { return m_Speed; }
    float GetEffectiveSpeed() const { return m_EffectiveSpeed; }
    // Layer synchronisation drives the effective speed alone.
    void SetEffectiveSpeed(float speed) { m_EffectiveSpeed = speed; }
    void FadeTo(float targetWeight, float fadeLength, bool stopWhenFaded);
    void SetWeightImmediate(float weight, bool stopWhenFaded);
    void SetFadeLength(float length) { m_FadeLength = length; }
    void Stop();

    // Advances the state to the game time now; events go to the scripts of the component's
    // game object. True when the state stopped in this update.
    bool UpdateAnimationState(double now, Object& component);

    void AddMixingTransform(Transform& transform, bool recursive);
    void RemoveMixingTransform(Transform& transform);
    bool ShouldMixTransform(Transform& transform) const;
    const MixingTransforms& GetMixingTransforms() const { return m_MixingTransforms; }

    // The clip range mapped through the wrap mode.
    float WrapTime(float time) const;

    // Raw accessors of the script API.
    float GetWeight() const { return m_Weight; }
    void SetWeight(float weight) { m_Weight = weight; }
    float GetTargetWeight() const { return m_TargetWeight; }
    float GetLength() const { return m_ClipRangeEnd; }
    // A state of length 0 has normalised time and speed 0 (never a division by zero).
    float GetNormalizedTime() const
    {
        return GetLength() == 0.0f ? 0.0f : static_cast<float>(m_Time / static_cast<double>(GetLength()));
    }
    void SetNormalizedTime(float value) { SetTime(GetLength() == 0.0f ? 0.0f : value * GetLength()); }
    float GetNormalizedSpeed() const { return GetLength() == 0.0f ? 0.0f : m_Speed / GetLength(); }
    void SetNormalizedSpeed(float value)
    {
        m_Speed = m_EffectiveSpeed = GetLength() == 0.0f ? 0.0f : value * GetLength();
    }
    int32_t GetLayer() const { return m_Layer; }
    void SetLayer(int32_t layer)
    {
        m_Layer = layer;
        m_DirtyMask |= kLayersDirty;
    }
    int32_t GetBlendMode() const { return m_BlendMode; }
    void SetBlendMode(int32_t mode) { m_BlendMode = mode; }
    float GetStopTime() const { return m_StopTime; }
    float GetStopSamplingTime() const { return m_StopSamplingTime; }
    float GetFadeLength() const { return m_FadeLength; }
    const core::string& GetName() const { return m_Name; }
    void SetName(const core::string& name) { m_Name = name; }
    const core::string& GetParentName() const { return m_ParentName; }
    void SetParentName(const core::string& name) { m_ParentName = name; }
    AnimationClip* GetClip() const { return m_Clip; }
    uint16_t GetFlags() const { return m_Flags; }
    uint16_t GetCursorState() const { return m_Flags & kCursorStateMask; }
    int32_t GetEventCursor() const { return m_EventCursor; }
    int32_t GetDirtyMask() const { return m_DirtyMask; }
    // Hands the dirty bits to the component.
    int32_t TakeDirtyMask()
    {
        const int32_t mask = m_DirtyMask;
        m_DirtyMask = 0;
        return mask;
    }
    float GetSavedWeight() const { return m_SavedWeight; }
    void SetSavedWeight(float weight) { m_SavedWeight = weight; }
    uint32_t GetScriptWrapperHandle() const { return m_ScriptWrapperHandle; }
    void SetScriptWrapperHandle(uint32_t handle) { m_ScriptWrapperHandle = handle; }
    // Called by the destructor of a state holding a wrapper handle, so the script API can
    // detach its wrapper (the managed runtime lies above this subsystem). Null: none.
    using WrapperReleaseHook = void (*)(AnimationState& state);
    static void SetWrapperReleaseHook(WrapperReleaseHook hook);

    // The lookup the blend reads; a queued clone borrows its source's until the next rebind.
    CurveLookup* GetCurveLookup() const { return m_CurveLookup; }
    bool OwnsCurveLookup() const { return (m_Flags & kOwnsCurveLookup) != 0; }
    // Frees an owned lookup first; a borrowed one is only forgotten.
    void SetCurveLookup(CurveLookup* lookup, bool owns)
    {
        if (OwnsCurveLookup() && lookup != m_CurveLookup)
            delete m_CurveLookup;
        m_CurveLookup = lookup;
        SetFlag(kOwnsCurveLookup, owns && lookup != nullptr);
    }
    void SetQueuedClone(bool value) { SetFlag(kQueuedClone, value); }
    bool IsQueuedClone() const { return (m_Flags & kQueuedClone) != 0; }
    bool IsDeleteOnNextUpdate() const { return (m_Flags & kDeleteOnNextUpdate) != 0; }
    // Out of sampling and skipped until the component frees it; also leaves the clip's list.
    void MarkDeleteOnNextUpdate()
    {
        SetFlag(kDeleteOnNextUpdate, true);
        SetFlag(kEnabled, false);
        m_ClipLink.Unlink();
        m_Clip = nullptr;
    }
    // The end-of-play sample: the enabled mark alone, without restarting the clock.
    void SetEnabledMark(bool enabled) { SetFlag(kEnabled, enabled); }
    void SwapStopSamplingTime() { std::swap(m_WrappedTime, m_StopSamplingTime); }
    float GetRangeStart() const { return m_ClipRangeStart; }
    int32_t GetOwnDirtyMask() const { return m_DirtyMask; }
    void ClearDirtyMask() { m_DirtyMask = 0; }

    // Installed as the clip-modified callback: a changed clip refreshes its states' range
    // and events flag; an unloaded one (null) leaves them without a clip.
    static void OnAnimationClipChanged(AnimationClip* clip, AnimationClip::ListenerList& states);

private:
    void SetCursorState(uint16_t state)
    {
        m_Flags = static_cast<uint16_t>((m_Flags & ~kCursorStateMask) | state);
    }
    void SetFlag(uint16_t flag, bool value)
    {
        m_Flags = static_cast<uint16_t>(value ? (m_Flags | flag) : (m_Flags & ~flag));
    }
    void UpdateStopTime();
    void TakeClipRange();
    // The ping-pong pass of a time: floor((t - start) / L), 0 for an empty range.
    int64_t PingPongPass(double time) const;
    // A fade step; true when it stopped the state.
    bool StepFade(float elapsed, bool instant);
    bool UpdateFading(float elapsed);
    // One pass of event firing: the unwrapped time at which the clip time is clipTime, and
    // whether the clip time rises with the unwrapped time in the pass (else it falls, in the
    // odd passes of a ping-pong clip).
    struct EventPass
    {
        double time;
        float clipTime;
        bool rising;
    };
    // Fires the clip's events from the cursor up to (forward) or down to `to`; false when
    // an event stopped the pass (it moved the wrapped time, or changed the speed's sign,
    // which puts the state on that event: at its clip time and the pass's unwrapped time
    // there).
    bool FireEvents(float to, bool forward, Object& component, const EventPass& pass);
    void AdvanceWithEvents(float delta, Object& component);
    // The wrapped time of a looping and of a ping-pong step, firing the events passed on
    // the way (through the range's ends).
    float AdvanceLoop(float wrapped, bool forward, int32_t lastEvent, bool events, const EventPass& fromOld,
                      Object& component);
    float AdvancePingPong(float delta, bool forward, int32_t lastEvent, bool events, const EventPass& fromOld,
                          Object& component);

    uint32_t m_ScriptWrapperHandle = 0;
    CurveLookup* m_CurveLookup = nullptr;
    float m_Weight = 0.0f;
    float m_WrappedTime = 0.0f;
    double m_Time = 0.0;
    double m_LastUpdateTime = 0.0;
    int32_t m_Layer = 0;
    float m_Speed = 1.0f;
    float m_EffectiveSpeed = 1.0f;
    float m_StopTime = 0.0f;
    float m_FadeLength = 0.0f;
    float m_TargetWeight = 0.0f;
    uint16_t m_Flags = 0;
    // Set by SetTime and Stop, so that an event callback's new time survives the update.
    bool m_WrappedTimeWasSet = false;
    int32_t m_EventCursor = -1;
    int32_t m_DirtyMask = kRebindDirty | kLayersDirty;
    int32_t m_WrapMode = kWrapDefault;
    int32_t m_BlendMode = 0;
    float m_FadeSpeed = 0.0f;
    float m_StopSamplingTime = 0.0f;
    float m_SavedWeight = 0.0f;
    float m_ClipRangeStart = 0.0f;
    float m_ClipRangeEnd = 0.0f;
    AnimationClip* m_Clip = nullptr;
    AnimationStateClipLink m_ClipLink;
    core::string m_Name;
    core::string m_ParentName;
    MixingTransforms m_MixingTransforms;
};
