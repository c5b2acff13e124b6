/*
 * Plays one main channel for the source's clip or script filter unit, plus overlapping one-shots,
 * and keeps them in line with the source's fields. Play and PlayOneShot obtain a channel, tie it
 * to the source through its user data, route it into the dry group, apply the settings and only
 * then set its paused state. DoUpdate then feeds it position and velocity, and RolloffCallback
 * answers gain queries by following the user data back to the source. That link is a raw pointer,
 * so it has to be cleared before a source or one-shot record goes away.
 */
#include "Runtime/Audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/Kit/Channel.h"
#include "Runtime/Audio/Kit/ChannelGroup.h"
#include "Runtime/Audio/Kit/KitResult.h"
#include "Runtime/Audio/Kit/Sound.h"
#include "Runtime/Audio/Kit/System.h"
#include "Runtime/Core/Interfaces/IPhysics.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Player/TimeManager.h"

using namespace vexel::kit;

IMPLEMENT_OBJECT_SERIALIZE(AudioSource)

namespace
{
// Gap that CheckConsistency puts between the two distances. A large float absorbs so small a step
// (500 stays 500), so GetRolloffGain still has to test for an empty range.
constexpr float kMinMaxGap = 0.000001f;
constexpr int kReverbOff = -10000;

Vector SourceToKit(const Vector3f& v)
{
    return Vector{v.x, v.y, v.z};
}

bool IsMarkedOneShot(void* data)
{
    return (reinterpret_cast<uintptr_t>(data) & 1u) != 0;
}

// User data holds either a bare AudioSource pointer (main channel) or a OneShot pointer with its
// lowest bit set. Objects from new are aligned, so that bit is free: 0x1000 is stored as 0x1001
// and unmarked to 0x1000 again. A marked pointer must be unmarked before it is dereferenced.
void* MarkOneShot(AudioSource::OneShot* shot)
{
    return reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(shot) | 1u);
}

AudioSource::OneShot* UnmarkOneShot(void* data)
{
    return reinterpret_cast<AudioSource::OneShot*>(reinterpret_cast<uintptr_t>(data) & ~uintptr_t(1));
}

// Drops every key the curve had. With one key ClampedCurveValue returns the same value at any
// distance.
void SetSingleKey(AnimationCurve& curve, float value)
{
    curve.GetKeys().clear();
    curve.AddKey(Keyframe(0.0f, value));
}

// An empty curve takes its default keys; a single key's value is clamped to 0..1.
void CheckCurve(AnimationCurve& curve, bool rolloff, float defaultValue)
{
    if (curve.GetKeyCount() == 0)
    {
        if (rolloff)
        {
            // Curve time is distance divided by the maximum distance, so these keys run from full
            // gain at the source to silence at the maximum.
            curve.AddKey(Keyframe(0.0f, 1.0f));
            curve.AddKey(Keyframe(1.0f, 0.0f));
        }
        else
        {
            curve.AddKey(Keyframe(0.0f, defaultValue));
        }
        return;
    }
    if (curve.GetKeyCount() == 1)
    {
        // A copy is changed here, so the curve has to be emptied and given the key back. Curves of
        // two or more keys pass through unclamped.
        Keyframe key = curve.GetKey(0);
        key.value = std::clamp(key.value, 0.0f, 1.0f);
        curve.GetKeys().clear();
        curve.AddKey(key);
    }
}

// (position - last) × inverse Δt; zero while Δt gives no finite rate (time scale 0, first frame).
Vector3f DerivedVelocity(const Vector3f& position, const Vector3f& last)
{
    auto* time = static_cast<TimeManager*>(GetManagerPtrFromContext(kTimeManagerIndex));
    if (!time)
        return Vector3f(0.0f, 0.0f, 0.0f);
    const float inverse = time->GetInvDeltaTime();
    // The negated comparison also catches a NaN delta, which a plain <= 0 test would let through.
    if (!(time->GetDeltaTime() > 0.0f) || !std::isfinite(inverse))
        return Vector3f(0.0f, 0.0f, 0.0f);
    // Moving 0.5 units in a 0.02 s step gives 0.5 × 50 = 25 units per second.
    return (position - last) * inverse;
}
} // namespace

Vector3f AudioVelocityFromPositions(const Vector3f& position, const Vector3f& last)
{
    return DerivedVelocity(position, last);
}

Vector3f AudioNormalisedOrZero(const Vector3f& v)
{
    // Dividing by a length near zero would hand the kit NaN or infinite components, so such
    // vectors become zero.
    const float length = Magnitude(v);
    return length > 0.00001f ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
}

AudioSource::AudioSource(MemoryLabel label) : AudioBehaviour(label)
{
    m_ListNode.owner = this;
    m_PendingNode.owner = this;
    // Records for four overlapping one-shots from the start (hits' sounds and a death's):
    // a pooled object's first sounds in a battle ask for nothing.
    constexpr size_t kFirstOneShots = 4;
    m_OneShots.reserve(kFirstOneShots);
    m_SpareOneShots.reserve(kFirstOneShots);
    for (size_t i = 0; i < kFirstOneShots; ++i)
        m_SpareOneShots.push_back(new OneShot);
    // SetDefaults leaves the three curves empty and CheckConsistency gives them their default
    // keys, so the two belong together in this order.
    SetDefaults();
    CheckConsistency();
    // Reaches SetupGroups, so with a running kit system the dry and wet groups exist from
    // construction on. There are no channels yet, so the per-channel settings have nothing to act
    // on.
    if (GetAudioManagerPtr())
        ApplyAllSettings();
}

