/*
 * Makes, feeds and bypasses the kit effect units of the built-in filters, and strings them
 * together with script filter units on a channel group. The base class holds the unit and its
 * lifetime; each subclass names its kit type, clamps its fields in CheckConsistency and sends them
 * by parameter index in PushParameters. Pushing does not clamp, so the two steps are separate. On
 * an audio reload ReleaseDSP has to run before RemakeDSP, or GetOrCreateDSP would hand back the
 * old pointer.
 */
#include "Runtime/Audio/AudioFilter.h"

#include <algorithm>

#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/Kit/ChannelGroup.h"
#include "Runtime/Audio/Kit/ReverbPresets.h"
#include "Runtime/Audio/Kit/System.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"

IMPLEMENT_OBJECT_SERIALIZE(AudioLowPassFilter)
IMPLEMENT_OBJECT_SERIALIZE(AudioHighPassFilter)
IMPLEMENT_OBJECT_SERIALIZE(AudioEchoFilter)
IMPLEMENT_OBJECT_SERIALIZE(AudioDistortionFilter)
IMPLEMENT_OBJECT_SERIALIZE(AudioChorusFilter)
IMPLEMENT_OBJECT_SERIALIZE(AudioReverbFilter)

using namespace vexel::kit;

AudioFilter::~AudioFilter()
{
    // The subclass part is already destroyed here, so this may only use code that calls no
    // subclass override; ReleaseDSP calls none.
    ReleaseDSP();
}

DSP* AudioFilter::GetOrCreateDSP()
{
    if (m_DSP)
        return m_DSP;
    AudioManager* manager = GetAudioManagerPtr();
    System* system = manager ? manager->GetSystem() : nullptr;
    // The subclass picks the effect through GetKitType. A failed creation leaves null, so the next
    // call tries again.
    if (!system || !manager->CheckResult(system->createDSPByType(GetKitType(), &m_DSP), ""))
        m_DSP = nullptr;
    return m_DSP;
}

void AudioFilter::ReleaseDSP()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (m_DSP && manager && manager->GetSystem())
        m_DSP->release();
    // Cleared even when there was no system to release through, so a later request makes a new
    // unit.
    m_DSP = nullptr;
}

void AudioFilter::RemakeDSP()
{
    // The game object is checked for null before its active state is asked. A filter that fails
    // the test keeps a null unit until HangFilters or AddToManager makes one.
    if (GetEnabled() && GetGameObjectOrNull() && IsGameObjectActive())
        AddToManager();
}

void AudioFilter::Push()
{
    // Before the unit exists the fields alone hold the values; AddToManager and HangFilters push
    // them once it is made.
    if (m_DSP)
        PushParameters(*m_DSP);
}

void AudioFilter::AddToManager()
{
    if (DSP* dsp = GetOrCreateDSP())
    {
        // Parameters go in before the bypass is cleared, so the mixer does not render a block with
        // old or default values.
        PushParameters(*dsp);
        dsp->setBypass(false);
    }
}

void AudioFilter::RemoveFromManager()
{
    if (m_DSP)
        m_DSP->setBypass(true);
}

void AudioFilter::SetEnabled(bool enabled)
{
    Behaviour::SetEnabled(enabled);
    // Same order as in AddToManager: values first, then the bypass. Neither step here makes a
    // unit.
    if (enabled)
        Push();
    if (m_DSP)
        m_DSP->setBypass(!enabled);
}

namespace
{
// The script filter unit of a component, or null (not a script behaviour with the method).
DSP* ScriptFilterUnit(Component& component)
{
    AudioCustomFilter* filter = AudioCustomFilter::Find(component);
    return filter ? filter->GetOrCreateFollowingDSP() : nullptr;
}

bool IsFilterClass(int32_t classID)
{
    // Lets script behaviours through whether or not they filter audio; ScriptFilterUnit returns
    // null for those that do not.
    return IsDerivedFromClassID(classID, ClassID::AudioFilter) ||
           IsDerivedFromClassID(classID, ClassID::MonoBehaviour);
}
} // namespace

