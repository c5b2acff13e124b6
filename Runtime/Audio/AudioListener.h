#pragma once

// The audio listener (class ID 81): the ear of the scene. While enabled it is registered with
// the audio manager and gives the kit the position, velocity and orientation of its game
// object as kit listener 0, in the frame update or, under a rigid body, in the fixed step.
// Main thread.

#include <cstdint>

#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Serialize/ObjectTransfer.h"

class AudioListener : public AudioBehaviour
{
public:
    using Super = AudioBehaviour;
    static constexpr int32_t kClassID = ClassID::AudioListener;

    explicit AudioListener(MemoryLabel label);
    ~AudioListener() override;

    DECLARE_OBJECT_SERIALIZE(AudioListener)
    int32_t GetClassID() const override { return kClassID; }
    void Update() override;
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    static void InitializeClass();

    // 0 automatic (resolved at the first update), 1 fixed step, 2 frame update.
    int32_t GetVelocityUpdateMode() const { return m_VelocityUpdateMode; }
    void SetVelocityUpdateMode(int32_t mode) { m_VelocityUpdateMode = mode; }
    const Vector3f& GetLastPosition() const { return m_LastPosition; }
    // The velocity given to the kit at the last update.
    const Vector3f& GetLastVelocity() const { return m_LastVelocity; }
    // Hangs the filter units of the game object on "FX_IgnoreVol".
    void ApplyFilters();

    // The listener of a manager list link.
    static AudioListener* FromNode(AudioListNode* node)
    {
        return node ? static_cast<AudioListener*>(node->owner) : nullptr;
    }

private:
    void DoUpdate();

    Vector3f m_LastPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_LastVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    int32_t m_VelocityUpdateMode = 0;
    AudioListNode m_Node;
};

template <class TransferFunction> void AudioListener::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

// The source and listener velocity from two positions: (position - last) × the time manager's
// inverse Δt, zero when that rate is not finite or Δt is not positive.
Vector3f AudioVelocityFromPositions(const Vector3f& position, const Vector3f& last);
// v normalised, or the zero vector when its length is 0.00001 or less.
Vector3f AudioNormalisedOrZero(const Vector3f& v);