AudioSource::~AudioSource()
{
    // Channels first, with their user data cleared, so no rolloff query reaches freed memory.
    ReleaseKitObjects();
    // ReleaseKitObjects has moved the active records into the spares, so this one loop frees all
    // of them.
    for (OneShot* spare : m_SpareOneShots)
        delete spare;
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveSource(m_ListNode, m_PendingNode);
    // Covers the case without a manager. Both nodes are members, so neither may stay linked past
    // this point.
    AudioList::Remove(m_ListNode);
    AudioList::Remove(m_PendingNode);
}

namespace
{
// A component added to the object joins the filter units of playing channels; the units come
// with the filters, until then nothing is attached.
void SourceDidAddComponent(Object* receiver, int32_t, MessageData&)
{
    static_cast<AudioSource*>(receiver)->ApplyFilters();
}
} // namespace

void AudioSource::InitializeClass()
{
    // Registered under this class's ID, which is what lets the callback cast its receiver to
    // AudioSource.
    RegisterMessageCallback(kClassID, kOnDidAddComponent, &SourceDidAddComponent, ClassID::Component);
}

void AudioSource::SetDefaults()
{
    m_AudioClip = PPtr<AudioClip>();
    m_PlayOnAwake = true;
    m_Volume = 1.0f;
    m_Pitch = 1.0f;
    m_Loop = false;
    m_Mute = false;
    m_Priority = 128;
    m_DopplerLevel = 1.0f;
    m_MinDistance = 1.0f;
    m_MaxDistance = 500.0f;
    m_Pan2D = 0.0f;
    m_RolloffMode = kRolloffLogarithmic;
    m_BypassEffects = false;
    m_BypassListenerEffects = false;
    m_BypassReverbZones = false;
    m_RolloffCustomCurve.GetKeys().clear();
    m_PanLevelCustomCurve.GetKeys().clear();
    m_SpreadCustomCurve.GetKeys().clear();
}

void AudioSource::Reset()
{
    Super::Reset();
    SetDefaults();
    CheckConsistency();
}

void AudioSource::CheckConsistency()
{
    Super::CheckConsistency();
    m_Volume = std::clamp(m_Volume, 0.0f, 1.0f);
    m_Pitch = std::clamp(m_Pitch, -3.0f, 3.0f);
    m_Priority = std::clamp(m_Priority, 0, 255);
    m_DopplerLevel = std::clamp(m_DopplerLevel, 0.0f, 5.0f);
    m_MinDistance = std::max(m_MinDistance, 0.0f);
    // Uses the minimum clamped just before: a minimum of 3 with a maximum of 1 gives a maximum of
    // about 3.000001.
    m_MaxDistance = std::max(m_MaxDistance, m_MinDistance + kMinMaxGap);
    CheckCurve(m_RolloffCustomCurve, true, 1.0f);
    CheckCurve(m_PanLevelCustomCurve, false, 1.0f);
    CheckCurve(m_SpreadCustomCurve, false, 0.0f);
}

// Resolves the clip by instance ID on each call instead of holding a pointer. An ID of 0, one that
// finds no object and one that finds an object of another class all read as no clip, and callers
// must handle that null.
AudioClip* AudioSource::GetClip() const
{
    const int32_t id = m_AudioClip.GetInstanceID();
    Object* object = id != 0 ? InstanceIDToObject(id) : nullptr;
    return object && object->GetClassID() == ClassID::AudioClip ? static_cast<AudioClip*>(object) : nullptr;
}

bool AudioSource::IsActiveAndEnabled() const
{
    return GetEnabled() && IsGameObjectActive();
}

bool AudioSource::ListenerPauseHolds() const
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager && manager->GetPause() && !m_IgnoreListenerPause;
}

void AudioSource::PostLoad(int32_t mode)
{
    if (GetAudioManagerPtr())
    {
        if (IsGameObjectActive())
            SetupGroups();
        ApplyAllSettings();
        // Starts the movement history at the current place. With a stale position the first
        // derived velocity would cover the whole jump to here and be heard as Doppler shift.
        if (IsGameObjectActive() && (mode & (1 | 4 | 8)))
            m_LastPosition = GetGameObject().GetTransform()->GetPosition();
    }
    Super::PostLoad(mode);
}

void AudioSource::Deactivate(int32_t operation)
{
    // Operation 1 keeps the groups. Any other drops them, and SetupGroups makes them again at the
    // next Play or PlayOneShot.
    if (operation == 1)
        return;
    Super::Deactivate(operation);
    ReleaseGroups();
}

void AudioSource::AddToManager()
{
    // IsPlaying keeps a sound that already runs from being started again, and the last test spares
    // Play its warning about a disabled source.
    if (m_PlayOnAwake && IsPlayerRunning() && !IsPlaying() && IsActiveAndEnabled())
        Play(0.0);
}

void AudioSource::RemoveFromManager()
{
    Stop(true);
}