void AudioFilter::HangFilters(GameObject& object, ChannelGroup& group, bool bypassed, DSP* generator)
{
    // Components are visited by index, so a low-pass, a filter script and an echo are added to the
    // group in that order.
    for (int32_t i = 0; i < object.GetComponentCount(); ++i)
    {
        const int32_t classID = object.GetComponentClassIDAtIndex(i);
        if (!IsFilterClass(classID))
            continue;
        if (IsDerivedFromClassID(classID, ClassID::MonoBehaviour))
        {
            DSP* dsp = ScriptFilterUnit(*object.GetComponentPtrAtIndex(i));
            if (dsp && dsp != generator)
                group.addDSP(dsp);
            // Script units skip the push and both switches below; their bypass stays as the filter
            // itself set it.
            continue;
        }
        auto* filter = static_cast<AudioFilter*>(object.GetComponentPtrAtIndex(i));
        DSP* dsp = filter->GetOrCreateDSP();
        if (!dsp)
            continue;
        filter->Push();
        // Bypass follows the filter's own enabled flag and active follows the caller's switch, so
        // neither overwrites the other: an enabled filter with `bypassed` true ends up not
        // bypassed but inactive.
        dsp->setBypass(!filter->GetEnabled());
        dsp->setActive(!bypassed);
        group.addDSP(dsp);
    }
}

DSP* AudioFilter::FirstScriptFilterUnit(GameObject& object)
{
    for (int32_t i = 0; i < object.GetComponentCount(); ++i)
    {
        const int32_t classID = object.GetComponentClassIDAtIndex(i);
        // A built-in filter met first ends the search, while a script without a unit is passed
        // over. A plain script followed by a filter script yields the second one's unit; a
        // low-pass followed by a filter script yields null.
        if (IsDerivedFromClassID(classID, ClassID::AudioFilter))
            return nullptr;
        if (IsDerivedFromClassID(classID, ClassID::MonoBehaviour))
            if (DSP* dsp = ScriptFilterUnit(*object.GetComponentPtrAtIndex(i)))
                return dsp;
    }
    return nullptr;
}

void AudioLowPassFilter::Reset()
{
    Super::Reset();
    m_CutoffFrequency = 5000.0f;
    m_LowpassResonanceQ = 1.0f;
    // Emptied on purpose: CheckConsistency then seeds one key from the default cutoff, 1 - 5000 /
    // 22000, about 0.773.
    m_LowpassLevelCustomCurve = AnimationCurve();
    CheckConsistency();
}

void AudioLowPassFilter::CheckConsistency()
{
    // Clamped before the curve is seeded, because the key is derived from it: a cutoff of 30000
    // becomes 22000 and gives a key value of 0. A curve that already has keys is not touched.
    m_CutoffFrequency = std::clamp(m_CutoffFrequency, 10.0f, 22000.0f);
    m_LowpassResonanceQ = std::clamp(m_LowpassResonanceQ, 1.0f, 10.0f);
    if (m_LowpassLevelCustomCurve.GetKeyCount() == 0)
    {
        m_LowpassLevelCustomCurve.AddKey(Keyframe(0.0f, 1.0f - m_CutoffFrequency / 22000.0f));
    }
}

void AudioLowPassFilter::PushParameters(DSP& dsp)
{
    dsp.setParameter(0, m_CutoffFrequency);
    dsp.setParameter(1, m_LowpassResonanceQ);
}

void AudioHighPassFilter::CheckConsistency()
{
    // A cutoff of 5 becomes 10, and a resonance of 0.5 becomes 1.
    m_CutoffFrequency = std::clamp(m_CutoffFrequency, 10.0f, 22000.0f);
    m_HighpassResonanceQ = std::clamp(m_HighpassResonanceQ, 1.0f, 10.0f);
}

void AudioHighPassFilter::PushParameters(DSP& dsp)
{
    dsp.setParameter(0, m_CutoffFrequency);
    dsp.setParameter(1, m_HighpassResonanceQ);
}

void AudioEchoFilter::CheckConsistency()
{
    // The type is spelled out because the int limits and the unsigned field would not deduce to
    // one type.
    m_Delay = std::clamp<uint32_t>(m_Delay, 10, 5000);
    m_DecayRatio = std::clamp(m_DecayRatio, 0.0f, 1.0f);
    m_WetMix = std::clamp(m_WetMix, 0.0f, 1.0f);
    m_DryMix = std::clamp(m_DryMix, 0.0f, 1.0f);
}

void AudioEchoFilter::PushParameters(DSP& dsp)
{
    dsp.setParameter(0, float(m_Delay));
    dsp.setParameter(1, m_DecayRatio);
    // Index 2 is not sent, so that parameter stays as the unit has it; dry comes before wet here.
    dsp.setParameter(3, m_DryMix);
    dsp.setParameter(4, m_WetMix);
}

