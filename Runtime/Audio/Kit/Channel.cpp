#include "Runtime/Audio/Kit/Channel.h"
#include "Runtime/Audio/Kit/DSP.h"

#include "Runtime/Audio/Kit/System.h"

#include <algorithm>
#include <cmath>

namespace vexel::kit
{
namespace
{
constexpr float kSpeedOfSound = 340.0f;

bool Finite(float v)
{
    return std::isfinite(v);
}

Vector Sub(const Vector& a, const Vector& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

float Dot(const Vector& a, const Vector& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector Cross(const Vector& a, const Vector& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
} // namespace

#define VEXEL_KIT_LIVE_OR_36()                                                                               \
    if (!Live())                                                                                             \
    {                                                                                                        \
        return kErrInvalidHandle;                                                                            \
    }

#define VEXEL_KIT_GETTER(function, type, field)                                                              \
    Result Voice::function(type* value)                                                                      \
    {                                                                                                        \
        VEXEL_KIT_LIVE_OR_36();                                                                              \
        if (!value)                                                                                          \
        {                                                                                                    \
            return kErrInvalidParam;                                                                         \
        }                                                                                                    \
        *value = field;                                                                                      \
        return kOk;                                                                                          \
    }

VEXEL_KIT_GETTER(getPaused, bool, paused_)
VEXEL_KIT_GETTER(getVolume, float, volume_)
VEXEL_KIT_GETTER(getFrequency, float, frequency_)
VEXEL_KIT_GETTER(getPan, float, pan_)
VEXEL_KIT_GETTER(getMute, bool, mute_)
VEXEL_KIT_GETTER(getPriority, int, priority_)
VEXEL_KIT_GETTER(getReverbLevel, int, reverbRoom_)
VEXEL_KIT_GETTER(getChannelGroup, ChannelGroup*, group_)
VEXEL_KIT_GETTER(getCurrentSound, Sound*, sound_)
VEXEL_KIT_GETTER(getMode, Mode, mode_)
VEXEL_KIT_GETTER(getUserData, void*, userData_)

void Voice::Start(Sound* sound, ChannelGroup* group, bool paused)
{
    System* system = system_;
    const int slot = slot_;
    const uint32_t generation = generation_;
    SignalCapture capture = std::move(capture_);
    *this = Voice();
    system_ = system;
    slot_ = slot;
    generation_ = generation;
    capture_ = std::move(capture);
    capture_.Clear();
    sound_ = sound;
    group_ = group;
    paused_ = paused;
    sound->getMode(&mode_);
    sound->getDefaults(&frequency_, &volume_, &pan_, &priority_);
}

void Voice::StartGenerator(DSP* generator, ChannelGroup* group, bool paused)
{
    System* system = system_;
    const int slot = slot_;
    const uint32_t generation = generation_;
    SignalCapture capture = std::move(capture_);
    *this = Voice();
    system_ = system;
    slot_ = slot;
    generation_ = generation;
    capture_ = std::move(capture);
    capture_.Clear();
    generator_ = generator;
    group_ = group;
    paused_ = paused;
    mode_ = kMode2D;
    frequency_ = float(system_->OutputRate());
}

void Voice::RenderGenerator(uint64_t clock, unsigned int frames, int channels, float* out, float* reverb,
                            float* scratch)
{
    const size_t samples = size_t(frames) * size_t(channels);
    std::fill_n(scratch, samples, 0.0f);
    if (generator_->Runs())
        generator_->Process(scratch, scratch, frames, channels);
    const bool is3D = (mode_ & kMode3D) != 0;
    const float pan = is3D ? pan_ * (1.0f - panLevel_) + pan3D_ * panLevel_ : pan_;
    const float gain = (mute_ ? 0.0f : volume_) * (is3D ? gain3D_ : 1.0f);
    const float left = gain * (pan <= 0.0f ? 1.0f : 1.0f - pan);
    const float right = gain * (pan >= 0.0f ? 1.0f : 1.0f + pan);
    bool ended = false;
    for (unsigned int f = 0; f < frames; ++f)
    {
        float* frame = scratch + size_t(f) * size_t(channels);
        const uint64_t t = clock + f;
        if (t < startClock_ || ended || (endClock_ != 0 && t >= endClock_))
        {
            ended = ended || (endClock_ != 0 && t >= endClock_);
            std::fill_n(frame, channels, 0.0f);
            continue;
        }
        if (channels == 1)
        {
            frame[0] *= 0.5f * (left + right);
        }
        else
        {
            frame[0] *= left;
            frame[1] *= right;
            for (int c = 2; c < channels; ++c)
            {
                frame[c] *= gain;
            }
        }
    }
    position_ += double(frames);
    const float send = reverbRoom_ <= -10000 ? 0.0f : std::pow(10.0f, float(reverbRoom_) / 2000.0f);
    for (size_t i = 0; i < samples; ++i)
    {
        out[i] += scratch[i];
        reverb[i] += scratch[i] * send;
    }
    capture_.Push(scratch, frames);
    if (ended)
    {
        End();
    }
}

void Voice::End()
{
    system_->ChannelEnded(this);
}

Result Voice::stop()
{
    VEXEL_KIT_LIVE_OR_36();
    std::lock_guard<std::mutex> guard(system_->MixerLock());
    End();
    return kOk;
}

Result Voice::setPaused(bool paused)
{
    VEXEL_KIT_LIVE_OR_36();
    paused_ = paused;
    return kOk;
}

Result Voice::setVolume(float volume)
{
    VEXEL_KIT_LIVE_OR_36();
    if (!Finite(volume))
    {
        return kErrInvalidParam;
    }
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    return kOk;
}

Result Voice::setFrequency(float frequency)
{
    VEXEL_KIT_LIVE_OR_36();
    if (!Finite(frequency) || frequency < 0.0f)
    {
        return kErrInvalidParam;
    }
    frequency_ = frequency;
    return kOk;
}

Result Voice::setPan(float pan)
{
    VEXEL_KIT_LIVE_OR_36();
    if (!Finite(pan))
    {
        return kErrInvalidParam;
    }
    pan_ = std::clamp(pan, -1.0f, 1.0f);
    return kOk;
}

Result Voice::setDelay(DelayType type, uint64_t clock)
{
    VEXEL_KIT_LIVE_OR_36();
    if (type == kDelayDspClockStart)
    {
        startClock_ = clock;
    }
    else if (type == kDelayDspClockEnd)
    {
        endClock_ = clock;
    }
    else
    {
        return kErrInvalidParam;
    }
    return kOk;
}

Result Voice::getDelay(DelayType type, uint64_t* clock)
{
    VEXEL_KIT_LIVE_OR_36();
    if (!clock || (type != kDelayDspClockStart && type != kDelayDspClockEnd))
    {
        return kErrInvalidParam;
    }
    *clock = type == kDelayDspClockStart ? startClock_ : endClock_;
    return kOk;
}

Result Voice::setMute(bool mute)
{
    VEXEL_KIT_LIVE_OR_36();
    mute_ = mute;
    return kOk;
}

Result Voice::setPriority(int priority)
{
    VEXEL_KIT_LIVE_OR_36();
    if (priority < 0 || priority > 256)
    {
        return kErrInvalidParam;
    }
    priority_ = priority;
    return kOk;
}

Result Voice::setPosition(unsigned int position, TimeUnit unit)
{
    VEXEL_KIT_LIVE_OR_36();
    double frame = 0;
    if (unit == kTimeUnitPcm)
    {
        frame = position;
    }
    else if (unit == kTimeUnitMs)
    {
        frame = double(position) * (sound_ ? sound_->Frequency() : frequency_) / 1000.0;
    }
    else
    {
        return kErrInvalidParam;
    }
    if (sound_ && frame >= double(sound_->Frames()))
    {
        return kErrInvalidPosition;
    }
    position_ = frame;
    return kOk;
}

Result Voice::getPosition(unsigned int* position, TimeUnit unit)
{
    VEXEL_KIT_LIVE_OR_36();
    if (!position || (unit != kTimeUnitPcm && unit != kTimeUnitMs))
    {
        return kErrInvalidParam;
    }
    const double rate = sound_ ? sound_->Frequency() : frequency_;
    *position = unsigned(unit == kTimeUnitPcm ? position_ : position_ * 1000.0 / rate);
    return kOk;
}

Result Voice::setReverbLevel(int room)
{
    VEXEL_KIT_LIVE_OR_36();
    reverbRoom_ = std::clamp(room, -10000, 0);
    return kOk;
}

Result Voice::setChannelGroup(ChannelGroup* group)
{
    VEXEL_KIT_LIVE_OR_36();
    std::lock_guard<std::mutex> guard(system_->MixerLock());
    ChannelGroup* master = nullptr;
    system_->getMasterChannelGroup(&master);
    group_ = group ? group : master;
    return kOk;
}

Result Voice::set3DAttributes(const Vector* position, const Vector* velocity)
{
    VEXEL_KIT_LIVE_OR_36();
    if (!(mode_ & kMode3D))
    {
        return kErrNeeds3D;
    }
    if (position)
    {
        position3D_ = *position;
    }
    if (velocity)
    {
        velocity3D_ = *velocity;
    }
    return kOk;
}

Result Voice::get3DAttributes(Vector* position, Vector* velocity)
{
    VEXEL_KIT_LIVE_OR_36();
    if (position)
    {
        *position = position3D_;
    }
    if (velocity)
    {
        *velocity = velocity3D_;
    }
    return kOk;
}

Result Voice::set3DMinMaxDistance(float minDistance, float maxDistance)
{
    VEXEL_KIT_LIVE_OR_36();
    if (!(minDistance > 0.0f) || !(maxDistance >= minDistance))
    {
        return kErrInvalidParam;
    }
    minDistance_ = minDistance;
    maxDistance_ = maxDistance;
    return kOk;
}

Result Voice::get3DMinMaxDistance(float* minDistance, float* maxDistance)
{
    VEXEL_KIT_LIVE_OR_36();
    if (minDistance)
    {
        *minDistance = minDistance_;
    }
    if (maxDistance)
    {
        *maxDistance = maxDistance_;
    }
    return kOk;
}

Result Voice::set3DConeSettings(float insideAngle, float outsideAngle, float outsideVolume)
{
    VEXEL_KIT_LIVE_OR_36();
    if (insideAngle < 0 || insideAngle > outsideAngle || outsideAngle > 360 || outsideVolume < 0 ||
        outsideVolume > 1)
    {
        return kErrInvalidParam;
    }
    coneInside_ = insideAngle;
    coneOutside_ = outsideAngle;
    coneOutsideVolume_ = outsideVolume;
    return kOk;
}

Result Voice::set3DConeOrientation(const Vector* orientation)
{
    VEXEL_KIT_LIVE_OR_36();
    if (!orientation)
    {
        return kErrInvalidParam;
    }
    coneOrientation_ = *orientation;
    return kOk;
}

Result Voice::get3DConeOrientation(Vector* orientation)
{
    VEXEL_KIT_LIVE_OR_36();
    if (!orientation)
    {
        return kErrInvalidParam;
    }
    *orientation = coneOrientation_;
    return kOk;
}

Result Voice::set3DSpread(float degrees)
{
    VEXEL_KIT_LIVE_OR_36();
    if (!(degrees >= 0.0f && degrees <= 360.0f))
    {
        return kErrInvalidParam;
    }
    spread_ = degrees;
    return kOk;
}

Result Voice::set3DPanLevel(float level)
{
    VEXEL_KIT_LIVE_OR_36();
    if (!(level >= 0.0f && level <= 1.0f))
    {
        return kErrInvalidParam;
    }
    panLevel_ = level;
    return kOk;
}

Result Voice::set3DDopplerLevel(float level)
{
    VEXEL_KIT_LIVE_OR_36();
    if (!(level >= 0.0f && level <= 5.0f))
    {
        return kErrInvalidParam;
    }
    dopplerLevel_ = level;
    return kOk;
}

Result Voice::isPlaying(bool* playing)
{
    if (!playing)
    {
        return kErrInvalidParam;
    }
    *playing = Live();
    return Live() ? kOk : kErrInvalidHandle;
}

Result Voice::setMode(Mode mode)
{
    VEXEL_KIT_LIVE_OR_36();
    const Mode bits = kModeLoopOff | kModeLoopNormal | kMode2D | kMode3D;
    mode_ = (mode_ & ~bits) | (mode & bits);
    return kOk;
}

Result Voice::setUserData(void* data)
{
    VEXEL_KIT_LIVE_OR_36();
    userData_ = data;
    return kOk;
}

Result Voice::getWaveData(float* values, int count, int channel)
{
    VEXEL_KIT_LIVE_OR_36();
    std::lock_guard<std::mutex> guard(system_->MixerLock());
    return capture_.WaveData(values, count, channel);
}

Result Voice::getSpectrum(float* values, int count, int channel, DspWindow window)
{
    VEXEL_KIT_LIVE_OR_36();
    std::lock_guard<std::mutex> guard(system_->MixerLock());
    return capture_.Spectrum(values, count, channel, window);
}

void Voice::Update3D()
{
    if (!Live() || !(mode_ & kMode3D))
    {
        gain3D_ = 1.0f;
        pan3D_ = 0.0f;
        doppler_ = 1.0f;
        return;
    }
    float dopplerScale, distanceFactor, rolloffScale;
    RolloffCallback rolloff;
    system_->Get3DState(&dopplerScale, &distanceFactor, &rolloffScale, &rolloff);
    Vector listener, listenerVelocity, forward, up;
    system_->GetListener(&listener, &listenerVelocity, &forward, &up);
    const Vector offset = Sub(position3D_, listener);
    const float distance = std::sqrt(Dot(offset, offset));
    if (rolloff)
    {
        gain3D_ = rolloff(Handle(), distance);
    }
    else
    {
        const float d = std::clamp(distance, minDistance_, maxDistance_);
        gain3D_ = minDistance_ / (minDistance_ + rolloffScale * (d - minDistance_));
    }
    gain3D_ = Finite(gain3D_) ? std::clamp(gain3D_, 0.0f, 1.0f) : 0.0f;

    // Pan from the side the source is on; spread pulls it towards the middle.
    float side = 0.0f;
    if (distance > 1e-6f)
    {
        const Vector right = Cross(up, forward);
        const float rightLength = std::sqrt(Dot(right, right));
        side = rightLength > 1e-6f ? Dot(offset, right) / (distance * rightLength) : 0.0f;
    }
    pan3D_ = std::clamp(side * (1.0f - spread_ / 360.0f), -1.0f, 1.0f);

    // Speeds along the line from the listener to the source.
    doppler_ = 1.0f;
    if (distance > 1e-6f && dopplerLevel_ > 0.0f)
    {
        const float c = kSpeedOfSound * distanceFactor;
        const float scale = dopplerScale * dopplerLevel_;
        const float towardsListener = -Dot(velocity3D_, offset) / distance * scale;
        const float towardsSource = Dot(listenerVelocity, offset) / distance * scale;
        const float denominator = std::max(c - towardsListener, 1e-3f);
        doppler_ = std::clamp((c + towardsSource) / denominator, 0.0f, 10.0f);
    }
}

void Voice::Render(uint64_t clock, unsigned int frames, int channels, float* out, float* reverb,
                   float* scratch)
{
    if (paused_ || (group_ && group_->PausedInTree()))
    {
        return;
    }
    if (generator_)
    {
        RenderGenerator(clock, frames, channels, out, reverb, scratch);
        return;
    }
    const size_t samples = size_t(frames) * size_t(channels);
    std::fill_n(scratch, samples, 0.0f);
    const bool is3D = (mode_ & kMode3D) != 0;
    const float pan = is3D ? pan_ * (1.0f - panLevel_) + pan3D_ * panLevel_ : pan_;
    const float gain = (mute_ ? 0.0f : volume_) * (is3D ? gain3D_ : 1.0f);
    const float left = gain * (pan <= 0.0f ? 1.0f : 1.0f - pan);
    const float right = gain * (pan >= 0.0f ? 1.0f : 1.0f + pan);
    const double rate = double(frequency_) * (is3D ? doppler_ : 1.0f) / double(system_->OutputRate());
    const double length = double(sound_->Frames());
    const bool loops = (mode_ & kModeLoopNormal) && !(mode_ & kModeLoopOff);
    const int sourceChannels = sound_->Channels();
    const float* floats = sound_->SampleFloats();
    float a[16], b[16];
    bool ended = false;
    // The frames before the start stay silent; the block ends early at the end clock.
    unsigned int first = 0;
    if (clock < startClock_)
    {
        first = unsigned(std::min<uint64_t>(frames, startClock_ - clock));
    }
    for (unsigned int f = first; f < frames && !ended; ++f)
    {
        const uint64_t t = clock + f;
        // Float samples in memory, away from the sound's last frame and the end clock: the
        // common case of the mixer, without the checks of the general path below.
        if (floats && (endClock_ == 0 || t < endClock_))
        {
            const unsigned int last =
                endClock_ == 0 || endClock_ - clock >= frames ? frames : unsigned(endClock_ - clock);
            float* frame = scratch + size_t(f) * size_t(channels);
            while (f < last)
            {
                const uint64_t i = uint64_t(position_);
                if (i + 1 >= uint64_t(length))
                {
                    break;
                }
                const float frac = float(position_ - double(i));
                const float* pa = floats + i * size_t(sourceChannels);
                const float* pb = pa + sourceChannels;
                const float l = pa[0] + (pb[0] - pa[0]) * frac;
                const float r = sourceChannels > 1 ? pa[1] + (pb[1] - pa[1]) * frac : l;
                if (channels == 1)
                {
                    frame[0] = 0.5f * (l * left + r * right);
                }
                else
                {
                    frame[0] = l * left;
                    frame[1] = r * right;
                }
                frame += channels;
                position_ += rate;
                ++f;
            }
            if (position_ >= length)
            {
                if (loops)
                {
                    position_ = std::fmod(position_, length);
                }
                else
                {
                    ended = true;
                    break;
                }
            }
            if (f >= frames)
            {
                break;
            }
        }
        const uint64_t now = clock + f;
        if (endClock_ != 0 && now >= endClock_)
        {
            ended = true;
            break;
        }
        const uint64_t i = uint64_t(position_);
        const float frac = float(position_ - double(i));
        const uint64_t next = i + 1 < uint64_t(length) ? i + 1 : (loops ? 0 : i);
        float l, r;
        if (floats && i < uint64_t(length))
        {
            // Float samples in memory: read in place, the common case of the mixer.
            const float* pa = floats + i * size_t(sourceChannels);
            const float* pb = floats + next * size_t(sourceChannels);
            l = pa[0] + (pb[0] - pa[0]) * frac;
            r = sourceChannels > 1 ? pa[1] + (pb[1] - pa[1]) * frac : l;
        }
        else
        {
            if (!sound_->ReadFrame(i, a))
            {
                ended = true;
                break;
            }
            if (frac == 0.0f || !sound_->ReadFrame(next, b))
            {
                std::copy_n(a, sourceChannels, b);
            }
            l = a[0] + (b[0] - a[0]) * frac;
            r = sourceChannels > 1 ? a[1] + (b[1] - a[1]) * frac : l;
        }
        float* frame = scratch + size_t(f) * channels;
        if (channels == 1)
        {
            frame[0] = 0.5f * (l * left + r * right);
        }
        else
        {
            frame[0] = l * left;
            frame[1] = r * right;
        }
        position_ += rate;
        if (position_ >= length)
        {
            if (loops)
            {
                position_ = std::fmod(position_, length);
            }
            else
            {
                ended = true;
            }
        }
    }
    const float send = reverbRoom_ <= -10000 ? 0.0f : std::pow(10.0f, float(reverbRoom_) / 2000.0f);
    for (size_t i = 0; i < samples; ++i)
    {
        out[i] += scratch[i];
        reverb[i] += scratch[i] * send;
    }
    capture_.Push(scratch, frames);
    if (ended)
    {
        End();
    }
}

// Handles: each call resolves the pointer value to its live voice, or answers 36.
Result Channel::stop()
{
    Voice* voice = System::ResolveChannel(this);
    return voice ? voice->stop() : kErrInvalidHandle;
}

Result Channel::setPaused(bool paused)
{
    Voice* voice = System::ResolveChannel(this);
    return voice ? voice->setPaused(paused) : kErrInvalidHandle;
}

Result Channel::getPaused(bool* paused)
{
    Voice* voice = System::ResolveChannel(this);
    return voice ? voice->getPaused(paused) : kErrInvalidHandle;
}

Result Channel::setVolume(float volume)
{
    Voice* voice = System::ResolveChannel(this);
    return voice ? voice->setVolume(volume) : kErrInvalidHandle;
}

Result Channel::getVolume(float* volume)
{
    Voice* voice = System::ResolveChannel(this);
    return voice ? voice->getVolume(volume) : kErrInvalidHandle;
}

Result Channel::setFrequency(float frequency)
{
    Voice* voice = System::ResolveChannel(this);
    return voice ? voice->setFrequency(frequency) : kErrInvalidHandle;
}

Result Channel::getFrequency(float* frequency)
{
    Voice* voice = System::ResolveChannel(this);
    return voice ? voice->getFrequency(frequency) : kErrInvalidHandle;
}

Result Channel::setPan(float pan)
{
    Voice* voice = System::ResolveChannel(this);
    return voice ? voice->setPan(pan) : kErrInvalidHandle;
}

Result Channel::getPan(float* pan)
{
    Voice* voice = System::ResolveChannel(this);
    return voice ? voice->getPan(pan) : kErrInvalidHandle;
}

Result Channel::setDelay(DelayType type, uint64_t clock)
{
    Voice* voice = System::ResolveChannel(this);
    return voice ? voice->setDelay(type, clock) : kErrInvalidHandle;
}

Result Channel::getDelay(DelayType type, uint64_t* clock)
{
    Voice* voice = System::ResolveChannel(this);
    return voice ? voice->getDelay(type, clock) : kErrInvalidHandle;
}

Result Channel::setMute(bool mute)
{
    Voice* voice = System::ResolveChannel(this);
    return voice ? voice->setMute(mute) : kErrInvalidHandle;
}

Result Channel::getMute(bool* mute)
{
    Voice* voice = System::ResolveChannel(this);
    return voice ? voice->getMute(mute) : kErrInvalidHandle;
}

Result Channel::setPriority(int priority)
{
    Voice* voice = System::ResolveChannel(this);
    return voice ? voice->setPriority(priority) : kErrInvalidHandle;
}

Result Channel::getPriority(int* priority)
{
    Voice* voice = System::ResolveChannel(this);
    return voice ? voice->getPriority(priority) : kErrInvalidHandle;
}

Result Channel::setPosition(unsigned int position, TimeUnit unit)
{
    Voice* voice = System::ResolveChannel(this);
    return voice ? voice->setPosition(position, unit) : kErrInvalidHandle;
}

Result Channel::getPosition(unsigned int* position, TimeUnit unit)
{
    Voice* voice = System::ResolveChannel(this);
    return voice ? voice->getPosition(position, unit) : kErrInvalidHandle;
}

Result Channel::setReverbLevel(int room)
{
    Voice* voice = System::ResolveChannel(this);
    return voice ? voice->setReverbLevel(room) : kErrInvalidHandle;
}

Result Channel::getReverbLevel(int* room)
{
    Voice* voice = System::ResolveChannel(this);
    return voice ? voice->getReverbLevel(room) : kErrInvalidHandle;
}

Result Channel::setChannelGroup(ChannelGroup* group)
{
    Voice* voice = System::ResolveChannel(this);
    return voice ? voice->setChannelGroup(group) : kErrInvalidHandle;
}

Result Channel::getChannelGroup(ChannelGroup** group)
{
    Voice* voice = System::ResolveChannel(this);
    return voice ? voice->getChannelGroup(group) : kErrInvalidHandle;
}

Result Channel::set3DAttributes(const Vector* position, const Vector* velocity)
{
    Voice* voice = System::ResolveChannel(this);
    return voice ? voice->set3DAttributes(position, velocity) : kErrInvalidHandle;
}

Result Channel::get3DAttributes(Vector* position, Vector* velocity)
{
    Voice* voice = System::ResolveChannel(this);
    return voice ? voice->get3DAttributes(position, velocity) : kErrInvalidHandle;
}

Result Channel::set3DMinMaxDistance(float minDistance, float maxDistance)
{
    Voice* voice = System::ResolveChannel(this);
    return voice ? voice->set3DMinMaxDistance(minDistance, maxDistance) : kErrInvalidHandle;
}

Result Channel::get3DMinMaxDistance(float* minDistance, float* maxDistance)
{
    Voice* voice = System::ResolveChannel(this);
    return voice ? voice->get3DMinMaxDistance(minDistance, maxDistance) : kErrInvalidHandle;
}

Result Channel::set3DConeSettings(float insideAngle, float outsideAngle, float outsideVolume)
{
    Voice* voice = System::ResolveChannel(this);
    return voice ? voice->set3DConeSettings(insideAngle, outsideAngle, outsideVolume) : kErrInvalidHandle;
}

Result Channel::set3DConeOrientation(const Vector* orientation)
{
    Voice* voice = System::ResolveChannel(this);
    return voice ? voice->set3DConeOrientation(orientation) : kErrInvalidHandle;
}

Result Channel::get3DConeOrientation(Vector* orientation)
{
    Voice* voice = System::ResolveChannel(this);
    return voice ? voice->get3DConeOrientation(orientation) : kErrInvalidHandle;
}

Result Channel::set3DSpread(float degrees)
{
    Voice* voice = System::ResolveChannel(this);
    return voice ? voice->set3DSpread(degrees) : kErrInvalidHandle;
}

Result Channel::set3DPanLevel(float level)
{
    Voice* voice = System::ResolveChannel(this);
    return voice ? voice->set3DPanLevel(level) : kErrInvalidHandle;
}

Result Channel::set3DDopplerLevel(float level)
{
    Voice* voice = System::ResolveChannel(this);
    return voice ? voice->set3DDopplerLevel(level) : kErrInvalidHandle;
}

Result Channel::isPlaying(bool* playing)
{
    Voice* voice = System::ResolveChannel(this);
    if (!voice && playing)
    {
        *playing = false;
    }
    return voice ? voice->isPlaying(playing) : kErrInvalidHandle;
}

Result Channel::getCurrentSound(Sound** sound)
{
    Voice* voice = System::ResolveChannel(this);
    return voice ? voice->getCurrentSound(sound) : kErrInvalidHandle;
}

Result Channel::setMode(Mode mode)
{
    Voice* voice = System::ResolveChannel(this);
    return voice ? voice->setMode(mode) : kErrInvalidHandle;
}

Result Channel::getMode(Mode* mode)
{
    Voice* voice = System::ResolveChannel(this);
    return voice ? voice->getMode(mode) : kErrInvalidHandle;
}

Result Channel::setUserData(void* data)
{
    Voice* voice = System::ResolveChannel(this);
    return voice ? voice->setUserData(data) : kErrInvalidHandle;
}

Result Channel::getUserData(void** data)
{
    Voice* voice = System::ResolveChannel(this);
    return voice ? voice->getUserData(data) : kErrInvalidHandle;
}

Result Channel::getWaveData(float* values, int count, int channel)
{
    Voice* voice = System::ResolveChannel(this);
    return voice ? voice->getWaveData(values, count, channel) : kErrInvalidHandle;
}

Result Channel::getSpectrum(float* values, int count, int channel, DspWindow window)
{
    Voice* voice = System::ResolveChannel(this);
    return voice ? voice->getSpectrum(values, count, channel, window) : kErrInvalidHandle;
}

Channel* Voice::Handle() const
{
    return System::ChannelHandle(system_, slot_, generation_);
}

} // namespace vexel::kit