// Builds the route from the channels' dry group through the wet group, where the filters hang, to
// one of the manager's groups, picked by the two listener flags. With effects bypassed the dry
// group goes straight under the target and skips the wet one. It may be called at any time:
// existing groups are kept and only attached anew.
void AudioSource::SetupGroups()
{
    AudioManager* manager = GetAudioManagerPtr();
    System* system = manager ? manager->GetSystem() : nullptr;
    if (!system)
        return;
    // A failed creation leaves the member null, so the routing below is skipped and the next call
    // tries again.
    if (!m_DryGroup && !manager->CheckResult(system->createChannelGroup("Dry Group", &m_DryGroup), ""))
        m_DryGroup = nullptr;
    if (!m_WetGroup && !manager->CheckResult(system->createChannelGroup("Wet Group", &m_WetGroup), ""))
        m_WetGroup = nullptr;
    ChannelGroup* target = nullptr;
    if (m_BypassListenerEffects)
        target = m_IgnoreListenerVolume ? manager->GetChannelGroup_NoFX_IgnoreVolume()
                                        : manager->GetChannelGroup_NoFX_UseVolume();
    else
        target = m_IgnoreListenerVolume ? manager->GetChannelGroup_FX_IgnoreVolume()
                                        : manager->GetChannelGroup_FX_UseVolume();
    ApplyFilters();
    if (target && m_DryGroup && m_WetGroup)
    {
        if (m_BypassEffects)
        {
            manager->CheckResult(target->addGroup(m_DryGroup), "");
        }
        else
        {
            manager->CheckResult(m_WetGroup->addGroup(m_DryGroup), "");
            manager->CheckResult(target->addGroup(m_WetGroup), "");
        }
    }
    // The reverb level is set on the channels and not on the groups, so a new channel gets it only
    // from a SetupGroups call made after its creation, as ApplyAllSettings does.
    const int room = m_BypassReverbZones ? kReverbOff : 0;
    if (m_Channel)
        m_Channel->setReverbLevel(room);
    for (OneShot* shot : m_OneShots)
        shot->channel->setReverbLevel(room);
}

void AudioSource::ApplyFilters()
{
    if (m_WetGroup && GetGameObjectOrNull())
        AudioFilter::HangFilters(GetGameObject(), *m_WetGroup, m_BypassEffects, m_GeneratorUnit);
}

void AudioSource::ReleaseGroups()
{
    AudioManager* manager = GetAudioManagerPtr();
    // Goes through pointers to the members so that the members themselves become null; SetupGroups
    // creates a group only where it finds null.
    for (ChannelGroup** group : {&m_DryGroup, &m_WetGroup})
    {
        if (!*group)
            continue;
        const Result result = (*group)->release();
        if (result != kOk && manager)
            manager->CheckResult(result, "");
        *group = nullptr;
    }
}

// Runs one setter over the main channel and then over each one-shot. The float is the volume
// scale, 1 for the main channel, and the flag tells the main channel apart, for example for
// looping. The setter is a plain function pointer, so the lambdas cannot capture and reach the
// fields through the AudioSource argument.
void AudioSource::ApplyToChannels(void (*apply)(AudioSource&, Channel&, float, bool))
{
    if (m_Channel)
        apply(*this, *m_Channel, 1.0f, true);
    for (OneShot* shot : m_OneShots)
        apply(*this, *shot->channel, shot->volumeScale, false);
}

namespace
{
// Takes the rate from the sound, not from the channel, whose rate already includes the pitch.
// Applying the pitch repeatedly therefore doesn't compound: 44100 at pitch 0.5 gives 22050 each
// time. Returns 0 when the channel has no sound.
float ChannelBaseFrequency(Channel& channel)
{
    Sound* sound = nullptr;
    float frequency = 0.0f;
    if (channel.getCurrentSound(&sound) != kOk || !sound ||
        sound->getDefaults(&frequency, nullptr, nullptr, nullptr) != kOk)
        return 0.0f;
    return frequency;
}
} // namespace

void AudioSource::ApplyAllSettings()
{
    // Full-circle cones with an outside volume of 1 keep the source equally loud in every
    // direction.
    ApplyToChannels([](AudioSource&, Channel& c, float, bool) { c.set3DConeSettings(360.0f, 360.0f, 1.0f); });
    SetupGroups();
    ApplyToChannels([](AudioSource& s, Channel& c, float, bool) { c.set3DDopplerLevel(s.m_DopplerLevel); });
    ApplyToChannels(
        [](AudioSource& s, Channel& c, float, bool main)
        {
            // Without a clip the main channel plays a filter unit and has no sound to read a rate
            // from; the base of 0 would stop it.
            if (main && !s.GetClip())
                return;
            c.setFrequency(ChannelBaseFrequency(c) * s.m_Pitch);
        });
    ApplyToChannels([](AudioSource& s, Channel& c, float, bool) { c.setPriority(s.m_Priority); });
    ApplyToChannels([](AudioSource& s, Channel& c, float, bool)
                    { c.set3DMinMaxDistance(s.m_MinDistance, s.m_MaxDistance); });
    ApplyToChannels([](AudioSource& s, Channel& c, float, bool) { c.setPan(s.m_Pan2D); });
    // A one-shot's scale multiplies the source volume: volume 0.5 and scale 0.5 play at 0.25.
    ApplyToChannels([](AudioSource& s, Channel& c, float scale, bool) { c.setVolume(s.m_Volume * scale); });
    // Only the main channel can loop; a one-shot gets loop off even when m_Loop is set.
    ApplyToChannels([](AudioSource& s, Channel& c, float, bool main)
                    { c.setMode(main && s.m_Loop ? kModeLoopNormal : kModeLoopOff); });
    ApplyToChannels([](AudioSource& s, Channel& c, float, bool) { c.setMute(s.m_Mute); });
    // Sets 2-D or 3-D for the main channel alone. One-shots may play other clips, so this source's
    // clip says nothing about them.
    if (AudioClip* clip = GetClip(); clip && m_Channel)
        m_Channel->setMode(clip->Get3D() ? kMode3D : kMode2D);
    else if (m_GeneratorUnit && m_Channel)
        m_Channel->setMode(kMode3D);
}

