// The mixer and the outputs: a block of the group tree with the global reverb, the pulled
// blocks, the output threads and devices, the units, groups and 3-D reverbs the mixer runs.

#include "Runtime/Audio/Kit/System.h"

#include "Runtime/Core/Logging/LogAssert.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace vexel::kit
{
// Mixes audio one block at a time and delivers it: MixBlock runs the group tree from m_Master,
// adds the global reverb and then moves the DSP clock and the recordings on. Blocks are made
// either by the caller through mixBlocks in pull mode, or on an output thread that paces itself by
// the OpenAL queue or by the steady clock. MixBlock takes no lock itself, so its callers hold
// m_MixerLock, which also guards the voices, groups and reverbs that a block walks. Units, groups
// and reverbs are kept in lists, and their release functions look a pointer up there before
// touching it, then unhook it from whatever still refers to it.
void System::ForEachChannelOf(const ChannelGroup* group, uint64_t clock, unsigned int frames, int channels,
                              float* out, float* scratch)
{
    for (Voice& channel : m_Channels)
    {
        if (channel.Live() && channel.m_Group == group)
        {
            channel.Render(clock, frames, channels, out, m_Reverb.data(), scratch);
        }
    }
}

// Folds the 3-D reverbs that reach the first listener into one record by a weighted mean, and
// stores the record, its parameters and its strength for MixBlock. With weights 0.75 and 0.5 and
// room values -1000 and 0, the room becomes -750 / 1.25 = -600 and the strength is 0.75.
void System::BlendReverbs()
{
    std::lock_guard<std::recursive_mutex> guard(m_MixerLock);
    float total = 0.0f;
    float strongest = 0.0f;
    const Reverb3D* heaviest = nullptr;
    // Sums are indexed like the fields array below, and the mean(n) calls further down use the
    // same indices, so the two lists must change together. Slots 0, 1 and 19 are placeholders that
    // are never averaged.
    double sums[20] = {};
    for (const Reverb3D* reverb : m_Reverbs)
    {
        const float weight = reverb->WeightAt(m_Listener[0]);
        if (weight <= 0.0f)
        {
            continue;
        }
        // The comparison is strict, so of two equally strong reverbs the earlier one in m_Reverbs
        // supplies the values that are not averaged.
        if (weight > strongest)
        {
            strongest = weight;
            heaviest = reverb;
        }
        total += weight;
        const ReverbProperties& p = reverb->Properties();
        const double fields[20] = {0,
                                   0,
                                   p.environmentDiffusion,
                                   double(p.room),
                                   double(p.roomHF),
                                   double(p.roomLF),
                                   p.decayTime,
                                   p.decayHFRatio,
                                   p.decayLFRatio,
                                   double(p.reflections),
                                   p.reflectionsDelay,
                                   double(p.reverb),
                                   p.reverbDelay,
                                   p.modulationTime,
                                   p.modulationDepth,
                                   p.hfReference,
                                   p.lfReference,
                                   p.diffusion,
                                   p.density,
                                   0};
        for (int f = 0; f < 20; ++f)
        {
            sums[f] += double(weight) * fields[f];
        }
    }
    // The strongest single weight sets the wet level, not the sum, so overlapping zones do not add
    // up to a louder reverb.
    m_ReverbWeight = std::min(strongest, 1.0f);
    // Without a reverb in reach total is 0, so leaving here also avoids a division by zero. The
    // parameters keep their old values, which does no harm because a weight of 0 makes MixBlock
    // skip the reverb.
    if (!heaviest)
    {
        m_ReverbBlend = *ReverbPreset(0);
        return;
    }
    // Starting from the heaviest record gives the fields that are not overwritten below a value
    // from one real reverb instead of a meaningless average.
    ReverbProperties blend = heaviest->Properties();
    auto mean = [&](int f) { return sums[f] / double(total); };
    blend.environmentDiffusion = float(mean(2));
    // Integer fields are rounded to the nearest value, since a plain cast would pull each mean
    // towards zero.
    blend.room = int32_t(std::lround(mean(3)));
    blend.roomHF = int32_t(std::lround(mean(4)));
    blend.roomLF = int32_t(std::lround(mean(5)));
    blend.decayTime = float(mean(6));
    blend.decayHFRatio = float(mean(7));
    blend.decayLFRatio = float(mean(8));
    blend.reflections = int32_t(std::lround(mean(9)));
    blend.reflectionsDelay = float(mean(10));
    blend.reverb = int32_t(std::lround(mean(11)));
    blend.reverbDelay = float(mean(12));
    blend.modulationTime = float(mean(13));
    blend.modulationDepth = float(mean(14));
    blend.hfReference = float(mean(15));
    blend.lfReference = float(mean(16));
    blend.diffusion = float(mean(17));
    blend.density = float(mean(18));
    m_ReverbBlend = blend;
    ReverbRecordToParameters(blend, m_GlobalReverbParameters);
}

// Produces m_BufferLength interleaved frames in out. The caller must hold m_MixerLock, and out
// must have room for m_BufferLength * OutputChannels() floats.
void System::MixBlock(float* out)
{
    // Voices are handed this bus while they render, so it has to start silent or the previous
    // block's send would be heard again.
    std::fill(m_Reverb.begin(), m_Reverb.end(), 0.0f);
    m_Master->Mix(m_Clock, m_BufferLength, OutputChannels(), out);
    if (m_GlobalReverb && m_ReverbWeight > 0.0f)
    {
        // The channels are mixed: their scratch now holds the reverb's wet part.
        const int channels = OutputChannels();
        m_GlobalReverb->Process(m_GlobalReverbParameters, m_Reverb.data(), m_VoiceScratch.data(),
                                m_BufferLength, channels, m_SampleRate);
        // Counts floats, not frames: 1024 frames in stereo are 2048 samples.
        const size_t samples = size_t(m_BufferLength) * size_t(channels);
        for (size_t i = 0; i < samples; ++i)
        {
            out[i] += m_ReverbWeight * m_VoiceScratch[i];
        }
    }
    // The clock moves only after the mix, so voices render with the time of the block's first
    // frame. A block of 1024 frames mixed at clock 2048 leaves the clock at 3072, and recordings
    // are then filled up to that point.
    const uint64_t before = m_Clock;
    m_Clock += m_BufferLength;
    AdvanceRecording(before, m_Clock);
}

// Mixes the requested number of blocks back to back into m_OutputBuffer on the caller's thread.
// The returned pointer refers to that member buffer, so its contents last only until the next
// pull.
Result System::mixBlocks(int blocks, const float** output, unsigned int* frames)
{
    if (!m_Initialised)
    {
        return kErrUninitialized;
    }
    if (blocks < 1)
    {
        return kErrInvalidParam;
    }
    // With an output thread running, a pull from here would advance the same clock and voices and
    // take blocks away from the device.
    if (!m_PullMode)
    {
        ErrorString("The output mixes on its own thread; blocks are pulled only in pull mode.");
        return kErrUnsupported;
    }
    std::lock_guard<std::recursive_mutex> guard(m_MixerLock);
    // Two stereo blocks of 1024 frames need 2 * 2048 = 4096 floats, and the second one starts at
    // float 2048.
    const size_t blockSamples = size_t(m_BufferLength) * size_t(OutputChannels());
    m_OutputBuffer.resize(blockSamples * size_t(blocks));
    for (int b = 0; b < blocks; ++b)
    {
        float* block = m_OutputBuffer.data() + blockSamples * size_t(b);
        MixBlock(block);
        // The file is written before the OpenAL pass, so it holds the mixer's own block and not
        // the one OpenAL rendered.
        if (m_WavFile)
        {
            m_WavFile->Write(block, m_BufferLength);
        }
        if (m_Openal)
        {
            // What the caller gets is what OpenAL made of the block.
            m_Rendered.resize(blockSamples);
            if (m_Openal->RenderLoopback(block, m_BufferLength, m_Rendered.data()) == kOk)
            {
                std::copy(m_Rendered.begin(), m_Rendered.end(), block);
            }
        }
    }
    if (output)
    {
        *output = m_OutputBuffer.data();
    }
    if (frames)
    {
        *frames = m_BufferLength * unsigned(blocks);
    }
    return kOk;
}

// Opens what m_Output asks for. Any type other than the WAV writer and OpenAL needs no object here
// and succeeds at once; RunOutputThread then paces the mixing by the clock.
Result System::OpenOutput(InitFlags flags, void* extraDriverData)
{
    if (m_Output == kOutputWavWriter)
    {
        // The file's path is the extra driver data when given.
        const char* path = extraDriverData ? static_cast<const char*>(extraDriverData) : "vexelout.wav";
        m_WavFile = KitNew<WavFileSink>(kMemoryNormal);
        const Result opened =
            m_WavFile ? m_WavFile->Open(path, m_SampleRate, OutputChannels(), m_Format) : kErrMemory;
        // A failed allocation and a failed open both end in CloseOutput, which leaves the pointers
        // null so that later code does not take a half-opened output for a working one.
        if (opened != kOk)
        {
            CloseOutput();
        }
        return opened;
    }
    if (m_Output == kOutputOpenAL)
    {
        const char* name = nullptr; // the loopback device
        if ((flags & kInitOpenALLoopback) == 0)
        {
            const DeviceNames& drivers = OpenALDrivers();
            // The cast turns a negative driver index into a huge number, so this one test rejects
            // both ends of the range.
            if (size_t(m_Driver) >= drivers.size())
            {
                return kErrOutputInit;
            }
            name = drivers[size_t(m_Driver)].text;
        }
        m_Openal = KitNew<OpenALOutput>(kMemoryNormal);
        const Result opened = m_Openal ? m_Openal->Open(name, m_SampleRate, OutputChannels()) : kErrMemory;
        if (opened != kOk)
        {
            CloseOutput();
        }
        return opened;
    }
    return kOk;
}

// Ends the output and nulls both pointers, because mixBlocks and RunOutputThread decide by them
// what to do. An output thread has to be stopped first, since it uses m_Openal without a lock.
void System::CloseOutput()
{
    if (m_WavFile)
    {
        m_WavFile->Close();
    }
    KitDelete(m_WavFile, kMemoryNormal);
    m_WavFile = nullptr;
    KitDelete(m_Openal, kMemoryNormal);
    m_Openal = nullptr;
}

const DeviceNames& System::OpenALDrivers()
{
    // Devices are listed once and the list is kept, so a driver index keeps naming the same device
    // and the name OpenOutput takes from it stays valid.
    if (!m_OpenalListed)
    {
        ListOpenALDevices(false, m_OpenalDrivers);
        m_OpenalListed = true;
    }
    return m_OpenalDrivers;
}

void System::RunOpenALThread()
{
    // A quarter block between looks at the queue keeps it full without spinning.
    const auto pause = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(double(m_BufferLength) / double(m_SampleRate) / 4.0));
    std::unique_lock<std::mutex> wake(m_OutputWake);
    while (m_OutputRunning)
    {
        // The wake mutex is released during the refill so that StopOutputThread can set its flag
        // without waiting for the mixing. The mixer lock is taken per block inside the callback,
        // which lets API calls in between blocks.
        wake.unlock();
        m_Openal->Refill(m_BufferLength,
                         [this](float* block)
                         {
                             std::lock_guard<std::recursive_mutex> guard(m_MixerLock);
                             MixBlock(block);
                         });
        wake.lock();
        // The predicate covers both a stop that came during the refill and a spurious wake-up.
        // With 1024 frames at 48000 Hz the wait is at most about 5.3 ms.
        m_OutputStop.wait_for(wake, pause, [this] { return !m_OutputRunning; });
    }
}

