#include "Runtime/Audio/Kit/Sound.h"

#include "Runtime/Audio/Kit/System.h"

#include <cstring>
#include <unistd.h>

namespace vexel::kit
{
namespace
{
constexpr size_t kWindowFrames = 4096;
}

Sound::Sound(System* system, Mode mode, SoundType type, const PcmLayout& layout)
    : m_System(system), m_Mode(mode), m_Type(type), m_Layout(layout),
      m_DefaultFrequency(float(layout.frequency))
{
}

Sound::~Sound()
{
    if (m_Fd >= 0)
    {
        ::close(m_Fd);
    }
}

Result Sound::release()
{
    return m_System->ReleaseSound(this);
}

Result Sound::lock(unsigned int offset, unsigned int length, void** ptr1, void** ptr2, unsigned int* len1,
                   unsigned int* len2)
{
    if (!ptr1 || !ptr2 || !len1 || !len2)
    {
        return kErrInvalidParam;
    }
    *ptr1 = *ptr2 = nullptr;
    *len1 = *len2 = 0;
    if (m_Source != Source::Sample)
    {
        return kErrBadCommand;
    }
    const uint64_t size = m_Bytes.size();
    if (uint64_t(offset) >= size || length == 0 || uint64_t(length) > size)
    {
        return kErrInvalidParam;
    }
    const uint64_t end = uint64_t(offset) + length;
    *ptr1 = m_Bytes.data() + offset;
    *len1 = unsigned(end <= size ? length : size - offset);
    if (end > size)
    {
        *ptr2 = m_Bytes.data();
        *len2 = unsigned(end - size);
    }
    return kOk;
}

Result Sound::unlock(void* ptr1, void*, unsigned int, unsigned int)
{
    return ptr1 ? kOk : kErrInvalidParam;
}

Result Sound::setDefaults(float frequency, float volume, float pan, int priority)
{
    if (frequency <= 0.0f || priority < 0 || priority > 256)
    {
        return kErrInvalidParam;
    }
    m_DefaultFrequency = frequency;
    m_DefaultVolume = volume;
    m_DefaultPan = pan;
    m_DefaultPriority = priority;
    return kOk;
}

Result Sound::getDefaults(float* frequency, float* volume, float* pan, int* priority)
{
    if (frequency)
    {
        *frequency = m_DefaultFrequency;
    }
    if (volume)
    {
        *volume = m_DefaultVolume;
    }
    if (pan)
    {
        *pan = m_DefaultPan;
    }
    if (priority)
    {
        *priority = m_DefaultPriority;
    }
    return kOk;
}

Result Sound::getLength(unsigned int* length, TimeUnit unit)
{
    if (!length)
    {
        return kErrInvalidParam;
    }
    uint64_t value = 0;
    switch (unit)
    {
    case kTimeUnitMs:
        value = m_Layout.frames * 1000 / uint64_t(m_Layout.frequency);
        break;
    case kTimeUnitPcm:
        value = m_Layout.frames;
        break;
    case kTimeUnitPcmBytes:
        value = m_Layout.frames * uint64_t(m_Layout.FrameBytes());
        break;
    default:
        return kErrInvalidParam;
    }
    *length = unsigned(value > UINT32_MAX ? UINT32_MAX : value);
    return kOk;
}

Result Sound::getFormat(SoundType* type, SoundFormat* format, int* channels, int* bits)
{
    if (type)
    {
        *type = m_Type;
    }
    if (format)
    {
        *format = m_Layout.format;
    }
    if (channels)
    {
        *channels = m_Layout.channels;
    }
    if (bits)
    {
        *bits = m_Layout.BytesPerSample() * 8;
    }
    return kOk;
}

Result Sound::setMode(Mode mode)
{
    const Mode loopBits = kModeLoopOff | kModeLoopNormal;
    m_Mode = (m_Mode & ~loopBits) | (mode & loopBits);
    return kOk;
}

Result Sound::getMode(Mode* mode)
{
    if (!mode)
    {
        return kErrInvalidParam;
    }
    *mode = m_Mode;
    return kOk;
}

Result Sound::setUserData(void* data)
{
    m_UserData = data;
    return kOk;
}

Result Sound::getUserData(void** data)
{
    if (!data)
    {
        return kErrInvalidParam;
    }
    *data = m_UserData;
    return kOk;
}

Result Sound::getSystemObject(System** system)
{
    if (!system)
    {
        return kErrInvalidParam;
    }
    *system = m_System;
    return kOk;
}

bool Sound::ReadSource(uint64_t frame, size_t frames, void* bytes)
{
    const size_t frameBytes = size_t(m_Layout.FrameBytes());
    switch (m_Source)
    {
    case Source::Memory:
        std::memcpy(bytes, m_Memory + m_Layout.dataOffset + frame * frameBytes, frames * frameBytes);
        return true;
    case Source::File:
    {
        const size_t want = frames * frameBytes;
        return ::pread(m_Fd, bytes, want, off_t(m_Layout.dataOffset + frame * frameBytes)) == ssize_t(want);
    }
    case Source::User:
        if (frame != m_UserNextFrame && m_UserSetPosition &&
            m_UserSetPosition(this, 0, unsigned(frame), kTimeUnitPcm) != kOk)
        {
            return false;
        }
        m_UserNextFrame = frame + frames;
        return m_UserRead(this, bytes, unsigned(frames * frameBytes)) == kOk;
    case Source::Sample:
        break;
    }
    return false;
}

bool Sound::FillWindow(uint64_t frame)
{
    const size_t frames = size_t(std::min<uint64_t>(kWindowFrames, m_Layout.frames - frame));
    m_Raw.resize(frames * size_t(m_Layout.FrameBytes()));
    m_Window.resize(frames * size_t(m_Layout.channels));
    if (!ReadSource(frame, frames, m_Raw.data()))
    {
        m_WindowFrames = 0;
        return false;
    }
    PcmToFloat(m_Raw.data(), m_Layout.format, m_Window.size(), m_Window.data());
    m_WindowStart = frame;
    m_WindowFrames = frames;
    return true;
}

bool Sound::ReadFrame(uint64_t frame, float* out)
{
    if (frame >= m_Layout.frames)
    {
        return false;
    }
    const int channels = m_Layout.channels;
    if (m_Source == Source::Sample)
    {
        const size_t frameBytes = size_t(m_Layout.FrameBytes());
        PcmToFloat(m_Bytes.data() + frame * frameBytes, m_Layout.format, size_t(channels), out);
        return true;
    }
    std::lock_guard<std::mutex> guard(m_StreamLock);
    if ((frame < m_WindowStart || frame >= m_WindowStart + m_WindowFrames) && !FillWindow(frame))
    {
        return false;
    }
    std::memcpy(out, m_Window.data() + (frame - m_WindowStart) * size_t(channels), sizeof(float) * channels);
    return true;
}
} // namespace vexel::kit