void AudioSource::SetVolume(float volume)
{
    m_Volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyToChannels([](AudioSource& s, Channel& c, float scale, bool) { c.setVolume(s.m_Volume * scale); });
}

void AudioSource::SetPitch(float pitch)
{
    // Both tests must come before the clamp, which would turn infinity into 3 or -3 and let NaN
    // pass unchanged to the channels.
    if (std::isinf(pitch))
    {
        ErrorString("Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!");
        return;
    }
    if (std::isnan(pitch))
    {
        ErrorString("Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!");
        return;
    }
    m_Pitch = std::clamp(pitch, -3.0f, 3.0f);
    ApplyToChannels(
        [](AudioSource& s, Channel& c, float, bool main)
        {
            if (main && !s.GetClip())
                return;
            c.setFrequency(ChannelBaseFrequency(c) * s.m_Pitch);
        });
}

void AudioSource::SetPriority(int32_t priority)
{
    m_Priority = std::clamp(priority, 0, 255);
    ApplyToChannels([](AudioSource& s, Channel& c, float, bool) { c.setPriority(s.m_Priority); });
}

void AudioSource::SetMinDistance(float distance)
{
    m_MinDistance = std::max(distance, 0.0f);
    ApplyToChannels([](AudioSource& s, Channel& c, float, bool)
                    { c.set3DMinMaxDistance(s.m_MinDistance, s.m_MaxDistance); });
}

void AudioSource::SetMaxDistance(float distance)
{
    m_MaxDistance = std::max(distance, m_MinDistance);
    ApplyToChannels([](AudioSource& s, Channel& c, float, bool)
                    { c.set3DMinMaxDistance(s.m_MinDistance, s.m_MaxDistance); });
}

void AudioSource::SetPan(float pan)
{
    m_Pan2D = std::clamp(pan, -1.0f, 1.0f);
    ApplyToChannels([](AudioSource& s, Channel& c, float, bool) { c.setPan(s.m_Pan2D); });
}

void AudioSource::SetDopplerLevel(float level)
{
    m_DopplerLevel = std::clamp(level, 0.0f, 5.0f);
    ApplyToChannels([](AudioSource& s, Channel& c, float, bool) { c.set3DDopplerLevel(s.m_DopplerLevel); });
}

void AudioSource::SetLoop(bool loop)
{
    m_Loop = loop;
    ApplyToChannels([](AudioSource& s, Channel& c, float, bool main)
                    { c.setMode(main && s.m_Loop ? kModeLoopNormal : kModeLoopOff); });
}

void AudioSource::SetMute(bool mute)
{
    m_Mute = mute;
    ApplyToChannels([](AudioSource& s, Channel& c, float, bool) { c.setMute(s.m_Mute); });
}

// Attaches the existing groups anew, so sounds already playing change their route at once. The
// other bypass and ignore setters work the same way.
void AudioSource::SetBypassEffects(bool bypass)
{
    m_BypassEffects = bypass;
    SetupGroups();
}

void AudioSource::SetBypassListenerEffects(bool bypass)
{
    m_BypassListenerEffects = bypass;
    SetupGroups();
}

void AudioSource::SetBypassReverbZones(bool bypass)
{
    m_BypassReverbZones = bypass;
    SetupGroups();
}

void AudioSource::SetIgnoreListenerVolume(bool ignore)
{
    m_IgnoreListenerVolume = ignore;
    SetupGroups();
}

float AudioSource::GetPanLevel() const
{
    return m_PanLevelCustomCurve.GetKeyCount() > 0 ? m_PanLevelCustomCurve.GetKey(0).value : 1.0f;
}

// Only stores the level; playing channels take it up at their next UpdateChannel, and only when
// there is a listener. SetSpread behaves alike.
void AudioSource::SetPanLevel(float level)
{
    SetSingleKey(m_PanLevelCustomCurve, std::clamp(level, 0.0f, 1.0f));
}

float AudioSource::GetSpread() const
{
    return (m_SpreadCustomCurve.GetKeyCount() > 0 ? m_SpreadCustomCurve.GetKey(0).value : 0.0f) * 360.0f;
}

void AudioSource::SetSpread(float spread)
{
    // Kept as a fraction of the full circle: 90 degrees is stored as 0.25, and GetSpread turns it
    // back into 90.
    SetSingleKey(m_SpreadCustomCurve, std::clamp(spread, 0.0f, 360.0f) / 360.0f);
}

float AudioSource::GetTime() const
{
    AudioClip* clip = GetClip();
    if (!clip)
        return 0.0f;
    unsigned int ms = 0;
    if (m_Channel && m_Channel->getPosition(&ms, kTimeUnitMs) == kOk)
        return float(ms) / 1000.0f;
    // With no readable channel the answer is where the next Play would start: 22050 samples of a
    // 44100 Hz clip read as 0.5 seconds.
    return clip->GetFrequency() > 0 ? float(m_StartPosition) / float(clip->GetFrequency()) : 0.0f;
}

