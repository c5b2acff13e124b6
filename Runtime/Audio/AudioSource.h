#pragma once

// The audio source (class ID 82): plays a clip at its game object's position. It owns one main
// kit channel and any number of one-shot channels, routes them through its own dry and wet
// groups into one of the manager's four global groups, and every update moves its channels
// with the object (position, velocity, cone, and the distance-driven pan level and spread).
// A new channel starts paused; once set up it is a pending start of the manager, whose next
// update gives it its scheduled start and final pause state. Main thread, except the rolloff
// gain, which the kit asks for from System::update (also the main thread here).

#include <cstdint>

#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Serialize/AnimationCurveTransfer.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Serialize/PPtr.h"

namespace vexel::kit
{
class Channel;
class ChannelGroup;
} // namespace vexel::kit

class AudioSource : public AudioBehaviour
{
public:
    using Super = AudioBehaviour;
    static constexpr int32_t kClassID = ClassID::AudioSource;

    enum RolloffMode : int32_t
    {
        kRolloffLogarithmic = 0,
        kRolloffLinear = 1,
        kRolloffCustom = 2,
    };

    // One play of PlayOneShot: its channel carries the record's address with the lowest bit set.
    struct OneShot
    {
        vexel::kit::Channel* channel = nullptr;
        AudioClip* clip = nullptr;
        float volumeScale = 1.0f;
        AudioSource* source = nullptr;
    };

    explicit AudioSource(MemoryLabel label);
    ~AudioSource() override;