void System::RunOutputThread()
{
    if (m_Openal)
    {
        RunOpenALThread();
        return;
    }
    // Without a device to set the pace, one block is mixed per block of real time, for example
    // every 21.3 ms with 1024 frames at 48000 Hz.
    const auto block = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(double(m_BufferLength) / double(m_SampleRate)));
    auto next = std::chrono::steady_clock::now() + block;
    std::unique_lock<std::mutex> wake(m_OutputWake);
    while (m_OutputRunning)
    {
        // Returns true only when the thread is to stop; reaching the deadline returns false and a
        // block is mixed. A deadline already past returns at once, so late blocks are caught up
        // back to back.
        if (m_OutputStop.wait_until(wake, next, [this] { return !m_OutputRunning; }))
        {
            break;
        }
        wake.unlock();
        {
            std::lock_guard<std::recursive_mutex> guard(m_MixerLock);
            MixBlock(m_OutputThreadBlock.data());
        }
        // The next deadline counts from the last deadline and not from now, so small delays do not
        // add up to a drift.
        next += block;
        // Behind by more than a buffer's worth (a stalled machine): start the pace again.
        const auto now = std::chrono::steady_clock::now();
        if (now - next > block * m_BufferCount)
        {
            next = now + block;
        }
        wake.lock();
    }
}