void AudioSource::SetTime(float seconds)
{
    if (m_Channel)
        m_Channel->setPosition(unsigned(std::max(seconds, 0.0f) * 1000.0f), kTimeUnitMs);
    AudioClip* clip = GetClip();
    // Remembered in samples for the next Play, besides moving a live channel: 1.5 seconds is 1500
    // ms for the channel and 66150 samples at 44100 Hz. Without a clip there is no rate to convert
    // with, so it becomes 0.
    m_StartPosition = clip ? unsigned(std::max(seconds, 0.0f) * float(clip->GetFrequency())) : 0;
}

unsigned int AudioSource::GetTimeSamples() const
{
    unsigned int samples = 0;
    if (m_Channel && m_Channel->getPosition(&samples, kTimeUnitPcm) == kOk)
        return samples;
    return m_StartPosition;
}

void AudioSource::SetTimeSamples(unsigned int samples)
{
    if (m_Channel)
        m_Channel->setPosition(samples, kTimeUnitPcm);
    m_StartPosition = samples;
}

void AudioSource::PlayDelayedSamples(uint64_t delaySamples)
{
    if (delaySamples != 0)
        WarningString(
            "Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!");
    // The delay is passed as negative seconds: 22050 samples become -0.5. The divisor is fixed and
    // doesn't follow the clip's own rate.
    Play(-(double(delaySamples) / 44100.0));
}

// Continues a paused main channel where it stands, or else stops it and starts a new one from the
// clip or, without a clip, from a script filter. One-shots play on either way.
void AudioSource::Play(double request)
{
    AudioManager* manager = GetAudioManagerPtr();
    if (!manager || manager->m_DisableAudio)
        return;
    if (!IsActiveAndEnabled())
    {
        WarningStringObject("Can not play a disabled audio source", GetInstanceID());
        return;
    }
    SetupGroups();
    AudioClip* clip = GetClip();
    // Leaves before the old channel is touched, so a clip that isn't ready doesn't cut off what is
    // playing.
    if (clip && !clip->ReadyToPlay())
        return;
    if (m_Channel)
    {
        // SetupGroups may just have made a new dry group, so the channel is assigned to it again.
        m_Channel->setChannelGroup(m_DryGroup);
        bool paused = false;
        if (m_Channel->getPaused(&paused) == kOk && paused)
        {
            ApplyAllSettings();
            const bool hold = ListenerPauseHolds();
            // Continues from the channel's own position; neither m_StartPosition nor the request
            // is used here. While the listener pause holds, the channel stays paused and the
            // source goes to the list for paused ones.
            m_Channel->setPaused(hold);
            if (clip)
                m_Channel->setMode(clip->Get3D() ? kMode3D : kMode2D);
            // A node can be linked into one list at a time, so it leaves the old list before it
            // joins the next.
            AudioList::Remove(m_ListNode);
            manager->SetSourceListByPause(m_ListNode, hold);
            return;
        }
        m_Channel->stop();
        m_Channel = nullptr;
    }
    m_GeneratorUnit = nullptr;
    if (!manager->GetSystem())
        return;
    Channel* channel = nullptr;
    if (clip)
    {
        channel = clip->CreateChannel();
    }
    else if (DSP* unit = AudioFilter::FirstScriptFilterUnit(GetGameObject()))
    {
        // Without a clip the first filter, a script one, is the source: a 3-D channel.
        unit->remove();
        // Started paused, so mode, group and settings are in place before anything is heard.
        if (manager->CheckResult(manager->GetSystem()->playDSP(-1, unit, true, &channel), ""))
        {
            m_GeneratorUnit = unit;
            channel->setMode(kMode3D);
            // Filters are hung again because the pass inside SetupGroups ran before this unit was
            // recorded as the generator.
            ApplyFilters();
        }
        else
        {
            channel = nullptr;
        }
    }
    else
    {
        // A built-in filter cannot be played on its own.
        GameObject& object = GetGameObject();
        for (int32_t i = 0; i < object.GetComponentCount(); ++i)
        {
            if (IsDerivedFromClassID(object.GetComponentClassIDAtIndex(i), ClassID::AudioFilter))
            {
                WarningString(Format("Only custom filters can be played. Please add a custom filter or an "
                                     "audioclip to the audiosource (%s).",
                                     object.GetName())
                                  .c_str());
                // One warning is enough, however many built-in filters the object has.
                break;
            }
        }
    }
    if (!channel)
        return;
    m_Channel = channel;
    // A schedule belonged to the previous channel; the new one starts without any.
    m_HasScheduledStart = false;
    m_HasScheduledEnd = false;
    m_Channel->setChannelGroup(m_DryGroup);
    m_Channel->setUserData(this);
    ApplyAllSettings();
    // Places the channel and sets its pan and spread by distance while it hasn't been released to
    // play yet.
    UpdateChannel(*m_Channel);
    m_Channel->setPosition(m_StartPosition, kTimeUnitPcm);
    m_StartRequest = request;
    // A second Play may come while the first start is still pending, so the node is unlinked
    // before it is queued again.
    AudioList::Remove(m_PendingNode);
    manager->AddPendingStart(m_PendingNode);
    m_PausedByRequest = false;
    const bool hold = ListenerPauseHolds();
    m_Channel->setPaused(hold);
    AudioList::Remove(m_ListNode);
    manager->SetSourceListByPause(m_ListNode, hold);
}

