#pragma once

// The built-in audio filters (base class ID 181): each enabled filter owns a kit effect unit
// that hangs on the chain of the audio source ("Wet Group") or listener ("FX_IgnoreVol") of
// its game object in component order. Enabling pushes the parameters and clears the bypass;
// disabling sets the bypass and leaves the unit in the chain. Setters push at once. Main
// thread.

#include <cstdint>

#include "Runtime/Audio/Kit/DSP.h"
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Objects/Scene/Behaviour.h"
#include "Runtime/Serialize/AnimationCurveTransfer.h"
#include "Runtime/Serialize/ObjectTransfer.h"

class AudioFilter : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID::AudioFilter;
    explicit AudioFilter(MemoryLabel label) : Behaviour(label) {}
    ~AudioFilter() override;
    int32_t GetClassID() const override { return kClassID; }
    void AddToManager() override;
    void RemoveFromManager() override;
    // The unit follows the enabled flag at once (bypassed while disabled).
    void SetEnabled(bool enabled) override;

    // The unit, made on first use (null without an audio system).
    vexel::kit::DSP* GetOrCreateDSP();
    vexel::kit::DSP* GetDSP() const { return m_DSP; }
    // Lets the unit go through the kit (before the kit closes on an audio reload).
    void ReleaseDSP();
    // After the new kit is up: an enabled filter makes its unit again, pushes its parameters
    // and clears the bypass; a disabled one waits until it is hung on a chain.
    void RemakeDSP();
    // Sends the parameters to the unit, if there is one.
    void Push();

    // Hangs the units of the filters of `object` (built-in ones and script behaviours with
    // "OnAudioFilterRead") on `group` in component order; `bypassed` deactivates the built-in
    // ones (a source's BypassEffects), never the script ones. `generator`, a unit a source
    // plays as its channel, stays out of the chain.
    static void HangFilters(GameObject& object, vexel::kit::ChannelGroup& group, bool bypassed,
                            vexel::kit::DSP* generator = nullptr);
    // The unit of the first filter of `object` when it is a script filter (made on request),
    // else null.
    static vexel::kit::DSP* FirstScriptFilterUnit(GameObject& object);

protected:
    virtual vexel::kit::DspType GetKitType() const = 0;
    virtual void PushParameters(vexel::kit::DSP& dsp) = 0;

private:
    vexel::kit::DSP* m_DSP = nullptr;
};

#define VEXEL_AUDIO_FILTER(NAME)                                                                             \
public:                                                                                                      \
    using Super = AudioFilter;                                                                               \
    static constexpr int32_t kClassID = ClassID::NAME;                                                       \
    explicit NAME(MemoryLabel label) : AudioFilter(label) {}                                                 \
    DECLARE_OBJECT_SERIALIZE(NAME)                                                                           \
    int32_t GetClassID() const override                                                                      \
    {                                                                                                        \
        return kClassID;                                                                                     \
    }                                                                                                        \
    void CheckConsistency() override;                                                                        \
    void PostLoad(int32_t) override                                                                          \
    {                                                                                                        \
        Push();                                                                                              \
    }                                                                                                        \
                                                                                                             \
protected:                                                                                                   \
    void PushParameters(vexel::kit::DSP& dsp) override;                                                      \
                                                                                                             \
public:

class AudioLowPassFilter : public AudioFilter
{
    VEXEL_AUDIO_FILTER(AudioLowPassFilter)
    void Reset() override;
    float GetCutoffFrequency() const { return m_CutoffFrequency; }
    void SetCutoffFrequency(float value)
    {
        m_CutoffFrequency = value;
        Push();
    }
    float GetLowpassResonanceQ() const { return m_LowpassResonanceQ; }
    void SetLowpassResonanceQ(float value)
    {
        m_LowpassResonanceQ = value;
        Push();
    }
    AnimationCurve& GetCustomCurve() { return m_LowpassLevelCustomCurve; }
    vexel::kit::DspType GetKitType() const override { return vexel::kit::kDspLowPass; }

    float m_CutoffFrequency = 5000.0f;
    float m_LowpassResonanceQ = 1.0f;
    AnimationCurve m_LowpassLevelCustomCurve;
};

class AudioHighPassFilter : public AudioFilter
{
    VEXEL_AUDIO_FILTER(AudioHighPassFilter)
    void SetCutoffFrequency(float value)
    {
        m_CutoffFrequency = value;
        Push();
    }
    vexel::kit::DspType GetKitType() const override { return vexel::kit::kDspHighPass; }

    float m_CutoffFrequency = 5000.0f;
    float m_HighpassResonanceQ = 1.0f;
};

class AudioEchoFilter : public AudioFilter
{
    VEXEL_AUDIO_FILTER(AudioEchoFilter)
    // Script setter: stored as given (no clamp); the unit clamps what it renders.
    void SetDelay(float value)
    {
        m_Delay = value < 0.0f || !(value == value) ? 0u : uint32_t(value);
        Push();
    }
    vexel::kit::DspType GetKitType() const override { return vexel::kit::kDspEcho; }

