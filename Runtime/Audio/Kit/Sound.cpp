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
    : system_(system), mode_(mode), type_(type), layout_(layout), defaultFrequency_(float(layout.frequency))
{
}

Sound::~Sound()
{
    if (fd_ >= 0)
    {
        ::close(fd_);
    }
}

Result Sound::release()
{
    return system_->ReleaseSound(this);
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
    if (source_ != Source::Sample)
    {
        return kErrBadCommand;
    }
    const uint64_t size = bytes_.size();
    if (uint64_t(offset) >= size || length == 0 || uint64_t(length) > size)
    {
        return kErrInvalidParam;
    }
    const uint64_t end = uint64_t(offset) + length;
    *ptr1 = bytes_.data() + offset;
    *len1 = unsigned(end <= size ? length : size - offset);
    if (end > size)
    {
        *ptr2 = bytes_.data();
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
    defaultFrequency_ = frequency;
    defaultVolume_ = volume;
    defaultPan_ = pan;
    defaultPriority_ = priority;
    return kOk;
}

Result Sound::getDefaults(float* frequency, float* volume, float* pan, int* priority)
{
    if (frequency)
    {
        *frequency = defaultFrequency_;
    }
    if (volume)
    {
        *volume = defaultVolume_;
    }
    if (pan)
    {
        *pan = defaultPan_;
    }
    if (priority)
    {
        *priority = defaultPriority_;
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
        value = layout_.frames * 1000 / uint64_t(layout_.frequency);
        break;
    case kTimeUnitPcm:
        value = layout_.frames;
        break;
    case kTimeUnitPcmBytes:
        value = layout_.frames * uint64_t(layout_.FrameBytes());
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
        *type = type_;
    }
    if (format)
    {
        *format = layout_.format;
    }
    if (channels)
    {
        *channels = layout_.channels;
    }
    if (bits)
    {
        *bits = layout_.BytesPerSample() * 8;
    }
    return kOk;
}

Result Sound::setMode(Mode mode)
{
    const Mode loopBits = kModeLoopOff | kModeLoopNormal;
    mode_ = (mode_ & ~loopBits) | (mode & loopBits);
    return kOk;
}

Result Sound::getMode(Mode* mode)
{
    if (!mode)
    {
        return kErrInvalidParam;
    }
    *mode = mode_;
    return kOk;
}

Result Sound::setUserData(void* data)
{
    userData_ = data;
    return kOk;
}

Result Sound::getUserData(void** data)
{
    if (!data)
    {
        return kErrInvalidParam;
    }
    *data = userData_;
    return kOk;
}

Result Sound::getSystemObject(System** system)
{
    if (!system)
    {
        return kErrInvalidParam;
    }
    *system = system_;
    return kOk;
}

bool Sound::ReadSource(uint64_t frame, size_t frames, void* bytes)
{
    const size_t frameBytes = size_t(layout_.FrameBytes());
    switch (source_)
    {
    case Source::Memory:
        std::memcpy(bytes, memory_ + layout_.dataOffset + frame * frameBytes, frames * frameBytes);
        return true;
    case Source::File:
    {
        const size_t want = frames * frameBytes;
        return ::pread(fd_, bytes, want, off_t(layout_.dataOffset + frame * frameBytes)) == ssize_t(want);
    }
    case Source::User:
        if (frame != userNextFrame_ && userSetPosition_ &&
            userSetPosition_(this, 0, unsigned(frame), kTimeUnitPcm) != kOk)
        {
            return false;
        }
        userNextFrame_ = frame + frames;
        return userRead_(this, bytes, unsigned(frames * frameBytes)) == kOk;
    case Source::Sample:
        break;
    }
    return false;
}

bool Sound::FillWindow(uint64_t frame)
{
    const size_t frames = size_t(std::min<uint64_t>(kWindowFrames, layout_.frames - frame));
    raw_.resize(frames * size_t(layout_.FrameBytes()));
    window_.resize(frames * size_t(layout_.channels));
    if (!ReadSource(frame, frames, raw_.data()))
    {
        windowFrames_ = 0;
        return false;
    }
    PcmToFloat(raw_.data(), layout_.format, window_.size(), window_.data());
    windowStart_ = frame;
    windowFrames_ = frames;
    return true;
}

bool Sound::ReadFrame(uint64_t frame, float* out)
{
    if (frame >= layout_.frames)
    {
        return false;
    }
    const int channels = layout_.channels;
    if (source_ == Source::Sample)
    {
        const size_t frameBytes = size_t(layout_.FrameBytes());
        PcmToFloat(bytes_.data() + frame * frameBytes, layout_.format, size_t(channels), out);
        return true;
    }
    std::lock_guard<std::mutex> guard(streamLock_);
    if ((frame < windowStart_ || frame >= windowStart_ + windowFrames_) && !FillWindow(frame))
    {
        return false;
    }
    std::memcpy(out, window_.data() + (frame - windowStart_) * size_t(channels), sizeof(float) * channels);
    return true;
}
} // namespace vexel::kit