void AudioSource::PlayOneShot(AudioClip& clip, float volumeScale)
{
    AudioManager* manager = GetAudioManagerPtr();
    if (!manager || manager->m_DisableAudio)
        return;
    if (!IsActiveAndEnabled())
    {
        WarningStringObject("Can not play a disabled audio source", GetInstanceID());
        return;
    }
    SetupGroups();
    Channel* channel = clip.CreateChannel();
    if (!channel)
        return;
    OneShot* shot = nullptr;
    if (m_SpareOneShots.empty())
    {
        // A source that overlaps more sounds than it started with goes at once to a record
        // for every channel the kit has, which no source outgrows: how many of its sounds
        // still play depends on the mixer's pace, not the game's frames, so growing step by
        // step would ask for memory at moments no frame can foresee. Doubling stays for
        // records whose channels the kit took back before they came home. The spares have
        // room for every record, so that those coming back when they end or the source
        // stops ask for none.
        constexpr size_t kGrownOneShots = AudioManager::kMaxChannels;
        const size_t held = m_OneShots.size();
        const size_t total = std::max(2 * held, kGrownOneShots);
        m_SpareOneShots.reserve(total);
        m_OneShots.reserve(total);
        // Starts at held + 1 because the record created after the loop is the missing one: 4 held
        // and a total of 16 give 11 spares plus 1 for this sound.
        for (size_t i = held + 1; i < total; ++i)
            m_SpareOneShots.push_back(new OneShot);
        shot = new OneShot;
    }
    else
    {
        shot = m_SpareOneShots.back();
        m_SpareOneShots.pop_back();
    }
    *shot = OneShot{channel, &clip, volumeScale, this};
    // The mark makes RolloffCallback read this pointer as a one-shot record and not as a source.
    channel->setUserData(MarkOneShot(shot));
    channel->setChannelGroup(m_DryGroup);
    const Vector position = SourceToKit(GetGameObject().GetTransform()->GetPosition());
    const Vector still{0.0f, 0.0f, 0.0f};
    // Placed at the object with zero velocity so that it is never heard from elsewhere; the next
    // DoUpdate sets both again.
    channel->set3DAttributes(&position, &still);
    // Must precede ApplyAllSettings, which reaches only the one-shots in this list.
    m_OneShots.push_back(shot);
    ApplyAllSettings();
    const bool hold = ListenerPauseHolds();
    channel->setPaused(hold);
    AudioList::Remove(m_ListNode);
    manager->SetSourceListByPause(m_ListNode, hold);
}

// Stops the record's channel and returns the blank record to the spares. It doesn't take the
// record out of m_OneShots; the caller has to, or the same record would be listed as both active
// and spare.
void AudioSource::FreeOneShot(OneShot* shot)
{
    if (shot->channel)
    {
        // Cleared before the stop, so a rolloff query arriving meanwhile finds no source and gets
        // 0 instead of following a record about to be reused.
        shot->channel->setUserData(nullptr);
        shot->channel->stop();
    }
    *shot = OneShot{};
    m_SpareOneShots.push_back(shot);
}

// The source stays in the manager's lists as long as a single sound is left. Callers must
// therefore clear m_Channel and shrink m_OneShots before calling this.
void AudioSource::LeaveManagerWhenSilent()
{
    if (m_Channel || !m_OneShots.empty())
        return;
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveSource(m_ListNode, m_PendingNode);
}

// Ends the main channel and, if asked, the one-shots. m_StartPosition is kept, so the next Play
// begins there again.
void AudioSource::Stop(bool stopOneShots)
{
    m_HasScheduledStart = false;
    m_HasScheduledEnd = false;
    if (m_Channel)
    {
        m_Channel->setUserData(nullptr);
        m_Channel->stop();
        m_Channel = nullptr;
    }
    m_GeneratorUnit = nullptr;
    if (stopOneShots)
    {
        for (OneShot* shot : m_OneShots)
            FreeOneShot(shot);
        // The loop leaves its pointers in place, and those records now belong to the spares, so
        // the list has to be emptied.
        m_OneShots.resize_uninitialized(0);
    }
    LeaveManagerWhenSilent();
}

void AudioSource::Pause()
{
    // Tells a requested pause from the listener's, which IsPlaying needs. One-shots are not paused
    // by this.
    m_PausedByRequest = true;
    if (m_Channel)
        m_Channel->setPaused(true);
}

bool AudioSource::IsPlaying() const
{
    if (!m_Channel)
        return false;
    bool paused = false;
    if (m_Channel->getPaused(&paused) != kOk)
        return false;
    // A channel held only by the listener pause still counts as playing. After Pause the kit's own
    // state decides instead.
    if (!m_PausedByRequest)
        return true;
    bool playing = false;
    return m_Channel->isPlaying(&playing) == kOk && playing && !paused;
}

void AudioSource::SetClip(AudioClip* clip)
{
    // Assigning the current clip again doesn't interrupt it; a different one stops the main
    // channel and the one-shots.
    if (clip == GetClip())
        return;
    Stop(true);
    m_AudioClip = PPtr<AudioClip>(clip ? clip->GetInstanceID() : 0);
}

