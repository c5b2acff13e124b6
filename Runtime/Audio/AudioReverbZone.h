#pragma once

// The reverb zone (class ID 167): a sphere around its game object in which the listener hears
// a reverb environment, in full inside the minimum distance and fading out towards the
// maximum. While enabled it owns an active 3-D reverb of the kit and is in the audio
// manager's zone list; the kit blends the zones by the listener's position. Main thread.

#include <cstdint>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/Kit/ReverbPresets.h"
#include "Runtime/Core/Objects/Scene/Behaviour.h"
#include "Runtime/Serialize/ObjectTransfer.h"

namespace vexel::kit
{
class Reverb3D;
}

class AudioReverbZone : public Behaviour
{
public:
    using Super = Behaviour;
    static constexpr int32_t kClassID = ClassID::AudioReverbZone;

    explicit AudioReverbZone(MemoryLabel label);
    ~AudioReverbZone() override;

    DECLARE_OBJECT_SERIALIZE(AudioReverbZone)
    int32_t GetClassID() const override { return kClassID; }
    void PostLoad(int32_t mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    // Gives the kit reverb the current position and radii (the manager's frame update).
    void Update() override;

    // The record the kit gets: the preset's row, or for the user preset (and any value
    // outside the built-in rows) the fields.
    vexel::kit::ReverbProperties BuildRecord() const;
    // Copies the record's levels, times and references back into the fields; the rolloff
    // factor becomes 0.
    void LoadPreset();
    // Position, radii and record to the kit reverb (nothing without one).
    void Apply();
    // Lets the kit reverb go (the manager's close); enabling again makes a new one.
    void ReleaseReverb();
    vexel::kit::Reverb3D* GetReverb() const { return m_KitReverb; }

    float GetMinDistance() const { return m_MinDistance; }
    void SetMinDistance(float value);
    float GetMaxDistance() const { return m_MaxDistance; }
    void SetMaxDistance(float value);
    int32_t GetReverbPreset() const { return m_ReverbPreset; }
    // A changed preset is loaded into the fields and applied; the current one does nothing.
    void SetReverbPreset(int32_t preset);
    // Stores an integer or float field, checks the clamps and applies.
    template <typename T> void SetField(T AudioReverbZone::*field, T value)
    {
        this->*field = value;
        CheckConsistency();
        Apply();
    }

    static AudioReverbZone* FromNode(AudioListNode* node)
    {
        return node ? static_cast<AudioReverbZone*>(node->owner) : nullptr;
    }

    float m_MinDistance = 10.0f;
    float m_MaxDistance = 15.0f;
    int32_t m_ReverbPreset = 1;
    int32_t m_Room = -1000;
    int32_t m_RoomHF = -100;
    float m_DecayTime = 1.49f;
    float m_DecayHFRatio = 0.83f;
    int32_t m_Reflections = -2602;
    float m_ReflectionsDelay = 0.007f;
    int32_t m_Reverb = 200;
    float m_ReverbDelay = 0.011f;
    float m_HFReference = 5000.0f;
    float m_RoomRolloffFactor = 0.0f;
    float m_Diffusion = 100.0f;
    float m_Density = 100.0f;
    float m_LFReference = 250.0f;
    int32_t m_RoomLF = 0;

private:
    bool CreateReverb();

    vexel::kit::Reverb3D* m_KitReverb = nullptr;
    AudioListNode m_Node;
};

template <class TransferFunction> void AudioReverbZone::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_MinDistance, "m_MinDistance");
    transfer.Transfer(m_MaxDistance, "m_MaxDistance");
    transfer.Transfer(m_ReverbPreset, "m_ReverbPreset");
    transfer.Transfer(m_Room, "m_Room");
    transfer.Transfer(m_RoomHF, "m_RoomHF");
    transfer.Transfer(m_DecayTime, "m_DecayTime");
    transfer.Transfer(m_DecayHFRatio, "m_DecayHFRatio");
    transfer.Transfer(m_Reflections, "m_Reflections");
    transfer.Transfer(m_ReflectionsDelay, "m_ReflectionsDelay");
    transfer.Transfer(m_Reverb, "m_Reverb");
    transfer.Transfer(m_ReverbDelay, "m_ReverbDelay");
    transfer.Transfer(m_HFReference, "m_HFReference");
    transfer.Transfer(m_RoomRolloffFactor, "m_RoomRolloffFactor");
    transfer.Transfer(m_Diffusion, "m_Diffusion");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_LFReference, "m_LFReference");
    transfer.Transfer(m_RoomLF, "m_RoomLF");
}