// Stops the thread and waits for it. The caller must not hold m_MixerLock: the thread may need it
// to finish its block, and the join would then never return.
void System::StopOutputThread()
{
    {
        // Changing the flag under the mutex closes the gap between the thread's test of the
        // predicate and its sleep, where a notification would otherwise be lost.
        std::lock_guard<std::mutex> wake(m_OutputWake);
        m_OutputRunning = false;
    }
    m_OutputStop.notify_all();
    if (m_OutputThread.joinable())
    {
        // The join runs with the wake mutex released, because the thread has to take it again
        // before it can see the flag.
        m_OutputThread.join();
    }
}

Result System::getDSPClock(uint64_t* clock)
{
    if (!clock)
    {
        return kErrInvalidParam;
    }
    *clock = m_Clock;
    return kOk;
}

// Makes a unit from the caller's own description. The structure's size field must match exactly,
// so a caller built with a different layout is refused before its fields are read.
Result System::createDSP(const DspDescription* description, DSP** dsp)
{
    if (!dsp)
    {
        return kErrInvalidParam;
    }
    *dsp = nullptr;
    if (!m_Initialised)
    {
        return kErrUninitialized;
    }
    if (!description || description->size != int(sizeof(DspDescription)))
    {
        return kErrInvalidParam;
    }
    *dsp = KitNew<DSP>(kMemoryNormal, this, kDspUnknown, description);
    if (!*dsp)
    {
        return kErrMemory;
    }
    // Being in this list is what makes a unit valid: playDSP and ReleaseDsp refuse a pointer that
    // is not found here.
    m_Dsps.push_back(*dsp);
    return kOk;
}