void AudioSource::SetOneShotsPaused(bool paused)
{
    // With m_IgnoreListenerPause set, the one-shots are left running whichever value comes in.
    for (OneShot* shot : m_OneShots)
        shot->channel->setPaused(paused && !m_IgnoreListenerPause);
}

void AudioSource::SetScheduledStartTime(double time)
{
    AudioManager* manager = GetAudioManagerPtr();
    if (!m_Channel || !manager)
        return;
    // Acts on the live channel only, so it has to follow Play; a new channel or Stop clears the
    // flag. Negative times count as 0.
    m_HasScheduledStart = true;
    m_Channel->setDelay(kDelayDspClockStart, manager->StartClockFor(time < 0.0 ? 0.0 : time, 0));
}

void AudioSource::SetScheduledEndTime(double time)
{
    AudioManager* manager = GetAudioManagerPtr();
    if (!m_Channel || !manager)
        return;
    m_HasScheduledEnd = true;
    m_Channel->setDelay(kDelayDspClockEnd, manager->StartClockFor(time < 0.0 ? 0.0 : time, 0));
}

float AudioSource::ClampedCurveValue(AnimationCurve& curve, float t)
{
    if (curve.GetKeyCount() == 1)
        return curve.GetKey(0).value;
    if (curve.GetKeyCount() == 0)
        return 0.0f;
    const std::pair<float, float> range = curve.GetRange();
    // The input is held within the keys' range, so nothing is extrapolated: with keys from 0.2 to
    // 1, t = 0 reads the curve at 0.2 and t = 1.5 at 1.
    return curve.Evaluate(std::clamp(t, range.first, range.second));
}

bool AudioSource::UpdateChannel(Channel& channel)
{
    bool playing = false;
    // Only a dead handle makes this return false, which tells DoUpdate to free the one-shot.
    if (channel.isPlaying(&playing) == kErrInvalidHandle)
        return false;
    GameObject& object = GetGameObject();
    Transform& transform = *object.GetTransform();
    const Vector3f position = transform.GetPosition();
    Vector3f velocity(0.0f, 0.0f, 0.0f);
    // With physics present a rigidbody's own velocity is used; otherwise it is derived from the
    // movement since m_LastPosition.
    Component* body = object.QueryComponentDerivedFrom(ClassID::Rigidbody);
    if (body && GetIPhysics())
        velocity = GetIPhysics()->GetRigidbodyVelocity(*body);
    else
        velocity = DerivedVelocity(position, m_LastPosition);
    const Vector kitForward =
        SourceToKit(AudioNormalisedOrZero(transform.TransformDirection(Vector3f(0.0f, 0.0f, 1.0f))));
    channel.set3DConeOrientation(&kitForward);
    const Vector kitPosition = SourceToKit(position);
    const Vector kitVelocity = SourceToKit(velocity);
    channel.set3DAttributes(&kitPosition, &kitVelocity);

    AudioManager* manager = GetAudioManagerPtr();
    if (AudioListener* listener = manager ? AudioListener::FromNode(manager->GetLastListener()) : nullptr)
    {
        const Vector3f& ear = listener->GetLastPosition();
        // Distance as a fraction of the maximum: 50 units with a maximum of 500 give 0.1. Past the
        // maximum it exceeds 1, which ClampedCurveValue limits.
        const float t = m_MaxDistance > 0.0f ? Magnitude(position - ear) / m_MaxDistance : 0.0f;
        channel.set3DPanLevel(ClampedCurveValue(m_PanLevelCustomCurve, t));
        if (GetClip())
            channel.set3DSpread(ClampedCurveValue(m_SpreadCustomCurve, t) * 360.0f);
        // A low-pass filter's level curve (two keys or more) sets its cutoff by distance.
        auto* lowPass = object.QueryComponent<AudioLowPassFilter>();
        // A curve value of 0 leaves the cutoff at 22000, 0.5 gives 11005 and 1 gives 10.
        if (lowPass && lowPass->GetCustomCurve().GetKeyCount() >= 2)
            lowPass->SetCutoffFrequency(22000.0f -
                                        21990.0f * ClampedCurveValue(lowPass->GetCustomCurve(), t));
    }
    m_LastPosition = position;
    return true;
}

void AudioSource::DoUpdate()
{
    if (!IsActiveAndEnabled())
        return;
    // Compacts the list in place. kept never passes the read position, so no unread entry is
    // overwritten: A, B, C with B ended leaves A, C and kept = 2.
    size_t kept = 0;
    for (OneShot* shot : m_OneShots)
    {
        bool playing = false;
        if (shot->channel->isPlaying(&playing) == kOk && playing && UpdateChannel(*shot->channel))
            m_OneShots[kept++] = shot;
        else
            FreeOneShot(shot);
    }
    m_OneShots.resize_uninitialized(kept);
    if (m_Channel)
    {
        bool paused = false;
        if (m_Channel->getPaused(&paused) == kErrInvalidHandle)
        {
            m_HasScheduledStart = false;
            m_HasScheduledEnd = false;
            // The kit has already taken this channel back, so the pointer is just dropped, without
            // a stop. A channel that is merely paused is kept and not updated.
            m_Channel = nullptr;
        }
        else if (!paused)
        {
            UpdateChannel(*m_Channel);
        }
    }
}

