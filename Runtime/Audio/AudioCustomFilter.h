#pragma once

// The audio filter of a script behaviour with "OnAudioFilterRead": a custom kit unit whose
// read callback (on the mixer thread, attached to the managed runtime) copies the block into
// the manager's filter scratch array, calls the script with it and the channel count, and
// copies the array back. A script that throws leaves the block as the kit passed it; the
// exception is logged with the behaviour as context. The behaviour owns the filter and hands
// it back to the module (IAudio::DestroyCustomFilter), which releases the unit through the
// kit: that waits for the mixer's current block.

#include <atomic>
#include <cstdint>
#include <vector>

#include "Runtime/Audio/Kit/DSP.h"
#include "Runtime/Mono/ScriptingTypes.h"

class Behaviour;
class Component;

class AudioCustomFilter
{
public:
    AudioCustomFilter();
    ~AudioCustomFilter();
    AudioCustomFilter(const AudioCustomFilter&) = delete;
    AudioCustomFilter& operator=(const AudioCustomFilter&) = delete;

    // The unit, made bypassed on first request (null without an audio system).
    vexel::kit::DSP* GetOrCreateDSP();
    vexel::kit::DSP* GetDSP() const { return m_DSP; }
    void SetBypass(bool bypass);
    // What the filter runs (IAudio::BindCustomFilter); unbound it passes every block on.
    void Bind(Behaviour& behaviour, ScriptingObjectPtr instance, ScriptingMethodPtr method);
    Behaviour* GetBehaviour() const { return m_Behaviour; }
    // The unit of a bound filter, made on request; a unit made here follows the behaviour
    // (bypassed unless it is added).
    vexel::kit::DSP* GetOrCreateFollowingDSP();
    // True while the mixer runs the script (any thread may ask).
    bool InCallback() const { return m_InCallback.load(std::memory_order_acquire); }

    // Every filter alive (main thread).
    static const std::vector<AudioCustomFilter*>& All() { return Filters(); }
    // The filter of a script behaviour component, or null.
    static AudioCustomFilter* Find(const Component& component);
    // An audio reload: every unit goes before the kit closes; those that existed come back
    // after, with their bypass.
    static void ReleaseAllDSPs();
    static void RemakeAllDSPs();

private:
    static vexel::kit::Result Read(vexel::kit::DspState* state, float* in, float* out, unsigned int length,
                                   int inChannels, int outChannels);
    void Run(float* in, float* out, unsigned int length, int channels);
    void ReleaseDSP();

    Behaviour* m_Behaviour = nullptr;
    int32_t m_InstanceID = 0;
    ScriptingMethodPtr m_Method = nullptr;
    ScriptingGCHandle m_Instance = 0;
    MonoDomain* m_Domain = nullptr;
    vexel::kit::DSP* m_DSP = nullptr;
    bool m_Bypass = true;
    bool m_Remake = false;
    std::atomic<bool> m_InCallback{false};

    static std::vector<AudioCustomFilter*>& Filters();
};
