#pragma once

#include "Runtime/Audio/Kit/KitMemory.h"
#include "Runtime/Audio/Kit/SignalCapture.h"

#include <vector>

namespace vexel::kit
{
class System;
class DSP;

// A node of the mix tree: its channels and child groups are summed, run through its chain
// of units in the order they were added, then scaled by its volume. Mixer lock for the tree
// and for the settings the mixer reads (volume, mute, pause).
class ChannelGroup
{
public:
    // Made and destroyed by the system (through the memory hooks).
    ChannelGroup(System* system, const char* name);
    Result release();
    Result setVolume(float volume);
    Result getVolume(float* volume);
    Result setMute(bool mute);
    Result getMute(bool* mute);
    Result setPaused(bool paused);
    Result getPaused(bool* paused);
    // Moves `group` (out of its parent) under this one.
    Result addGroup(ChannelGroup* group);
    Result getNumGroups(int* count);
    Result getParentGroup(ChannelGroup** group);
    // Inserts at the output end of the chain (taking it from any chain it was in).
    Result addDSP(DSP* dsp);
    Result getNumDSPs(int* count);
    Result getName(char* name, int length);
    Result getWaveData(float* values, int count, int channel);
    Result getSpectrum(float* values, int count, int channel, DspWindow window);

    // Mixer: renders the subtree into `out` (frames × channels of the output).
    void Mix(uint64_t clock, unsigned int frames, int channels, float* out);
    bool PausedInTree() const;

private:
    friend class System;
    friend class DSP;
    void DetachDsp(DSP* dsp);
    void Detach();
    // A released group made new under another name, keeping its buffers' storage.
    void Reuse(const char* name);

    System* m_System;
    char m_Name[64] = {};
    float m_Volume = 1.0f;
    bool m_Mute = false;
    bool m_Paused = false;
    ChannelGroup* m_Parent = nullptr;
    std::vector<ChannelGroup*, KitAllocator<ChannelGroup*>> m_Children;
    std::vector<DSP*, KitAllocator<DSP*>> m_Chain;
    std::vector<float, KitAllocator<float, kMemoryDsp>> m_Scratch;
    std::vector<float, KitAllocator<float, kMemoryDsp>> m_ChainOut;
    SignalCapture m_Capture;
};
} // namespace vexel::kit