void AudioSource::Update()
{
    // Mode 0 means undecided and is resolved at the first update of either kind. From then on 1
    // runs DoUpdate in FixedUpdate and 2 in Update, so only one of the two drives the source.
    if (m_VelocityUpdateMode == 0)
        m_VelocityUpdateMode = AudioManager::ResolveVelocityUpdateMode(GetGameObject());
    if (m_VelocityUpdateMode == 2)
        DoUpdate();
}

void AudioSource::FixedUpdate()
{
    if (m_VelocityUpdateMode == 0)
        m_VelocityUpdateMode = AudioManager::ResolveVelocityUpdateMode(GetGameObject());
    if (m_VelocityUpdateMode == 1)
        DoUpdate();
}

float AudioSource::GetRolloffGain(float distance)
{
    float gain = 1.0f;
    switch (m_RolloffMode)
    {
    case kRolloffLogarithmic:
    {
        AudioManager* manager = GetAudioManagerPtr();
        const float scale = manager ? manager->m_RolloffScale : 1.0f;
        // The scale stretches only the part beyond the minimum: minimum 1, distance 10 and scale 2
        // give 1 + 2 × 9 = 19, a gain of about 0.053 instead of 0.1.
        if (distance > m_MinDistance && scale != 1.0f)
            distance = m_MinDistance + scale * (distance - m_MinDistance);
        gain = m_MinDistance / std::max(distance, 0.000001f);
        break;
    }
    case kRolloffLinear:
    {
        const float range = m_MaxDistance - m_MinDistance;
        // With 10 and 110 as limits, a distance of 60 gives 50 / 100 = 0.5. Closer than the
        // minimum it exceeds 1 and is clamped below.
        gain = range > 0.0f ? (m_MaxDistance - distance) / range : 1.0f;
        break;
    }
    case kRolloffCustom:
        gain = m_MaxDistance > 0.0f ? m_RolloffCustomCurve.Evaluate(distance / m_MaxDistance) : 1.0f;
        break;
    default:
        break;
    }
    // NaN needs its own test because clamp would return it unchanged.
    return std::isnan(gain) ? 0.0f : std::clamp(gain, 0.0f, 1.0f);
}

float AudioSource::RolloffCallback(Channel* channel, float distance)
{
    void* data = nullptr;
    // Cleared user data marks a channel nobody owns any more, and it is answered with silence.
    if (!channel || channel->getUserData(&data) != kOk || !data)
        return 0.0f;
    AudioSource* source =
        IsMarkedOneShot(data) ? UnmarkOneShot(data)->source : static_cast<AudioSource*>(data);
    return source ? source->GetRolloffGain(distance) : 0.0f;
}

void AudioSource::ChannelEnded(Channel* channel)
{
    if (!channel)
        return;
    if (channel == m_Channel)
    {
        m_HasScheduledStart = false;
        m_HasScheduledEnd = false;
        m_Channel->setUserData(nullptr);
        m_Channel->stop();
        m_Channel = nullptr;
    }
    else
    {
        // Looks for the one-shot that owned the channel. The record is freed before the erase,
        // which would lose the pointer to it; a channel found nowhere changes no record.
        for (size_t i = 0; i < m_OneShots.size(); ++i)
        {
            if (m_OneShots[i]->channel != channel)
                continue;
            FreeOneShot(m_OneShots[i]);
            m_OneShots.erase(m_OneShots.begin() + i);
            break;
        }
    }
    LeaveManagerWhenSilent();
}

// Stops the channels before their groups are released. Unlike Stop, it leaves the list nodes
// linked, so a source closed for a reload stays in the manager's lists.
void AudioSource::ReleaseKitObjects()
{
    if (m_Channel)
    {
        m_Channel->setUserData(nullptr);
        m_Channel->stop();
        m_Channel = nullptr;
    }
    m_GeneratorUnit = nullptr;
    for (OneShot* shot : m_OneShots)
        FreeOneShot(shot);
    m_OneShots.resize_uninitialized(0);
    ReleaseGroups();
}

void AudioSource::CloseForReload()
{
    // A second close before the reload (a sample-rate change closes twice) keeps the note.
    if (m_Channel)
    {
        m_ResumeAfterReload = IsPlaying();
        // Read while the channel is still alive; afterwards GetTimeSamples could only return the
        // start position.
        m_ReloadPosition = m_ResumeAfterReload ? GetTimeSamples() : 0;
    }
    ReleaseKitObjects();
}

void AudioSource::ReopenAfterReload()
{
    if (!GetGameObjectOrNull() || !IsGameObjectActive())
        return;
    SetupGroups();
    if (!m_ResumeAfterReload || !IsActiveAndEnabled())
        return;
    m_ResumeAfterReload = false;
    const unsigned int start = m_StartPosition;
    // Play starts at m_StartPosition, so the saved place is lent to it and the old value put back:
    // a source with start 0 that had reached 88200 resumes at 88200, and its next Play begins at 0
    // again.
    m_StartPosition = m_ReloadPosition;
    Play(0.0);
    m_StartPosition = start;
}

void AudioSource::StopPlayingUnit(DSP* unit)
{
    // Without the null test a null unit would match a source that has no generator and stop its
    // clip. One-shots play on.
    if (unit && unit == m_GeneratorUnit)
        Stop(false);
}