Result System::createDSPByType(DspType type, DSP** dsp)
{
    if (!dsp)
    {
        return kErrInvalidParam;
    }
    *dsp = nullptr;
    if (!m_Initialised)
    {
        return kErrUninitialized;
    }
    // Built-in types lie strictly between the two bounds; kDspUnknown marks units made from a
    // description and cannot be asked for here.
    if (type <= kDspUnknown || type >= kDspTypeCount)
    {
        return kErrInvalidParam;
    }
    *dsp = KitNew<DSP>(kMemoryNormal, this, type, nullptr);
    if (!*dsp)
    {
        return kErrMemory;
    }
    m_Dsps.push_back(*dsp);
    return kOk;
}

Result System::ReleaseDsp(DSP* dsp)
{
    std::lock_guard<std::recursive_mutex> guard(m_MixerLock);
    // The search compares addresses without reading through dsp, so a unit that was already
    // released gives an error and is not touched.
    auto it = std::find(m_Dsps.begin(), m_Dsps.end(), dsp);
    if (it == m_Dsps.end())
    {
        return kErrInvalidHandle;
    }
    if (dsp->m_Owner)
    {
        dsp->m_Owner->DetachDsp(dsp);
    }
    // Voices still point at the unit as their generator, so they are ended before the memory goes;
    // otherwise the next block would render from a deleted unit.
    for (Voice& channel : m_Channels)
    {
        if (channel.m_Generator == dsp)
        {
            ChannelEnded(&channel); // the channel that played it stops
        }
    }
    m_Dsps.erase(it);
    KitDelete(dsp, kMemoryNormal);
    return kOk;
}

