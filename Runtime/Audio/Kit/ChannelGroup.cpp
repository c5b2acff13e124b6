/*
 * Renders one node of a mix tree and edits the tree around it. Mix clears the block, adds the
 * group's own channels and then the blocks its children render by the same method, runs the unit
 * chain, applies the gain and hands the result to the capture that getWaveData and getSpectrum
 * read. The setters and the tree and chain edits take the system's mixer lock, while Detach,
 * DetachDsp and Reuse take none themselves. Parent and child links, like a unit's owner and the
 * chain holding it, are two halves of one fact and change together.
 */
#include "Runtime/Audio/Kit/ChannelGroup.h"

#include "Runtime/Audio/Kit/System.h"

#include <algorithm>
#include <cstring>

namespace vexel::kit
{
ChannelGroup::ChannelGroup(System* system, const char* name) : m_System(system)
{
    // Copies at most 63 characters; the 64th byte keeps the zero from the member's initialiser and
    // ends a longer name.
    std::strncpy(m_Name, name ? name : "", sizeof(m_Name) - 1);
    m_Capture.Init(system->OutputChannels());
}

// Resets name, settings and capture only. Parent, children and chain are left as they are, so any
// link still present carries over to the group's next use.
void ChannelGroup::Reuse(const char* name)
{
    std::memset(m_Name, 0, sizeof(m_Name));
    std::strncpy(m_Name, name ? name : "", sizeof(m_Name) - 1);
    m_Volume = 1.0f;
    m_Mute = false;
    m_Paused = false;
    m_Capture.Clear();
}

Result ChannelGroup::release()
{
    return m_System->ReleaseGroup(this);
}

Result ChannelGroup::setVolume(float volume)
{
    // Only NaN differs from itself. std::clamp would let it through, and Mix would then turn each
    // sample of the block into NaN.
    if (volume != volume)
    {
        return kErrInvalidParam;
    }
    std::lock_guard<std::recursive_mutex> guard(m_System->MixerLock());
    // Out-of-range values are pulled in rather than refused: 1.5 is stored as 1 and -0.2 as 0,
    // both with kOk.
    m_Volume = std::clamp(volume, 0.0f, 1.0f);
    return kOk;
}

Result ChannelGroup::getVolume(float* volume)
{
    if (!volume)
    {
        return kErrInvalidParam;
    }
    *volume = m_Volume;
    return kOk;
}

Result ChannelGroup::setMute(bool mute)
{
    std::lock_guard<std::recursive_mutex> guard(m_System->MixerLock());
    m_Mute = mute;
    return kOk;
}

Result ChannelGroup::getMute(bool* mute)
{
    if (!mute)
    {
        return kErrInvalidParam;
    }
    *mute = m_Mute;
    return kOk;
}

Result ChannelGroup::setPaused(bool paused)
{
    std::lock_guard<std::recursive_mutex> guard(m_System->MixerLock());
    m_Paused = paused;
    return kOk;
}

Result ChannelGroup::getPaused(bool* paused)
{
    if (!paused)
    {
        return kErrInvalidParam;
    }
    *paused = m_Paused;
    return kOk;
}

// Walks from this group up to the root, so a group whose own flag is clear still counts as paused
// under a paused ancestor. Mix does not look at these flags itself.
bool ChannelGroup::PausedInTree() const
{
    for (const ChannelGroup* g = this; g; g = g->m_Parent)
    {
        if (g->m_Paused)
        {
            return true;
        }
    }
    return false;
}

// Clears both halves of the link, the parent's list entry and m_Parent. A group without a parent
// is left unchanged.
void ChannelGroup::Detach()
{
    if (m_Parent)
    {
        auto& siblings = m_Parent->m_Children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        m_Parent = nullptr;
    }
}

Result ChannelGroup::addGroup(ChannelGroup* group)
{
    if (!group || group == this)
    {
        return kErrInvalidParam;
    }
    // Looks for the new child among this group's ancestors. With A above B, B.addGroup(A) is
    // refused, because Mix would otherwise recurse without end.
    for (const ChannelGroup* g = this; g; g = g->m_Parent)
    {
        if (g == group)
        {
            return kErrInvalidParam; // would make a loop
        }
    }
    std::lock_guard<std::recursive_mutex> guard(m_System->MixerLock());
    // Detaching first keeps a group in one child list at a time; adding a group that is already a
    // child here just moves it to the end.
    group->Detach();
    group->m_Parent = this;
    m_Children.push_back(group);
    return kOk;
}

Result ChannelGroup::getNumGroups(int* count)
{
    if (!count)
    {
        return kErrInvalidParam;
    }
    *count = int(m_Children.size());
    return kOk;
}

Result ChannelGroup::getParentGroup(ChannelGroup** group)
{
    if (!group)
    {
        return kErrInvalidParam;
    }
    *group = m_Parent;
    return kOk;
}

// Drops the unit from the chain and clears its owner, but does not destroy it. Callers here hold
// the mixer lock, since Mix iterates over m_Chain.
void ChannelGroup::DetachDsp(DSP* dsp)
{
    m_Chain.erase(std::remove(m_Chain.begin(), m_Chain.end(), dsp), m_Chain.end());
    dsp->m_Owner = nullptr;
}

Result ChannelGroup::addDSP(DSP* dsp)
{
    if (!dsp)
    {
        return kErrInvalidParam;
    }
    std::lock_guard<std::recursive_mutex> guard(m_System->MixerLock());
    // A unit sits in at most one chain, and once in it. Adding it again to the same group moves it
    // to the output end.
    if (dsp->m_Owner)
    {
        dsp->m_Owner->DetachDsp(dsp);
    }
    m_Chain.push_back(dsp);
    dsp->m_Owner = this;
    return kOk;
}

Result ChannelGroup::getNumDSPs(int* count)
{
    if (!count)
    {
        return kErrInvalidParam;
    }
    *count = int(m_Chain.size());
    return kOk;
}

Result ChannelGroup::getName(char* name, int length)
{
    if (!name || length < 1)
    {
        return kErrInvalidParam;
    }
    // Truncates to fit: with length 4, "music" becomes "mus", and length 1 gives an empty string.
    // The copy alone would not terminate a name that fills the buffer.
    std::strncpy(name, m_Name, size_t(length - 1));
    name[length - 1] = '\0';
    return kOk;
}

Result ChannelGroup::getWaveData(float* values, int count, int channel)
{
    std::lock_guard<std::recursive_mutex> guard(m_System->MixerLock());
    return m_Capture.WaveData(values, count, channel);
}

Result ChannelGroup::getSpectrum(float* values, int count, int channel, DspWindow window)
{
    std::lock_guard<std::recursive_mutex> guard(m_System->MixerLock());
    return m_Capture.Spectrum(values, count, channel, window);
}

void ChannelGroup::Mix(uint64_t clock, unsigned int frames, int channels, float* out)
{
    const size_t samples = size_t(frames) * size_t(channels);
    std::fill_n(out, samples, 0.0f);
    // Sized once per block, before its pointer is handed out. Each child has its own scratch, so
    // the recursion does not overwrite this one.
    m_Scratch.resize(samples);
    m_System->ForEachChannelOf(this, clock, frames, channels, out, m_Scratch.data());
    for (ChannelGroup* child : m_Children)
    {
        // The child clears its output before adding to it, so the scratch needs no clearing
        // between children.
        child->Mix(clock, frames, channels, m_Scratch.data());
        for (size_t i = 0; i < samples; ++i)
        {
            out[i] += m_Scratch[i];
        }
    }
    m_ChainOut.resize(samples);
    for (DSP* dsp : m_Chain)
    {
        if (!dsp->Runs())
        {
            continue;
        }
        // The output starts as a copy of the input, so a unit that writes nothing passes the
        // signal through.
        std::copy_n(out, samples, m_ChainOut.data());
        dsp->Process(out, m_ChainOut.data(), frames, channels);
        std::copy_n(m_ChainOut.data(), samples, out);
    }
    // Mute overrides the gain without touching m_Volume, so unmuting brings the old level back.
    const float gain = m_Mute ? 0.0f : m_Volume;
    for (size_t i = 0; i < samples; ++i)
    {
        out[i] *= gain;
    }
    // Captured after chain and gain, so wave data and spectrum show what the parent receives:
    // silence for a muted group.
    m_Capture.Push(out, frames);
}
} // namespace vexel::kit