    DECLARE_OBJECT_SERIALIZE(AudioSource)
    int32_t GetClassID() const override { return kClassID; }
    void PostLoad(int32_t mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(int32_t operation) override;
    void Update() override;
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    static void InitializeClass();

    // Start request: 0 now, below 0 a delay in seconds, above 0 an absolute DSP time.
    void Play(double request = 0.0);
    void PlayDelayed(double delay) { Play(-(delay < 0.0 ? 0.0 : delay)); }
    void PlayScheduled(double time) { Play(time < 0.0 ? 0.0 : time); }
    // The old form: a delay in samples at 44.1 kHz.
    void PlayDelayedSamples(uint64_t delaySamples);
    void PlayOneShot(AudioClip& clip, float volumeScale = 1.0f);
    void Stop(bool stopOneShots);
    void Pause();
    bool IsPlaying() const;
    void SetClip(AudioClip* clip);
    AudioClip* GetClip() const;
    void SetScheduledStartTime(double time);
    void SetScheduledEndTime(double time);

    float GetVolume() const { return m_Volume; }
    void SetVolume(float volume);
    float GetPitch() const { return m_Pitch; }
    void SetPitch(float pitch);
    int32_t GetPriority() const { return m_Priority; }
    void SetPriority(int32_t priority);
    float GetMinDistance() const { return m_MinDistance; }
    void SetMinDistance(float distance);
    float GetMaxDistance() const { return m_MaxDistance; }
    void SetMaxDistance(float distance);
    float GetPan() const { return m_Pan2D; }
    void SetPan(float pan);
    float GetDopplerLevel() const { return m_DopplerLevel; }
    void SetDopplerLevel(float level);
    bool GetLoop() const { return m_Loop; }
    void SetLoop(bool loop);
    bool GetMute() const { return m_Mute; }
    void SetMute(bool mute);
    bool GetBypassEffects() const { return m_BypassEffects; }
    void SetBypassEffects(bool bypass);
    bool GetBypassListenerEffects() const { return m_BypassListenerEffects; }
    void SetBypassListenerEffects(bool bypass);
    bool GetBypassReverbZones() const { return m_BypassReverbZones; }
    void SetBypassReverbZones(bool bypass);
    bool GetIgnoreListenerVolume() const { return m_IgnoreListenerVolume; }
    void SetIgnoreListenerVolume(bool ignore);
    bool GetIgnoreListenerPause() const { return m_IgnoreListenerPause; }
    void SetIgnoreListenerPause(bool ignore) { m_IgnoreListenerPause = ignore; }
    int32_t GetRolloffMode() const { return m_RolloffMode; }
    void SetRolloffMode(int32_t mode) { m_RolloffMode = mode; }
    bool GetPlayOnAwake() const { return m_PlayOnAwake; }
    void SetPlayOnAwake(bool play) { m_PlayOnAwake = play; }
    int32_t GetVelocityUpdateMode() const { return m_VelocityUpdateMode; }
    void SetVelocityUpdateMode(int32_t mode) { m_VelocityUpdateMode = mode; }
    float GetPanLevel() const;
    void SetPanLevel(float level);
    float GetSpread() const;
    void SetSpread(float spread);
    float GetTime() const;
    void SetTime(float seconds);
    unsigned int GetTimeSamples() const;
    void SetTimeSamples(unsigned int samples);

    AnimationCurve& GetRolloffCurve() { return m_RolloffCustomCurve; }
    AnimationCurve& GetPanLevelCurve() { return m_PanLevelCustomCurve; }
    AnimationCurve& GetSpreadCurve() { return m_SpreadCustomCurve; }

    // The kit's 3-D gain for this source at `distance`, clamped to 0..1.
    float GetRolloffGain(float distance);
    // The kit's rolloff callback: finds the source from the channel's user data (a marked
    // one-shot record leads to its source); a channel without a source gets 0.
    static float RolloffCallback(vexel::kit::Channel* channel, float distance);
    // Called by the clip when it recycles a stream channel of this source.
    void ChannelEnded(vexel::kit::Channel* channel);

    // For the manager.
    vexel::kit::Channel* GetChannel() const { return m_Channel; }
    const dynamic_array<OneShot*>& GetOneShots() const { return m_OneShots; }
    AudioListNode& GetListNode() { return m_ListNode; }
    AudioListNode& GetPendingNode() { return m_PendingNode; }
    double GetStartRequest() const { return m_StartRequest; }
    bool IsPausedByRequest() const { return m_PausedByRequest; }
    bool HasScheduledStart() const { return m_HasScheduledStart; }
    bool HasScheduledEnd() const { return m_HasScheduledEnd; }
    void MarkScheduledStart() { m_HasScheduledStart = true; }
    void SetOneShotsPaused(bool paused);
    vexel::kit::ChannelGroup* GetDryGroup() const { return m_DryGroup; }
    vexel::kit::ChannelGroup* GetWetGroup() const { return m_WetGroup; }
    // Hangs the built-in filter units of the game object on "Wet Group" in component order.
    void ApplyFilters();
    const Vector3f& GetLastPosition() const { return m_LastPosition; }
    // Shutdown of the manager: every channel stops, the groups are released.
    void ReleaseKitObjects();
    // An audio reload: before the kit closes the source notes whether it plays and where, then
    // lets its kit objects go; after the new kit is up it makes its groups (and the filter
    // units on them) anew and plays on from that place.
    void CloseForReload();
    void ReopenAfterReload();
    // A script filter's unit is going away: a channel that plays it stops.
    void StopPlayingUnit(vexel::kit::DSP* unit);
    // The script filter unit the main channel plays (a source without a clip), or null.
    vexel::kit::DSP* GetGeneratorUnit() const { return m_GeneratorUnit; }

    // Serialized.
    PPtr<AudioClip> m_AudioClip;
    bool m_PlayOnAwake = true;
    float m_Volume = 1.0f;
    float m_Pitch = 1.0f;
    bool m_Loop = false;
    bool m_Mute = false;
    int32_t m_Priority = 128;
    float m_DopplerLevel = 1.0f;
    float m_MinDistance = 1.0f;
    float m_MaxDistance = 500.0f;
    float m_Pan2D = 0.0f;
    int32_t m_RolloffMode = kRolloffLogarithmic;
    bool m_BypassEffects = false;
    bool m_BypassListenerEffects = false;
    bool m_BypassReverbZones = false;
    AnimationCurve m_RolloffCustomCurve;
    AnimationCurve m_PanLevelCustomCurve;
    AnimationCurve m_SpreadCustomCurve;

private:
    bool IsActiveAndEnabled() const;
    bool ListenerPauseHolds() const;
    void SetupGroups();
    void ApplyAllSettings();
    void ApplyToChannels(void (*apply)(AudioSource&, vexel::kit::Channel&, float scale, bool main));
    // Returns whether the channel is alive.
    bool UpdateChannel(vexel::kit::Channel& channel);
    void DoUpdate();
    void ReleaseGroups();
    void FreeOneShot(OneShot* shot);
    void LeaveManagerWhenSilent();
    void SetDefaults();
    static float ClampedCurveValue(AnimationCurve& curve, float t);

    bool m_IgnoreListenerVolume = false;
    bool m_IgnoreListenerPause = false;
    int32_t m_VelocityUpdateMode = 0;
    bool m_PausedByRequest = true;
    bool m_HasScheduledStart = false;
    bool m_HasScheduledEnd = false;
    unsigned int m_StartPosition = 0;
    bool m_ResumeAfterReload = false;
    vexel::kit::DSP* m_GeneratorUnit = nullptr;
    unsigned int m_ReloadPosition = 0;
    Vector3f m_LastPosition = Vector3f(0.0f, 0.0f, 0.0f);
    vexel::kit::Channel* m_Channel = nullptr;
    vexel::kit::ChannelGroup* m_DryGroup = nullptr;
    vexel::kit::ChannelGroup* m_WetGroup = nullptr;
    dynamic_array<OneShot*> m_OneShots;
    // Records of finished one-shots, taken again by the next: a source that plays one-shots
    // every few frames asks for no memory once it has played as many at once as it will.
    dynamic_array<OneShot*> m_SpareOneShots;
    AudioListNode m_ListNode;
    AudioListNode m_PendingNode;
    double m_StartRequest = 0.0;
};

template <class TransferFunction> void AudioSource::Transfer(TransferFunction& transfer)
{
    constexpr TransferMetaFlags kPlayOnAwakeMetaFlags = 2048;
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_AudioClip, "m_audioClip");
    transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake", kPlayOnAwakeMetaFlags);
    transfer.Align();
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_Pitch, "m_Pitch");
    transfer.Transfer(m_Loop, "Loop");
    transfer.Transfer(m_Mute, "Mute");
    transfer.Align();
    transfer.Transfer(m_Priority, "Priority");
    transfer.Transfer(m_DopplerLevel, "DopplerLevel");
    transfer.Transfer(m_MinDistance, "MinDistance");
    transfer.Transfer(m_MaxDistance, "MaxDistance");
    transfer.Transfer(m_Pan2D, "Pan2D");
    transfer.Transfer(m_RolloffMode, "rolloffMode");
    transfer.Transfer(m_BypassEffects, "BypassEffects");
    transfer.Transfer(m_BypassListenerEffects, "BypassListenerEffects");
    transfer.Transfer(m_BypassReverbZones, "BypassReverbZones");
    transfer.Align();
    transfer.Transfer(m_RolloffCustomCurve, "rolloffCustomCurve");
    transfer.Transfer(m_PanLevelCustomCurve, "panLevelCustomCurve");
    transfer.Transfer(m_SpreadCustomCurve, "spreadCustomCurve");
}