Result System::createChannelGroup(const char* name, ChannelGroup** group)
{
    if (!group)
    {
        return kErrInvalidParam;
    }
    *group = nullptr;
    if (!m_Initialised)
    {
        return kErrUninitialized;
    }
    std::lock_guard<std::recursive_mutex> guard(m_MixerLock);
    // Released groups are kept as spares and used again before a new one is allocated, so a new
    // group can have the address of one released earlier.
    if (m_SpareGroups.empty())
    {
        *group = KitNew<ChannelGroup>(kMemoryNormal, this, name);
    }
    else
    {
        *group = m_SpareGroups.back();
        m_SpareGroups.pop_back();
        (*group)->Reuse(name);
    }
    if (!*group)
    {
        return kErrMemory;
    }
    m_Groups.push_back(*group);
    (*group)->m_Parent = m_Master;
    // A new group starts as a child of the master, so it is part of the tree that MixBlock runs.
    m_Master->m_Children.push_back(*group);
    return kOk;
}

Result System::getMasterChannelGroup(ChannelGroup** group)
{
    if (!group)
    {
        return kErrInvalidParam;
    }
    *group = m_Master;
    return m_Master ? kOk : kErrUninitialized;
}

Result System::ReleaseGroup(ChannelGroup* group)
{
    // The master is the root of the tree and the fallback parent for what released groups leave
    // behind, so it cannot be released here.
    if (group == m_Master)
    {
        return kErrInvalidParam;
    }
    std::lock_guard<std::recursive_mutex> guard(m_MixerLock);
    auto it = std::find(m_Groups.begin(), m_Groups.end(), group);
    if (it == m_Groups.end())
    {
        return kErrInvalidHandle;
    }
    // Its channels and children move to its parent; its units leave their chain.
    ChannelGroup* parent = group->m_Parent ? group->m_Parent : m_Master;
    // ForEachChannelOf finds voices by their group pointer, so a voice left on the released group
    // would fall silent. Moved to the parent, it keeps playing without that group's units.
    for (Voice& channel : m_Channels)
    {
        if (channel.m_Group == group)
        {
            channel.m_Group = parent;
        }
    }
    for (ChannelGroup* child : group->m_Children)
    {
        child->m_Parent = parent;
        parent->m_Children.push_back(child);
    }
    group->m_Children.clear();
    // Taking the front unit each time avoids iterating over a chain that DetachDsp changes.
    while (!group->m_Chain.empty())
    {
        group->DetachDsp(group->m_Chain.front());
    }
    group->Detach();
    m_Groups.erase(it);
    // The group is not deleted but parked for createChannelGroup to use again.
    m_SpareGroups.push_back(group);
    return kOk;
}

Result System::createReverb3D(Reverb3D** reverb)
{
    if (!reverb)
    {
        return kErrInvalidParam;
    }
    *reverb = nullptr;
    if (!m_Initialised)
    {
        return kErrUninitialized;
    }
    Reverb3D* made = KitNew<Reverb3D>(kMemoryNormal, this);
    if (!made)
    {
        return kErrMemory;
    }
    // BlendReverbs walks this list under the same lock, so a reverb must not be added while a
    // blend is running.
    std::lock_guard<std::recursive_mutex> guard(m_MixerLock);
    m_Reverbs.push_back(made);
    *reverb = made;
    return kOk;
}

Result System::ReleaseReverb(Reverb3D* reverb)
{
    std::lock_guard<std::recursive_mutex> guard(m_MixerLock);
    auto it = std::find(m_Reverbs.begin(), m_Reverbs.end(), reverb);
    if (it == m_Reverbs.end())
    {
        return kErrInvalidHandle;
    }
    m_Reverbs.erase(it);
    KitDelete(reverb, kMemoryNormal);
    return kOk;
}

// Either pointer may be null. The lock makes both values come from the same blend.
Result System::getReverbBlend(float* weight, ReverbProperties* properties)
{
    std::lock_guard<std::recursive_mutex> guard(m_MixerLock);
    if (weight)
    {
        *weight = m_ReverbWeight;
    }
    if (properties)
    {
        *properties = m_ReverbBlend;
    }
    return kOk;
}

// Gives the live bus and not a copy: MixBlock clears and refills it for each block. The count is
// in frames, not in floats.
Result System::getReverbBus(const float** data, unsigned int* frames)
{
    if (!data || !frames)
    {
        return kErrInvalidParam;
    }
    *data = m_Reverb.data();
    *frames = m_BufferLength;
    return kOk;
}

} // namespace vexel::kit
