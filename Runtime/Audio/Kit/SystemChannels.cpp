// Channel slots and handles: the slot a play takes, the plays of sounds and units, the end
// of a play, and the handle values that name a slot's play.

#include "Runtime/Audio/Kit/System.h"

#include <algorithm>
#include <atomic>

namespace vexel::kit
{
Voice* System::TakeSlot(int channelId)
{
    Voice* slot = nullptr;
    if (channelId >= 0)
    {
        if (size_t(channelId) >= m_Channels.size())
        {
            return nullptr;
        }
        slot = &m_Channels[size_t(channelId)];
    }
    else
    {
        for (Voice& c : m_Channels)
        {
            if (!c.Live())
            {
                slot = &c;
                break;
            }
        }
        if (!slot)
        {
            // Full: the least important voice (the highest priority number) gives way.
            slot = &*std::max_element(m_Channels.begin(), m_Channels.end(),
                                      [](const Voice& a, const Voice& b)
                                      { return a.m_Priority < b.m_Priority; });
        }
    }
    if (slot->Live())
    {
        ChannelEnded(slot);
    }
    return slot;
}

Result System::playDSP(int channelId, DSP* dsp, bool paused, Channel** channel)
{
    if (!channel)
    {
        return kErrInvalidParam;
    }
    *channel = nullptr;
    if (!m_Initialised)
    {
        return kErrUninitialized;
    }
    std::lock_guard<std::recursive_mutex> guard(m_MixerLock);
    if (!dsp || std::find(m_Dsps.begin(), m_Dsps.end(), dsp) == m_Dsps.end())
    {
        return kErrInvalidHandle;
    }
    if (dsp->m_Owner)
    {
        return kErrInvalidParam; // a unit in a chain cannot be a source too
    }
    Voice* slot = TakeSlot(channelId);
    if (!slot)
    {
        return kErrInvalidParam;
    }
    slot->StartGenerator(dsp, m_Master, paused);
    slot->Update3D();
    *channel = slot->Handle();
    return kOk;
}

Result System::playSound(int channelId, Sound* sound, bool paused, Channel** channel)
{
    if (!channel)
    {
        return kErrInvalidParam;
    }
    *channel = nullptr;
    if (!m_Initialised)
    {
        return kErrUninitialized;
    }
    if (!sound || std::find(m_Sounds.begin(), m_Sounds.end(), sound) == m_Sounds.end())
    {
        return kErrInvalidHandle;
    }
    std::lock_guard<std::recursive_mutex> guard(m_MixerLock);
    Voice* slot = TakeSlot(channelId);
    if (!slot)
    {
        return kErrInvalidParam;
    }
    slot->Start(sound, m_Master, paused);
    slot->Update3D();
    *channel = slot->Handle();
    return kOk;
}

void System::ChannelEnded(Voice* channel)
{
    channel->m_Sound = nullptr;
    channel->m_Generator = nullptr;
    channel->m_Group = nullptr;
    // Every handle of the play that just ended goes stale; 0 is never a live generation.
    if (++channel->m_Generation == 0)
    {
        channel->m_Generation = 1;
    }
}

// A handle's value: generation (32 bits), system index (8), slot (16). Generations start
// at 1, so no handle is null. Systems register in a fixed table so a handle finds its own.
namespace
{
constexpr int kMaxSystems = 256;
std::atomic<System*> g_systems[kMaxSystems];
static_assert(sizeof(void*) == 8, "channel handles pack into a 64-bit pointer value");
} // namespace

int System::Register(System* system)
{
    for (int i = 0; i < kMaxSystems; ++i)
    {
        System* expected = nullptr;
        if (g_systems[i].compare_exchange_strong(expected, system))
        {
            return i;
        }
    }
    return -1;
}

void System::Unregister(System* system)
{
    for (std::atomic<System*>& entry : g_systems)
    {
        System* expected = system;
        entry.compare_exchange_strong(expected, nullptr);
    }
}

Channel* System::ChannelHandle(const System* system, int slot, uint32_t generation)
{
    const uint64_t value =
        (uint64_t(generation) << 32) | (uint64_t(uint8_t(system->m_Index)) << 16) | uint64_t(uint16_t(slot));
    return reinterpret_cast<Channel*>(uintptr_t(value));
}

namespace
{
struct HandleValue
{
    uint32_t generation;
    int index;
    size_t slot;
};

HandleValue Unpack(const Channel* handle)
{
    const uint64_t value = uint64_t(reinterpret_cast<uintptr_t>(handle));
    return {uint32_t(value >> 32), int((value >> 16) & 0xFF), size_t(value & 0xFFFF)};
}
} // namespace

System* System::SystemOfChannel(const Channel* handle)
{
    const HandleValue value = Unpack(handle);
    return value.generation ? g_systems[value.index].load() : nullptr;
}

Voice* System::ResolveChannel(const Channel* handle)
{
    const HandleValue value = Unpack(handle);
    System* system = SystemOfChannel(handle);
    if (!system || value.slot >= system->m_Channels.size())
    {
        return nullptr;
    }
    Voice& voice = system->m_Channels[value.slot];
    return voice.m_Generation == value.generation && voice.Live() ? &voice : nullptr;
}

Result System::getChannelsPlaying(int* count)
{
    if (!count)
    {
        return kErrInvalidParam;
    }
    *count =
        int(std::count_if(m_Channels.begin(), m_Channels.end(), [](const Voice& c) { return c.Live(); }));
    return kOk;
}

} // namespace vexel::kit
