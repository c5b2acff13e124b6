// A voice's play: its start, its 3-D gain, pan and doppler from the listener, and its render
// into the mix, the reverb send and the capture.

#include "Runtime/Audio/Kit/Channel.h"
#include "Runtime/Audio/Kit/DSP.h"
#include "Runtime/Audio/Kit/System.h"

#include <algorithm>
#include <cmath>

namespace vexel::kit
{
namespace
{
// In metres per second; Update3D scales it by the distance factor before comparing it with
// velocities.
constexpr float kSpeedOfSound = 340.0f;

Vector Sub(const Vector& a, const Vector& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

float Dot(const Vector& a, const Vector& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The order of the arguments sets the sign. Update3D relies on up (0,1,0) and forward (0,0,1)
// giving right as (1,0,0).
Vector Cross(const Vector& a, const Vector& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Left and right of a source frame between frames `a` and `b`.
void Interpolate(const float* a, const float* b, float frac, int sourceChannels, float* left, float* right)
{
    *left = a[0] + (b[0] - a[0]) * frac;
    *right = sourceChannels > 1 ? a[1] + (b[1] - a[1]) * frac : *left;
}

// Mono output is the average of both gained sides. Channels past the second are not written and
// keep the zeros Render put in scratch.
void WriteFrame(float* frame, int channels, float l, float r, const float left, const float right)
{
    if (channels == 1)
    {
        frame[0] = 0.5f * (l * left + r * right);
    }
    else
    {
        frame[0] = l * left;
        frame[1] = r * right;
    }
}
} // namespace

// What one block of a sound's render reads: its gains and its step through the sound.
struct Voice::SoundBlock
{
    float left;
    float right;
    // Source frames per output frame: a 22050 Hz sound on a 44100 Hz output steps by 0.5.
    double rate;
    double length;
    bool loops;
    int sourceChannels;
    // Null when the samples cannot be read in place; frames then come through Sound::ReadFrame.
    const float* floats;
};

// Resets every field to its default so nothing of the last play carries over, except the system,
// slot and generation that identify the voice and the capture, which is moved out and back.
// Callers must set their own fields after this call, or it wipes them.
void Voice::Restart(ChannelGroup* group, bool paused)
{
    System* system = m_System;
    const int slot = m_Slot;
    const uint32_t generation = m_Generation;
    SignalCapture capture = std::move(m_Capture);
    *this = Voice();
    m_System = system;
    m_Slot = slot;
    m_Generation = generation;
    m_Capture = std::move(capture);
    m_Capture.Clear();
    m_Group = group;
    m_Paused = paused;
}

void Voice::Start(Sound* sound, ChannelGroup* group, bool paused)
{
    Restart(group, paused);
    m_Sound = sound;
    sound->getMode(&m_Mode);
    sound->getDefaults(&m_Frequency, &m_Volume, &m_Pan, &m_Priority);
}

// Setting m_Generator is what sends Render to RenderGenerator. The 2-D mode keeps the 3-D gain and
// pan out of MixGains.
void Voice::StartGenerator(DSP* generator, ChannelGroup* group, bool paused)
{
    Restart(group, paused);
    m_Generator = generator;
    m_Mode = kMode2D;
    m_Frequency = float(m_System->OutputRate());
}

// Panning lowers the far side and leaves the near one at full gain: gain 1 with pan 0.5 gives left
// 0.5 and right 1. For a 3-D voice m_PanLevel blends from the set pan (0) to the computed one (1),
// while the distance gain applies in full.
Voice::Gains Voice::MixGains() const
{
    const bool is3D = (m_Mode & kMode3D) != 0;
    const float pan = is3D ? m_Pan * (1.0f - m_PanLevel) + m_Pan3D * m_PanLevel : m_Pan;
    const float gain = (m_Mute ? 0.0f : m_Volume) * (is3D ? m_Gain3D : 1.0f);
    return {gain, gain * (pan <= 0.0f ? 1.0f : 1.0f - pan), gain * (pan >= 0.0f ? 1.0f : 1.0f + pan)};
}

void Voice::RenderGenerator(uint64_t clock, unsigned int frames, int channels, float* out, float* reverb,
                            float* scratch)
{
    const size_t samples = size_t(frames) * size_t(channels);
    // The generator works in place on this buffer, and one that does not run leaves it silent.
    std::fill_n(scratch, samples, 0.0f);
    if (m_Generator->Runs())
        m_Generator->Process(scratch, scratch, frames, channels);
    const Gains gains = MixGains();
    bool ended = false;
    for (unsigned int f = 0; f < frames; ++f)
    {
        float* frame = scratch + size_t(f) * size_t(channels);
        const uint64_t t = clock + f;
        // An end clock of 0 means no end. With clock 1000, 256 frames and an end at 1100, frames 0
        // to 99 sound and the rest are zeroed. The generator has already run for the whole block,
        // so frames before the start clock are used up unheard.
        if (t < m_StartClock || ended || (m_EndClock != 0 && t >= m_EndClock))
        {
            ended = ended || (m_EndClock != 0 && t >= m_EndClock);
            std::fill_n(frame, channels, 0.0f);
            continue;
        }
        if (channels == 1)
        {
            frame[0] *= 0.5f * (gains.left + gains.right);
        }
        else
        {
            frame[0] *= gains.left;
            frame[1] *= gains.right;
            for (int c = 2; c < channels; ++c)
            {
                frame[c] *= gains.all;
            }
        }
    }
    m_Position += double(frames);
    Deliver(frames, channels, out, reverb, scratch, ended);
}

void Voice::Deliver(unsigned int frames, int channels, float* out, float* reverb, const float* scratch,
                    bool ended)
{
    const size_t samples = size_t(frames) * size_t(channels);
    // The room level is in hundredths of a decibel: 0 sends at 1, -2000 at 0.1, and -10000 or less
    // sends nothing.
    const float send = m_ReverbRoom <= -10000 ? 0.0f : std::pow(10.0f, float(m_ReverbRoom) / 2000.0f);
    for (size_t i = 0; i < samples; ++i)
    {
        // Both buffers are added to, not overwritten, as they gather the output of several voices.
        out[i] += scratch[i];
        reverb[i] += scratch[i] * send;
    }
    m_Capture.Push(scratch, frames);
    // Comes last, so no member is used once the system has been told that the voice ended.
    if (ended)
    {
        End();
    }
}

void Voice::End()
{
    m_System->ChannelEnded(this);
}

void Voice::Update3D()
{
    if (!Live() || !(m_Mode & kMode3D))
    {
        // Neutral values, so that an earlier 3-D result does not linger in the gain, pan or rate.
        m_Gain3D = 1.0f;
        m_Pan3D = 0.0f;
        m_Doppler = 1.0f;
        return;
    }
    float dopplerScale, distanceFactor, rolloffScale;
    RolloffCallback rolloff;
    m_System->Get3DState(&dopplerScale, &distanceFactor, &rolloffScale, &rolloff);
    Vector listener, listenerVelocity, forward, up;
    m_System->GetListener(&listener, &listenerVelocity, &forward, &up);
    const Vector offset = Sub(m_Position3D, listener);
    const float distance = std::sqrt(Dot(offset, offset));
    if (rolloff)
    {
        m_Gain3D = rolloff(Handle(), distance);
    }
    else
    {
        // Inverse distance: with minimum 1 and rolloff 1, a source at 4 gets 1 / (1 + 3) = 0.25.
        // Past the maximum distance the gain stops falling. The minimum must not exceed the
        // maximum, or std::clamp is undefined.
        const float d = std::clamp(distance, m_MinDistance, m_MaxDistance);
        m_Gain3D = m_MinDistance / (m_MinDistance + rolloffScale * (d - m_MinDistance));
    }
    // Covers the callback's answer as well. The finite test is needed because clamp lets NaN
    // through, which 0 / 0 gives when the minimum distance is 0.
    m_Gain3D = std::isfinite(m_Gain3D) ? std::clamp(m_Gain3D, 0.0f, 1.0f) : 0.0f;

    // Pan from the side the source is on; spread pulls it towards the middle.
    float side = 0.0f;
    // A source at the listener's own position has no direction and stays in the middle, as it does
    // when up and forward are parallel. Dividing by rightLength means neither vector has to be of
    // unit length.
    if (distance > 1e-6f)
    {
        const Vector right = Cross(up, forward);
        const float rightLength = std::sqrt(Dot(right, right));
        side = rightLength > 1e-6f ? Dot(offset, right) / (distance * rightLength) : 0.0f;
    }
    // A spread of 0 keeps the full pan, 180 halves it and 360 centres it.
    m_Pan3D = std::clamp(side * (1.0f - m_Spread / 360.0f), -1.0f, 1.0f);

    // Speeds along the line from the listener to the source.
    m_Doppler = 1.0f;
    if (distance > 1e-6f && m_DopplerLevel > 0.0f)
    {
        const float c = kSpeedOfSound * distanceFactor;
        const float scale = dopplerScale * m_DopplerLevel;
        // The offset points from listener to source, so a source that approaches has a negative
        // dot product, hence the minus. At 34 against a sound speed of 340 the pitch factor is 340
        // / 306, about 1.11.
        const float towardsListener = -Dot(m_Velocity3D, offset) / distance * scale;
        const float towardsSource = Dot(listenerVelocity, offset) / distance * scale;
        // At or above the speed of sound the difference would reach zero or turn negative; the
        // floor keeps it positive and the clamp below caps the factor at 10.
        const float denominator = std::max(c - towardsListener, 1e-3f);
        m_Doppler = std::clamp((c + towardsSource) / denominator, 0.0f, 10.0f);
    }
}

void Voice::Render(uint64_t clock, unsigned int frames, int channels, float* out, float* reverb,
                   float* scratch)
{
    // A paused voice leaves before anything moves: its position stands still, its end clock is not
    // looked at and its capture gets no frames.
    if (m_Paused || (m_Group && m_Group->PausedInTree()))
    {
        return;
    }
    if (m_Generator)
    {
        RenderGenerator(clock, frames, channels, out, reverb, scratch);
        return;
    }
    // RenderSound writes only the frames that sound, so those before the start or after the end
    // must already be zero.
    std::fill_n(scratch, size_t(frames) * size_t(channels), 0.0f);
    const bool ended = RenderSound(clock, frames, channels, scratch);
    Deliver(frames, channels, out, reverb, scratch, ended);
}

// Returns true when the voice has ended. Runs of in-memory float samples go through
// RenderFloatRun; RenderFrame takes the frames that need care, such as the last source frame, and
// sounds without float samples.
bool Voice::RenderSound(uint64_t clock, unsigned int frames, int channels, float* scratch)
{
    const Gains gains = MixGains();
    const bool is3D = (m_Mode & kMode3D) != 0;
    const SoundBlock block{gains.left,
                           gains.right,
                           double(m_Frequency) * (is3D ? m_Doppler : 1.0f) / double(m_System->OutputRate()),
                           double(m_Sound->Frames()),
                           (m_Mode & kModeLoopNormal) && !(m_Mode & kModeLoopOff),
                           m_Sound->Channels(),
                           m_Sound->SampleFloats()};
    bool ended = false;
    // The frames before the start stay silent; the block ends early at the end clock.
    unsigned int first = 0;
    if (clock < m_StartClock)
    {
        // The minimum is taken in 64 bits before narrowing. A start beyond this block gives first
        // = frames, so nothing is rendered and the voice lives on.
        first = unsigned(std::min<uint64_t>(frames, m_StartClock - clock));
    }
    for (unsigned int f = first; f < frames && !ended; ++f)
    {
        if (block.floats && (m_EndClock == 0 || clock + f < m_EndClock))
        {
            f = RenderFloatRun(block, clock, f, frames, channels, scratch);
            // A run can step past the end: with length 100 and rate 3, position 98.5 moves to
            // 101.5, which wraps to 1.5 in a looping sound. Without a loop the frames already
            // written are still delivered.
            if (m_Position >= block.length)
            {
                if (!block.loops)
                {
                    return true;
                }
                m_Position = std::fmod(m_Position, block.length);
            }
            if (f >= frames)
            {
                break;
            }
        }
        if (m_EndClock != 0 && clock + f >= m_EndClock)
        {
            return true;
        }
        ended = !RenderFrame(block, f, channels, scratch);
    }
    return ended;
}

unsigned int Voice::RenderFloatRun(const SoundBlock& block, uint64_t clock, unsigned int f,
                                   unsigned int frames, int channels, float* scratch)
{
    // The caller has checked that clock + f lies before the end clock, so the subtraction cannot
    // wrap.
    const unsigned int last =
        m_EndClock == 0 || m_EndClock - clock >= frames ? frames : unsigned(m_EndClock - clock);
    float* frame = scratch + size_t(f) * size_t(channels);
    while (f < last)
    {
        const uint64_t i = uint64_t(m_Position);
        // Interpolation needs frame i + 1 as well, so the last source frame is left to
        // RenderFrame.
        if (i + 1 >= uint64_t(block.length))
        {
            break;
        }
        const float frac = float(m_Position - double(i));
        const float* pa = block.floats + i * size_t(block.sourceChannels);
        float l, r;
        Interpolate(pa, pa + block.sourceChannels, frac, block.sourceChannels, &l, &r);
        WriteFrame(frame, channels, l, r, block.left, block.right);
        frame += channels;
        m_Position += block.rate;
        ++f;
    }
    return f;
}

bool Voice::RenderFrame(const SoundBlock& block, unsigned int f, int channels, float* scratch)
{
    const uint64_t i = uint64_t(m_Position);
    const float frac = float(m_Position - double(i));
    // After the last frame a loop blends into frame 0; otherwise the last frame is held. With
    // length 100 and i = 99, next is 0 or 99.
    const uint64_t next = i + 1 < uint64_t(block.length) ? i + 1 : (block.loops ? 0 : i);
    float l, r;
    if (block.floats && i < uint64_t(block.length))
    {
        // Float samples in memory: read in place.
        Interpolate(block.floats + i * size_t(block.sourceChannels),
                    block.floats + next * size_t(block.sourceChannels), frac, block.sourceChannels, &l, &r);
    }
    else
    {
        float a[16], b[16];
        // A failed read ends the voice, and this output frame stays silent.
        if (!m_Sound->ReadFrame(i, a))
        {
            return false;
        }
        // On a whole position the second frame has no weight, so its read is skipped. If that read
        // fails, the first frame is held.
        if (frac == 0.0f || !m_Sound->ReadFrame(next, b))
        {
            std::copy_n(a, block.sourceChannels, b);
        }
        Interpolate(a, b, frac, block.sourceChannels, &l, &r);
    }
    WriteFrame(scratch + size_t(f) * channels, channels, l, r, block.left, block.right);
    m_Position += block.rate;
    if (m_Position >= block.length)
    {
        if (!block.loops)
        {
            return false;
        }
        m_Position = std::fmod(m_Position, block.length);
    }
    return true;
}

// Built from the identity that Restart carries over; Update3D passes it to the rolloff callback.
Channel* Voice::Handle() const
{
    return System::ChannelHandle(m_System, m_Slot, m_Generation);
}
} // namespace vexel::kit
