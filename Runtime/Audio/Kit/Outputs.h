#pragma once

// The kit's device layers below the mixer: the wave file the wav-writer output writes, the
// OpenAL output (a device, or OpenAL Soft's loopback device that renders without a sound
// card) and OpenAL capture devices as record drivers. The mixer's blocks are interleaved
// float; each layer converts what its end needs.

#include "Runtime/Audio/Kit/KitMemory.h"
#include "Runtime/Audio/Kit/KitTypes.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace vexel::kit
{
// A RIFF WAVE file of 16-bit PCM or 32-bit float frames; the sizes in its header are written
// when it closes.
class WavFileSink
{
public:
    ~WavFileSink() { Close(); }
    // kFormatPcmFloat writes float frames, anything else 16-bit ones.
    Result Open(const char* path, int sampleRate, int channels, SoundFormat format);
    // Appends frames × channels samples (clamped to -1..1 for 16-bit).
    Result Write(const float* samples, size_t frames);
    // Writes the header's sizes and closes; nothing to do when closed.
    Result Close();
    bool IsOpen() const { return m_File != nullptr; }

private:
    FILE* m_File = nullptr;
    int m_Channels = 0;
    bool m_Float = false;
    uint64_t m_DataBytes = 0;
    std::vector<int16_t, KitAllocator<int16_t, kMemoryDsp>> m_Converted;
};

struct DeviceName
{
    char text[256] = {};
};
using DeviceNames = std::vector<DeviceName, KitAllocator<DeviceName>>;

// The names of the OpenAL playback or capture devices that open on this machine (a listed
// device that does not open is no driver). Names are cut to 255 bytes.
void ListOpenALDevices(bool capture, DeviceNames& names);

// One OpenAL streaming source fed by a ring of `kBuffers` queued buffers. On a device, the
// output thread keeps the queue full (Refill); on the loopback device the caller renders
// each block through OpenAL as it mixes it (RenderLoopback).
class OpenALOutput
{
public:
    static constexpr int kBuffers = 4;

    ~OpenALOutput() { Close(); }
    // name null opens the loopback device. kErrOutputInit when the device or its context does
    // not open, kErrOutputFormat for a channel count or rate it cannot render.
    Result Open(const char* name, int sampleRate, int channels);
    void Close();
    // Loopback: queues the block and renders as many frames through OpenAL into `rendered`.
    Result RenderLoopback(const float* block, unsigned int frames, float* rendered);
    // Device: the buffers OpenAL has played are taken back; `mix` fills each free one (frames
    // × channels floats) and it is queued again; a starved source is started again.
    template <class Mix> void Refill(unsigned int frames, Mix mix);
    bool IsOpen() const { return m_Device != nullptr; }

private:
    bool MakeCurrent();
    void Queue(unsigned int buffer, const float* block, unsigned int frames);
    void KeepPlaying();
    // Takes back every buffer OpenAL has played. A source that ran dry counts all its buffers
    // as played and would play them again from the start, so none may stay queued.
    void Reclaim();

    void* m_Device = nullptr;  // ALCdevice
    void* m_Context = nullptr; // ALCcontext
    bool m_Loopback = false;
    bool m_ThreadContext = false;
    int m_SampleRate = 0;
    int m_Channels = 0;
    int m_Format = 0; // ALenum of the buffers
    unsigned int m_Source = 0;
    unsigned int m_Buffers[kBuffers] = {};
    unsigned int m_FreeBuffers[kBuffers] = {};
    int m_FreeCount = 0;
    std::vector<float, KitAllocator<float, kMemoryDsp>> m_Block;
};

template <class Mix> void OpenALOutput::Refill(unsigned int frames, Mix mix)
{
    if (!m_Device || !MakeCurrent())
    {
        return;
    }
    m_Block.resize(size_t(frames) * size_t(m_Channels));
    Reclaim();
    while (m_FreeCount > 0)
    {
        mix(m_Block.data());
        Queue(m_FreeBuffers[--m_FreeCount], m_Block.data(), frames);
    }
    KeepPlaying();
}

// An OpenAL capture device recording 16-bit mono or stereo at the recording's rate.
class OpenALCapture
{
public:
    ~OpenALCapture() { Close(); }
    Result Open(const char* name, int sampleRate, int channels);
    void Close();
    // Up to `frames` captured frames into `out` (channels interleaved, -1..1); the count read.
    unsigned int Read(float* out, unsigned int frames);
    bool IsOpen() const { return m_Device != nullptr; }

private:
    void* m_Device = nullptr;
    int m_Channels = 0;
    std::vector<int16_t, KitAllocator<int16_t, kMemoryDsp>> m_Samples;
};
} // namespace vexel::kit
