// The channel handle's calls. Each resolves the handle to the live voice of its play under
// the mixer lock (the mixer reads a voice's settings and ends its play while it renders on
// the output thread), or answers 36 (kErrInvalidHandle).

#include "Runtime/Audio/Kit/Channel.h"

#include "Runtime/Audio/Kit/System.h"

#include <algorithm>
#include <cmath>

namespace vexel::kit
{
namespace
{
// The one road from a handle to its voice: `call` runs on the live voice with the mixer lock
// held. The lock is the system's recursive one, so a call from inside the mixer's callbacks
// (a rolloff callback during a play, a unit's read) takes it again on the same thread.
template <class Call> Result OnLiveVoice(const Channel* handle, Call call)
{
    // The system is found before locking because the lock belongs to it.
    System* system = System::SystemOfChannel(handle);
    if (!system)
    {
        return kErrInvalidHandle;
    }
    std::lock_guard<std::recursive_mutex> guard(system->MixerLock());
    // Resolved with the lock held, so the play cannot be ended by another thread between this
    // check and the call. The voice pointer must not be kept beyond `call`.
    Voice* voice = System::ResolveChannel(handle);
    return voice ? call(*voice) : kErrInvalidHandle;
}

// A bad argument: a stale handle still answers 36 first.
Result Refuse(const Channel* handle)
{
    return OnLiveVoice(handle, [](Voice&) { return kErrInvalidParam; });
}

// Copies one field out under the lock. The null check sits inside the call, so a stale handle
// answers 36 even when `value` is null too.
template <class T> Result ReadField(const Channel* handle, T* value, T Voice::*field)
{
    return OnLiveVoice(handle,
                       [&](Voice& voice)
                       {
                           if (!value)
                           {
                               return kErrInvalidParam;
                           }
                           *value = voice.*field;
                           return kOk;
                       });
}

// Stores the value as it is given; range checks and clamping are up to the caller. T is deduced
// from both the value and the field, so their types must match exactly.
template <class T> Result WriteField(const Channel* handle, T value, T Voice::*field)
{
    return OnLiveVoice(handle,
                       [&](Voice& voice)
                       {
                           voice.*field = value;
                           return kOk;
                       });
}
} // namespace

Result Channel::stop()
{
    return OnLiveVoice(this,
                       [](Voice& voice)
                       {
                           // Ending the voice also moves its generation on, so this handle is
                           // stale from here and a second stop answers 36.
                           voice.End();
                           return kOk;
                       });
}

Result Channel::setPaused(bool paused)
{
    // Only the flag changes. The voice stays live while paused, so the handle remains valid and
    // the position is kept.
    return WriteField(this, paused, &Voice::m_Paused);
}

Result Channel::getPaused(bool* paused)
{
    return ReadField(this, paused, &Voice::m_Paused);
}

Result Channel::setVolume(float volume)
{
    // Tested before the clamp, which would not remove a NaN and would turn infinity into 1. Finite
    // values are clamped, not refused: 1.5 is stored as 1 and getVolume then answers 1.
    if (!std::isfinite(volume))
    {
        return Refuse(this);
    }
    return WriteField(this, std::clamp(volume, 0.0f, 1.0f), &Voice::m_Volume);
}

Result Channel::getVolume(float* volume)
{
    return ReadField(this, volume, &Voice::m_Volume);
}

Result Channel::setFrequency(float frequency)
{
    // Zero is accepted and there is no upper limit; negative and non-finite rates are refused, not
    // clamped.
    if (!std::isfinite(frequency) || frequency < 0.0f)
    {
        return Refuse(this);
    }
    return WriteField(this, frequency, &Voice::m_Frequency);
}

Result Channel::getFrequency(float* frequency)
{
    // Answers the rate as set. The Doppler factor is kept apart in m_Doppler and is not included.
    return ReadField(this, frequency, &Voice::m_Frequency);
}

Result Channel::setPan(float pan)
{
    if (!std::isfinite(pan))
    {
        return Refuse(this);
    }
    return WriteField(this, std::clamp(pan, -1.0f, 1.0f), &Voice::m_Pan);
}

Result Channel::getPan(float* pan)
{
    // Answers the pan set by the caller, not the one Update3D works out from the listener, which
    // is in m_Pan3D.
    return ReadField(this, pan, &Voice::m_Pan);
}

Result Channel::setDelay(DelayType type, uint64_t clock)
{
    if (type != kDelayDspClockStart && type != kDelayDspClockEnd)
    {
        return Refuse(this);
    }
    // The type picks the field, so each call changes one clock and leaves the other. The two are
    // not compared with each other here.
    return WriteField(this, clock, type == kDelayDspClockStart ? &Voice::m_StartClock : &Voice::m_EndClock);
}

Result Channel::getDelay(DelayType type, uint64_t* clock)
{
    if (!clock || (type != kDelayDspClockStart && type != kDelayDspClockEnd))
    {
        return Refuse(this);
    }
    return ReadField(this, clock, type == kDelayDspClockStart ? &Voice::m_StartClock : &Voice::m_EndClock);
}

Result Channel::setMute(bool mute)
{
    // Kept apart from the volume: getVolume still answers the set volume while muted, and unmuting
    // needs nothing restored.
    return WriteField(this, mute, &Voice::m_Mute);
}

Result Channel::getMute(bool* mute)
{
    return ReadField(this, mute, &Voice::m_Mute);
}

Result Channel::setPriority(int priority)
{
    // Both ends are valid, 0 and 256 included. Outside values are refused and the old priority
    // stays, unlike the clamped volume and pan.
    if (priority < 0 || priority > 256)
    {
        return Refuse(this);
    }
    return WriteField(this, priority, &Voice::m_Priority);
}

Result Channel::getPriority(int* priority)
{
    return ReadField(this, priority, &Voice::m_Priority);
}

// Everything is worked out inside the call because the conversion and the end check need the live
// voice's sound. A refused position leaves the old one in place.
Result Channel::setPosition(unsigned int position, TimeUnit unit)
{
    return OnLiveVoice(this,
                       [&](Voice& voice)
                       {
                           double frame = 0;
                           if (unit == kTimeUnitPcm)
                           {
                               frame = position;
                           }
                           else if (unit == kTimeUnitMs)
                           {
                               // Milliseconds count in the sound's own rate, so a changed
                               // setFrequency does not move where a given time lies. A voice
                               // without a sound uses its own rate.
                               const double rate =
                                   voice.m_Sound ? voice.m_Sound->Frequency() : voice.m_Frequency;
                               // Worked in double: 100000 ms at 44100 gives 4410000000 before the
                               // division, beyond 32 bits. The result may fall between frames, as
                               // 1 ms at 44100 is frame 44.1.
                               frame = double(position) * rate / 1000.0;
                           }
                           else
                           {
                               return kErrInvalidParam;
                           }
                           // The position must lie before the end. In a sound of 44100 frames at
                           // 44100 Hz, frame 44099 is accepted, while frame 44100 or 1000 ms is
                           // refused. Without a sound there is no end to check.
                           if (voice.m_Sound && frame >= double(voice.m_Sound->Frames()))
                           {
                               return kErrInvalidPosition;
                           }
                           voice.m_Position = frame;
                           return kOk;
                       });
}

Result Channel::getPosition(unsigned int* position, TimeUnit unit)
{
    return OnLiveVoice(this,
                       [&](Voice& voice)
                       {
                           if (!position || (unit != kTimeUnitPcm && unit != kTimeUnitMs))
                           {
                               return kErrInvalidParam;
                           }
                           // The same rate as in setPosition, so both calls use one time scale.
                           // The cast drops the fraction: position 66150.75 at 44100 answers frame
                           // 66150 or 1500 ms.
                           const double rate = voice.m_Sound ? voice.m_Sound->Frequency() : voice.m_Frequency;
                           *position = unsigned(unit == kTimeUnitPcm ? voice.m_Position
                                                                     : voice.m_Position * 1000.0 / rate);
                           return kOk;
                       });
}

Result Channel::setReverbLevel(int room)
{
    // Levels outside the range are clamped and still answer kOk: -12000 is stored as -10000, and 5
    // as 0.
    return WriteField(this, std::clamp(room, -10000, 0), &Voice::m_ReverbRoom);
}

Result Channel::getReverbLevel(int* room)
{
    return ReadField(this, room, &Voice::m_ReverbRoom);
}

Result Channel::setChannelGroup(ChannelGroup* group)
{
    return OnLiveVoice(this,
                       [&](Voice& voice)
                       {
                           ChannelGroup* master = nullptr;
                           voice.m_System->getMasterChannelGroup(&master);
                           // Null means the system's master group, so null is how a caller takes
                           // the voice out of its own group.
                           voice.m_Group = group ? group : master;
                           return kOk;
                       });
}

Result Channel::getChannelGroup(ChannelGroup** group)
{
    return ReadField(this, group, &Voice::m_Group);
}

Result Channel::set3DAttributes(const Vector* position, const Vector* velocity)
{
    return OnLiveVoice(this,
                       [&](Voice& voice)
                       {
                           // Tested before anything is written, so a voice without kMode3D keeps
                           // its old vectors. The other 3-D setters here do not test the mode.
                           if (!(voice.m_Mode & kMode3D))
                           {
                               return kErrNeeds3D;
                           }
                           // Either pointer may be null, which leaves that vector as it was. The
                           // gain, pan and Doppler derived from them change in Update3D, not here.
                           if (position)
                           {
                               voice.m_Position3D = *position;
                           }
                           if (velocity)
                           {
                               voice.m_Velocity3D = *velocity;
                           }
                           return kOk;
                       });
}

Result Channel::get3DAttributes(Vector* position, Vector* velocity)
{
    return OnLiveVoice(this,
                       [&](Voice& voice)
                       {
                           // Null skips that output and is no error. The mode is not tested, so a
                           // voice without kMode3D answers its stored vectors.
                           if (position)
                           {
                               *position = voice.m_Position3D;
                           }
                           if (velocity)
                           {
                               *velocity = voice.m_Velocity3D;
                           }
                           return kOk;
                       });
}

Result Channel::set3DMinMaxDistance(float minDistance, float maxDistance)
{
    return OnLiveVoice(this,
                       [&](Voice& voice)
                       {
                           // The negated comparisons refuse NaN as well. Equal distances pass: 5
                           // and 5 are accepted, 5 and 4 are not, and neither is a minimum of 0.
                           // Both are checked before either is stored, so a refusal keeps the old
                           // pair.
                           if (!(minDistance > 0.0f) || !(maxDistance >= minDistance))
                           {
                               return kErrInvalidParam;
                           }
                           voice.m_MinDistance = minDistance;
                           voice.m_MaxDistance = maxDistance;
                           return kOk;
                       });
}

Result Channel::get3DMinMaxDistance(float* minDistance, float* maxDistance)
{
    return OnLiveVoice(this,
                       [&](Voice& voice)
                       {
                           if (minDistance)
                           {
                               *minDistance = voice.m_MinDistance;
                           }
                           if (maxDistance)
                           {
                               *maxDistance = voice.m_MaxDistance;
                           }
                           return kOk;
                       });
}

Result Channel::set3DConeSettings(float insideAngle, float outsideAngle, float outsideVolume)
{
    return OnLiveVoice(this,
                       [&](Voice& voice)
                       {
                           // The inside angle may not exceed the outside one: 90 and 270 pass, 270
                           // and 90 are refused. The test covers all three values before the first
                           // is written, so a refused call changes nothing.
                           if (insideAngle < 0 || insideAngle > outsideAngle || outsideAngle > 360 ||
                               outsideVolume < 0 || outsideVolume > 1)
                           {
                               return kErrInvalidParam;
                           }
                           voice.m_ConeInside = insideAngle;
                           voice.m_ConeOutside = outsideAngle;
                           voice.m_ConeOutsideVolume = outsideVolume;
                           return kOk;
                       });
}

Result Channel::set3DConeOrientation(const Vector* orientation)
{
    // Checked here because the argument of WriteField is dereferenced before the handle is
    // resolved.
    if (!orientation)
    {
        return Refuse(this);
    }
    return WriteField(this, *orientation, &Voice::m_ConeOrientation);
}

Result Channel::get3DConeOrientation(Vector* orientation)
{
    return ReadField(this, orientation, &Voice::m_ConeOrientation);
}

Result Channel::set3DSpread(float degrees)
{
    // Written as a negated range so that NaN, which fails every comparison, is refused too; the
    // two setters below do the same.
    if (!(degrees >= 0.0f && degrees <= 360.0f))
    {
        return Refuse(this);
    }
    return WriteField(this, degrees, &Voice::m_Spread);
}

Result Channel::set3DPanLevel(float level)
{
    if (!(level >= 0.0f && level <= 1.0f))
    {
        return Refuse(this);
    }
    return WriteField(this, level, &Voice::m_PanLevel);
}

Result Channel::set3DDopplerLevel(float level)
{
    if (!(level >= 0.0f && level <= 5.0f))
    {
        return Refuse(this);
    }
    return WriteField(this, level, &Voice::m_DopplerLevel);
}

Result Channel::isPlaying(bool* playing)
{
    // Any live voice counts as playing, a paused one included. A null pointer on a live voice
    // answers kErrInvalidParam.
    const Result result = OnLiveVoice(this,
                                      [&](Voice&)
                                      {
                                          if (!playing)
                                          {
                                              return kErrInvalidParam;
                                          }
                                          *playing = true;
                                          return kOk;
                                      });
    // An ended play writes false and still answers 36, so callers must read `playing` as well and
    // not take the result for a failure.
    if (result == kErrInvalidHandle && playing)
    {
        *playing = false;
    }
    return result;
}

Result Channel::getCurrentSound(Sound** sound)
{
    // A voice that plays a unit has no sound: the call answers kOk with a null pointer.
    return ReadField(this, sound, &Voice::m_Sound);
}

Result Channel::setMode(Mode mode)
{
    return OnLiveVoice(this,
                       [&](Voice& voice)
                       {
                           const Mode bits = kModeLoopOff | kModeLoopNormal | kMode2D | kMode3D;
                           // Replaces the loop and 2D/3D bits together and keeps the rest. Passing
                           // kMode3D alone also clears both loop bits, so to change one choice,
                           // pass the current value of the other along with it.
                           voice.m_Mode = (voice.m_Mode & ~bits) | (mode & bits);
                           return kOk;
                       });
}

Result Channel::getMode(Mode* mode)
{
    // Answers the whole mode, including the bits that setMode leaves alone.
    return ReadField(this, mode, &Voice::m_Mode);
}

Result Channel::setUserData(void* data)
{
    // Only the pointer is stored; what it points to stays the caller's to keep and free.
    return WriteField(this, data, &Voice::m_UserData);
}

Result Channel::getUserData(void** data)
{
    return ReadField(this, data, &Voice::m_UserData);
}

Result Channel::getWaveData(float* values, int count, int channel)
{
    // The capture is read with the mixer lock held, so the mixer cannot write to it meanwhile. The
    // arguments go on to the capture unchecked, and its result is the answer.
    return OnLiveVoice(this, [&](Voice& voice) { return voice.m_Capture.WaveData(values, count, channel); });
}

Result Channel::getSpectrum(float* values, int count, int channel, DspWindow window)
{
    // The spectrum is worked out under the mixer lock too, so rendering waits until it is done.
    return OnLiveVoice(this, [&](Voice& voice)
                       { return voice.m_Capture.Spectrum(values, count, channel, window); });
}
} // namespace vexel::kit