void AudioDistortionFilter::CheckConsistency()
{
    m_DistortionLevel = std::clamp(m_DistortionLevel, 0.0f, 1.0f);
}

void AudioDistortionFilter::PushParameters(DSP& dsp)
{
    dsp.setParameter(0, m_DistortionLevel);
}

void AudioChorusFilter::CheckConsistency()
{
    // Pointers let one loop write the clamped values back into the fields; a list of floats would
    // clamp copies.
    for (float* mix : {&m_DryMix, &m_WetMix1, &m_WetMix2, &m_WetMix3, &m_Depth})
        *mix = std::clamp(*mix, 0.0f, 1.0f);
    m_Delay = std::clamp(m_Delay, 0.1f, 100.0f);
    m_Rate = std::clamp(m_Rate, 0.0f, 20.0f);
}

void AudioChorusFilter::PushParameters(DSP& dsp)
{
    // The position in the array is the kit's parameter index, so m_Delay is 4 and m_Depth is 6.
    // Reordering changes what each value controls, and the loop bound must match the count.
    const float values[] = {m_DryMix, m_WetMix1, m_WetMix2, m_WetMix3, m_Delay, m_Rate, m_Depth};
    for (int i = 0; i < 7; ++i)
        dsp.setParameter(i, values[i]);
}

void AudioReverbFilter::LoadPreset()
{
    const ReverbProperties* row = ReverbPreset(m_ReverbPreset);
    // Without a row the fields keep their values. With one, m_DryLevel, m_RoomRolloff and
    // m_ReflectionsDelay are still left alone.
    if (!row)
        return;
    m_Room = float(row->room);
    m_RoomHF = float(row->roomHF);
    m_RoomLF = float(row->roomLF);
    m_ReflectionsLevel = float(row->reflections);
    m_ReverbLevel = float(row->reverb);
    m_DecayTime = row->decayTime;
    m_DecayHFRatio = row->decayHFRatio;
    m_ReverbDelay = row->reverbDelay;
    m_HFReference = row->hfReference;
    m_LFReference = row->lfReference;
    m_Diffusion = row->diffusion;
    m_Density = row->density;
}

void AudioReverbFilter::CheckConsistency()
{
    m_DryLevel = std::clamp(m_DryLevel, -10000.0f, 0.0f);
    m_Room = std::clamp(m_Room, -10000.0f, 0.0f);
    m_RoomHF = std::clamp(m_RoomHF, -10000.0f, 0.0f);
    m_RoomRolloff = std::clamp(m_RoomRolloff, 0.0f, 10.0f);
    m_DecayTime = std::clamp(m_DecayTime, 0.1f, 20.0f);
    m_DecayHFRatio = std::clamp(m_DecayHFRatio, 0.1f, 2.0f);
    // Reflections and reverb may rise above 0, unlike the dry and room levels: m_ReverbLevel 2500
    // becomes 2000, while m_Room 50 becomes 0.
    m_ReflectionsLevel = std::clamp(m_ReflectionsLevel, -10000.0f, 1000.0f);
    m_ReverbLevel = std::clamp(m_ReverbLevel, -10000.0f, 2000.0f);
    m_ReverbDelay = std::clamp(m_ReverbDelay, 0.0f, 0.1f);
    m_Diffusion = std::clamp(m_Diffusion, 0.0f, 100.0f);
    m_Density = std::clamp(m_Density, 0.0f, 100.0f);
    m_HFReference = std::clamp(m_HFReference, 20.0f, 20000.0f);
    m_RoomLF = std::clamp(m_RoomLF, -10000.0f, 0.0f);
    m_LFReference = std::clamp(m_LFReference, 20.0f, 10000.0f);
}

void AudioReverbFilter::PushParameters(DSP& dsp)
{
    // Loading on each push makes a built-in preset win over single edits: SetRoom stores its
    // value, then this overwrites it with the row's room before anything is sent.
    LoadPreset();
    // Ordered by kit parameter index, not by field declaration: m_ReflectionsDelay sits at 6 and
    // m_LFReference at 13. m_RoomRolloff is not sent.
    const float values[] = {
        m_DryLevel,         m_Room,        m_RoomHF,      m_DecayTime, m_DecayHFRatio, m_ReflectionsLevel,
        m_ReflectionsDelay, m_ReverbLevel, m_ReverbDelay, m_Diffusion, m_Density,      m_HFReference,
        m_RoomLF,           m_LFReference};
    for (int i = 0; i < 14; ++i)
        dsp.setParameter(i, values[i]);
}