    uint32_t m_Delay = 500;
    float m_DecayRatio = 0.5f;
    float m_WetMix = 1.0f;
    float m_DryMix = 1.0f;
};

class AudioDistortionFilter : public AudioFilter
{
    VEXEL_AUDIO_FILTER(AudioDistortionFilter)
    void SetDistortionLevel(float value)
    {
        m_DistortionLevel = value;
        Push();
    }
    vexel::kit::DspType GetKitType() const override { return vexel::kit::kDspDistortion; }

    float m_DistortionLevel = 0.5f;
};

class AudioChorusFilter : public AudioFilter
{
    VEXEL_AUDIO_FILTER(AudioChorusFilter)
    void SetDelay(float value)
    {
        m_Delay = value;
        Push();
    }
    float GetFeedback() const { return 0.0f; }
    vexel::kit::DspType GetKitType() const override { return vexel::kit::kDspChorus; }

    float m_DryMix = 0.5f;
    float m_WetMix1 = 0.5f;
    float m_WetMix2 = 0.5f;
    float m_WetMix3 = 0.5f;
    float m_Delay = 40.0f;
    float m_Rate = 0.8f;
    float m_Depth = 0.03f;
};

// A reverb unit; "m_ReverbPreset" 0 to 26 loads that built-in row into the fields before each
// push, anything else (27 is the user preset) renders the fields as they are.
class AudioReverbFilter : public AudioFilter
{
    VEXEL_AUDIO_FILTER(AudioReverbFilter)
    int32_t GetReverbPreset() const { return m_ReverbPreset; }
    void SetReverbPreset(int32_t preset)
    {
        m_ReverbPreset = preset;
        Push();
    }
    void SetRoom(float value)
    {
        m_Room = value;
        Push();
    }
    // Copies the preset's row into the fields (nothing for the user preset or out of range).
    void LoadPreset();
    vexel::kit::DspType GetKitType() const override { return vexel::kit::kDspReverb; }

    float m_DryLevel = 0.0f;
    float m_Room = 0.0f;
    float m_RoomHF = 0.0f;
    float m_RoomRolloff = 10.0f;
    float m_DecayTime = 1.0f;
    float m_DecayHFRatio = 0.5f;
    float m_ReflectionsLevel = -10000.0f;
    float m_ReverbLevel = 0.0f;
    float m_ReverbDelay = 0.04f;
    float m_Diffusion = 100.0f;
    float m_Density = 100.0f;
    float m_HFReference = 5000.0f;
    float m_RoomLF = 0.0f;
    float m_LFReference = 250.0f;
    float m_ReflectionsDelay = 0.0f;
    int32_t m_ReverbPreset = 27;
};

template <class TransferFunction> void AudioReverbFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DryLevel, "m_DryLevel");
    transfer.Transfer(m_Room, "m_Room");
    transfer.Transfer(m_RoomHF, "m_RoomHF");
    transfer.Transfer(m_RoomRolloff, "m_RoomRolloff");
    transfer.Transfer(m_DecayTime, "m_DecayTime");
    transfer.Transfer(m_DecayHFRatio, "m_DecayHFRatio");
    transfer.Transfer(m_ReflectionsLevel, "m_ReflectionsLevel");
    transfer.Transfer(m_ReverbLevel, "m_ReverbLevel");
    transfer.Transfer(m_ReverbDelay, "m_ReverbDelay");
    transfer.Transfer(m_Diffusion, "m_Diffusion");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_HFReference, "m_HFReference");
    transfer.Transfer(m_RoomLF, "m_RoomLF");
    transfer.Transfer(m_LFReference, "m_LFReference");
    transfer.Transfer(m_ReflectionsDelay, "m_ReflectionsDelay");
    transfer.Transfer(m_ReverbPreset, "m_ReverbPreset");
}

template <class TransferFunction> void AudioLowPassFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_CutoffFrequency, "m_CutoffFrequency");
    transfer.Transfer(m_LowpassResonanceQ, "m_LowpassResonanceQ");
    transfer.Transfer(m_LowpassLevelCustomCurve, "lowpassLevelCustomCurve");
}

template <class TransferFunction> void AudioHighPassFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_CutoffFrequency, "m_CutoffFrequency");
    transfer.Transfer(m_HighpassResonanceQ, "m_HighpassResonanceQ");
}

template <class TransferFunction> void AudioEchoFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Delay, "m_Delay");
    transfer.Transfer(m_DecayRatio, "m_DecayRatio");
    transfer.Transfer(m_WetMix, "m_WetMix");
    transfer.Transfer(m_DryMix, "m_DryMix");
}

template <class TransferFunction> void AudioDistortionFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DistortionLevel, "m_DistortionLevel");
}

template <class TransferFunction> void AudioChorusFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DryMix, "m_DryMix");
    transfer.Transfer(m_WetMix1, "m_WetMix1");
    transfer.Transfer(m_WetMix2, "m_WetMix2");
    transfer.Transfer(m_WetMix3, "m_WetMix3");
    transfer.Transfer(m_Delay, "m_Delay");
    transfer.Transfer(m_Rate, "m_Rate");
    transfer.Transfer(m_Depth, "m_Depth");
}
