/*
 * Keeps the zone's fields, the record built from them and the kit reverb in step. Values run from
 * the fields through BuildRecord to the kit in Apply, while LoadPreset copies the same record
 * back, so the fields show what the chosen preset sounds like. Enabling creates the kit reverb if
 * there is none and activates it; disabling only deactivates it, so the next enable reuses the
 * same object until ReleaseReverb drops it.
 */
#include "Runtime/Audio/AudioReverbZone.h"

#include <algorithm>

#include "Runtime/Audio/Kit/Reverb3D.h"
#include "Runtime/Audio/Kit/System.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"

using namespace vexel::kit;

IMPLEMENT_OBJECT_SERIALIZE(AudioReverbZone)

AudioReverbZone::AudioReverbZone(MemoryLabel label) : Behaviour(label)
{
    m_Node.owner = this;
    LoadPreset();
}

AudioReverbZone::~AudioReverbZone()
{
    ReleaseReverb();
    // The node is a member of this object, so it must be unlinked before the memory goes, or the
    // list would keep a dangling entry.
    AudioList::Remove(m_Node);
}

void AudioReverbZone::Reset()
{
    Super::Reset();
    m_MinDistance = 10.0f;
    m_MaxDistance = 15.0f;
    m_ReverbPreset = 1;
    LoadPreset();
}

void AudioReverbZone::CheckConsistency()
{
    Super::CheckConsistency();
    m_MinDistance = std::max(m_MinDistance, 0.0f);
    // Relies on the minimum clamped just above, so the order matters: -5 and -8 become 0 and 0,
    // and 20 with 15 becomes 20 and 20.
    m_MaxDistance = std::max(m_MaxDistance, m_MinDistance);
    m_Room = std::clamp(m_Room, -10000, 0);
    m_RoomHF = std::clamp(m_RoomHF, -10000, 0);
    m_DecayTime = std::clamp(m_DecayTime, 0.1f, 20.0f);
    m_DecayHFRatio = std::clamp(m_DecayHFRatio, 0.1f, 2.0f);
    m_Reflections = std::clamp(m_Reflections, -10000, 1000);
    m_ReflectionsDelay = std::clamp(m_ReflectionsDelay, 0.0f, 0.3f);
    m_Reverb = std::clamp(m_Reverb, -10000, 2000);
    m_ReverbDelay = std::clamp(m_ReverbDelay, 0.0f, 0.1f);
    m_HFReference = std::clamp(m_HFReference, 1000.0f, 20000.0f);
    m_RoomRolloffFactor = std::clamp(m_RoomRolloffFactor, 0.0f, 10.0f);
    m_Diffusion = std::clamp(m_Diffusion, 0.0f, 100.0f);
    m_Density = std::clamp(m_Density, 0.0f, 100.0f);
    m_LFReference = std::clamp(m_LFReference, 20.0f, 1000.0f);
    m_RoomLF = std::clamp(m_RoomLF, -10000, 0);
}

void AudioReverbZone::PostLoad(int32_t mode)
{
    Super::PostLoad(mode);
    // With a built-in preset the loaded levels are replaced by the preset's row, whatever values
    // were stored beside it.
    LoadPreset();
    Apply();
}

ReverbProperties AudioReverbZone::BuildRecord() const
{
    ReverbProperties fields;
    fields.room = m_Room;
    fields.roomHF = m_RoomHF;
    fields.roomLF = m_RoomLF;
    fields.decayTime = m_DecayTime;
    fields.decayHFRatio = m_DecayHFRatio;
    fields.reflections = m_Reflections;
    fields.reflectionsDelay = m_ReflectionsDelay;
    fields.reverb = m_Reverb;
    fields.reverbDelay = m_ReverbDelay;
    fields.hfReference = m_HFReference;
    fields.lfReference = m_LFReference;
    fields.diffusion = m_Diffusion;
    fields.density = m_Density;
    return BuildReverbRecord(m_ReverbPreset, fields);
}

void AudioReverbZone::LoadPreset()
{
    const ReverbProperties record = BuildRecord();
    m_Room = record.room;
    m_RoomHF = record.roomHF;
    m_RoomLF = record.roomLF;
    m_DecayTime = record.decayTime;
    m_DecayHFRatio = record.decayHFRatio;
    m_Reflections = record.reflections;
    m_ReflectionsDelay = record.reflectionsDelay;
    m_Reverb = record.reverb;
    m_ReverbDelay = record.reverbDelay;
    m_HFReference = record.hfReference;
    m_LFReference = record.lfReference;
    m_Diffusion = record.diffusion;
    m_Density = record.density;
    m_RoomRolloffFactor = 0.0f;
}

void AudioReverbZone::Update()
{
    if (!m_KitReverb || !GetGameObjectOrNull())
        return;
    const Vector3f p = GetGameObject().GetTransform()->GetPosition();
    const Vector position{p.x, p.y, p.z};
    // The radii go out as stored; the transform gives only the position, and its scale has no
    // effect on them.
    m_KitReverb->set3DAttributes(&position, m_MinDistance, m_MaxDistance);
}

void AudioReverbZone::Apply()
{
    if (!m_KitReverb)
        return;
    Update();
    const ReverbProperties record = BuildRecord();
    m_KitReverb->setProperties(&record);
}

bool AudioReverbZone::CreateReverb()
{
    // A reverb left over from an earlier enable is reused, so enabling again never makes a second
    // one.
    if (m_KitReverb)
        return true;
    AudioManager* manager = GetAudioManagerPtr();
    System* system = manager ? manager->GetSystem() : nullptr;
    if (!system)
        return false;
    // Created into a local, so that m_KitReverb stays null when the kit reports an error.
    Reverb3D* made = nullptr;
    if (!manager->CheckResult(system->createReverb3D(&made), "FMOD failed to create a reverb zone ... "))
        return false;
    m_KitReverb = made;
    return true;
}

void AudioReverbZone::ReleaseReverb()
{
    if (m_KitReverb)
        m_KitReverb->release();
    m_KitReverb = nullptr;
}

void AudioReverbZone::AddToManager()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (!manager)
        return;
    if (CreateReverb())
    {
        m_KitReverb->setActive(true);
        Apply();
        manager->GetSystem()->update();
    }
    // The zone joins the list even if no reverb could be made; its Update and Apply then return
    // early.
    manager->AddReverbZone(m_Node);
}

void AudioReverbZone::RemoveFromManager()
{
    if (m_KitReverb)
        m_KitReverb->setActive(false);
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveReverbZone(m_Node);
    // Unlinks the node also when there is no manager left to do it.
    AudioList::Remove(m_Node);
}

void AudioReverbZone::SetMinDistance(float value)
{
    SetField(&AudioReverbZone::m_MinDistance, value);
}

void AudioReverbZone::SetMaxDistance(float value)
{
    SetField(&AudioReverbZone::m_MaxDistance, value);
}

void AudioReverbZone::SetReverbPreset(int32_t preset)
{
    if (preset == m_ReverbPreset)
        return;
    m_ReverbPreset = preset;
    LoadPreset();
    Apply();
}
