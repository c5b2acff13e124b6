#pragma once

#include "Runtime/Audio/Kit/Effects.h"
#include "Runtime/Audio/Kit/KitMemory.h"

#include <array>

namespace vexel::kit
{
class System;
class ChannelGroup;

// An effect unit in a group's chain. Custom units run their read callback; the built-in
// types run their effect (Effects.h), or pass their input through if they have none. Its
// setters take the mixer lock: the mixer reads the settings while a block mixes.
class DSP
{
public:
    // Made and destroyed by the system (through the memory hooks).
    DSP(System* system, DspType type, const DspDescription* description);
    ~DSP();
    DSP(const DSP&) = delete;
    DSP& operator=(const DSP&) = delete;
    // Waits for the mixer's current block, then takes the unit out of its chain.
    Result release();
    Result remove();
    Result setActive(bool active);
    Result getActive(bool* active);
    Result setBypass(bool bypass);
    Result getBypass(bool* bypass);
    Result setParameter(int index, float value);
    Result getParameter(int index, float* value);
    Result setUserData(void* data);
    Result getUserData(void** data);
    Result getType(DspType* type);

    static constexpr int kMaxParameters = 16;

    // Mixer: processes `frames` frames of `channels` from in to out (out holds in on entry).
    void Process(float* in, float* out, unsigned int frames, int channels);
    bool Runs() const { return m_Active && !m_Bypass; }

private:
    friend class System;
    friend class ChannelGroup;

    System* m_System;
    DspType m_Type;
    DspDescription m_Description{};
    DspState m_State{};
    ChannelGroup* m_Owner = nullptr; // the group whose chain holds the unit; mixer lock
    bool m_Active = true;
    bool m_Bypass = false;
    void* m_UserData = nullptr;
    std::array<float, kMaxParameters> m_Parameters{};
    Effect* m_Effect = nullptr;
};
} // namespace vexel::kit
