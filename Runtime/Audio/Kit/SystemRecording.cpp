// Recording: the fake record drivers and the OpenAL capture devices, and the frames the
// mixer stores into a recording's sound as the DSP clock advances.

#include "Runtime/Audio/Kit/System.h"

#include "Runtime/Audio/Kit/Internal/DriverInfo.h"

#include <algorithm>
#include <cstring>

namespace vexel::kit
{
// Fills the sounds of running recordings as blocks are mixed, with input from fake drivers or from
// OpenAL capture devices. A driver's id is its position in m_Recordings, where the fakes come
// first and the capture devices are appended when a caller first asks about drivers. recordStart
// ties a sound to an entry and notes the clock; from then on MixBlock calls AdvanceRecording,
// which writes fake input at the pace of the DSP clock and capture input at the pace of the
// device. Both paths store frames through StoreRecordedFrame and count them in delivered, from
// which the position is derived. The mixer works on the entries under m_MixerLock, so starting and
// stopping take it too.
Result System::setFakeRecordDrivers(const FakeRecordDriver* drivers, int count)
{
    if (count < 0 || (count > 0 && !drivers))
    {
        return kErrInvalidParam;
    }
    std::lock_guard<std::recursive_mutex> guard(m_MixerLock);
    // The entries own their capture devices, so these are deleted before the list is dropped.
    // Recordings in progress end here, since their state goes with their entries.
    for (Recording& r : m_Recordings)
    {
        KitDelete(r.device, kMemoryNormal);
    }
    m_Recordings.clear();
    m_CaptureListed = false; // listed again after the fakes
    m_Recordings.resize(size_t(count));
    for (int i = 0; i < count; ++i)
    {
        Recording& r = m_Recordings[size_t(i)];
        r.driver = drivers[i];
        // A missing name is stored as an empty string.
        CopyName(drivers[i].name ? drivers[i].name : "", r.name, int(sizeof(r.name)));
        r.driver.name = r.name;
    }
    return kOk;
}

// Adds the capture devices after the fakes, once until setFakeRecordDrivers resets the flag. With
// two fakes and one device, the fakes have ids 0 and 1 and the device has id 2.
void System::AppendCaptureDrivers()
{
    if (m_CaptureListed)
    {
        return;
    }
    m_CaptureListed = true;
    DeviceNames names;
    // The devices are listed before the lock is taken, so a slow driver query does not hold up the
    // mixer.
    ListOpenALDevices(true, names);
    std::lock_guard<std::recursive_mutex> guard(m_MixerLock);
    for (const DeviceName& name : names)
    {
        Recording& r = m_Recordings.emplace_back();
        r.capture = true;
        CopyName(name.text, r.name, int(sizeof(r.name)));
        r.driver.name = r.name;
        r.driver.caps = kCaptureCaps;
    }
}

Result System::getRecordNumDrivers(int* count)
{
    if (!count)
    {
        return kErrInvalidParam;
    }
    AppendCaptureDrivers();
    *count = int(m_Recordings.size());
    return kOk;
}

Result System::getRecordDriverInfo(int id, char* name, int length)
{
    AppendCaptureDrivers();
    if (id < 0 || size_t(id) >= m_Recordings.size())
    {
        return kErrInvalidParam;
    }
    return CopyName(m_Recordings[size_t(id)].name, name, length);
}

Result System::getRecordDriverCaps(int id, Caps* caps, int* minFrequency, int* maxFrequency)
{
    AppendCaptureDrivers();
    if (id < 0 || size_t(id) >= m_Recordings.size())
    {
        return kErrInvalidParam;
    }
    if (caps)
    {
        *caps = m_Recordings[size_t(id)].driver.caps;
    }
    if (minFrequency)
    {
        *minFrequency = kStandardRates[0];
    }
    // The range is the same for each driver: the first and last entries of the kit's rate table,
    // not something asked of the device.
    if (maxFrequency)
    {
        *maxFrequency = kStandardRates[std::size(kStandardRates) - 1];
    }
    return kOk;
}

Result System::recordStart(int id, Sound* sound, bool loop)
{
    AppendCaptureDrivers();
    if (id < 0 || size_t(id) >= m_Recordings.size())
    {
        return kErrInvalidParam;
    }
    // Frames are written straight into the sound's m_Bytes, which is filled for samples and not
    // for streams, so a stream cannot be recorded into.
    if (!sound || sound->m_Source != Sound::Source::Sample)
    {
        return kErrInvalidParam;
    }
    Recording& r = m_Recordings[size_t(id)];
    if (r.capture)
    {
        // The device records at the sound's rate and channel count; the mixer drains it.
        OpenALCapture* device = r.device ? r.device : KitNew<OpenALCapture>(kMemoryNormal);
        if (!device)
        {
            return kErrMemory;
        }
        // A device that cannot be opened is deleted and its pointer cleared, so the next start
        // begins with a new one.
        if (device->Open(r.name, sound->Frequency(), sound->Channels()) != kOk)
        {
            KitDelete(device, kMemoryNormal);
            r.device = nullptr;
            return kErrRecord;
        }
        r.device = device;
    }
    // The mixer reads these fields while it mixes, so they change together under its lock. With
    // startClock at the current clock, nothing is due until the next block has been mixed.
    std::lock_guard<std::recursive_mutex> guard(m_MixerLock);
    r.sound = sound;
    r.loop = loop;
    r.active = true;
    r.delivered = 0;
    r.startClock = m_Clock;
    return kOk;
}

Result System::recordStop(int id)
{
    if (id < 0 || size_t(id) >= m_Recordings.size())
    {
        return kErrInvalidParam;
    }
    std::lock_guard<std::recursive_mutex> guard(m_MixerLock);
    Recording& r = m_Recordings[size_t(id)];
    r.active = false;
    // The device is closed but kept for the next recordStart. The sound and the delivered count
    // stay too, so the position can still be asked for after the stop.
    if (r.device)
    {
        r.device->Close();
    }
    return kOk;
}

Result System::getRecordPosition(int id, unsigned int* position)
{
    if (id < 0 || size_t(id) >= m_Recordings.size() || !position)
    {
        return kErrInvalidParam;
    }
    // delivered keeps growing over loops and is wrapped here: 50000 frames into a sound of 48000
    // give position 2000. An entry without a sound reports 0.
    const Recording& r = m_Recordings[size_t(id)];
    *position = r.sound ? unsigned(r.delivered % r.sound->Frames()) : 0;
    return kOk;
}

Result System::isRecording(int id, bool* recording)
{
    if (id < 0 || size_t(id) >= m_Recordings.size() || !recording)
    {
        return kErrInvalidParam;
    }
    *recording = m_Recordings[size_t(id)].active;
    return kOk;
}

// Brings each active recording up to the clock value to. The caller holds m_MixerLock.
void System::AdvanceRecording(uint64_t, uint64_t to)
{
    for (Recording& r : m_Recordings)
    {
        if (!r.active || !r.sound)
        {
            continue;
        }
        Sound* target = r.sound;
        if (r.capture)
        {
            AdvanceCapture(r);
            continue;
        }
        // Frames of the target's rate that the elapsed output time holds.
        const uint64_t due = (to - r.startClock) * uint64_t(target->Frequency()) / uint64_t(m_SampleRate);
        const int channels = target->Channels();
        float in[16] = {};
        // The due count is worked out from the start of the recording, so rounding does not add
        // up. From 48000 to 44100 Hz, 1024 output frames make 940 due and 2048 make 1881, so the
        // second block stores 941.
        for (; r.delivered < due; ++r.delivered)
        {
            // A one-shot recording ends when a frame beyond its length falls due, so one that is
            // exactly full stays active until a later block.
            if (!r.loop && r.delivered >= target->Frames())
            {
                r.active = false;
                break;
            }
            const uint64_t source = r.delivered;
            if (r.driver.generator)
            {
                in[0] = r.driver.generator(source, r.driver.context);
                // A generator gives one value per frame, which is copied to the sound's other
                // channels.
                std::fill_n(in + 1, channels - 1, in[0]);
            }
            else if (!r.driver.source || !r.driver.source->ReadFrame(source % r.driver.source->Frames(), in))
            {
                // With no source, or when its read fails, silence is stored so that the recording
                // still keeps time with the clock.
                std::fill_n(in, channels, 0.0f);
            }
            StoreRecordedFrame(*target, r.delivered % target->Frames(), in);
        }
    }
}

// Converts one frame to the sound's own format. frameIndex must be below the sound's frame count;
// both callers wrap it with a modulo.
void System::StoreRecordedFrame(Sound& target, uint64_t frameIndex, const float* in)
{
    const int channels = target.Channels();
    uint8_t* frame = target.m_Bytes.data() + frameIndex * size_t(target.m_Layout.FrameBytes());
    for (int c = 0; c < channels; ++c)
    {
        // Clamping comes first because a float outside the integer's range has no defined
        // conversion.
        const float v = std::clamp(in[c], -1.0f, 1.0f);
        switch (target.m_Layout.format)
        {
        case kFormatPcmFloat:
            std::memcpy(frame + 4 * c, &v, 4);
            break;
        case kFormatPcm16:
        {
            // The cast cuts towards zero: 0.5 gives 16383, and -1.0 gives -32767, so -32768 is
            // never stored.
            const int16_t s = int16_t(v * 32767.0f);
            std::memcpy(frame + 2 * c, &s, 2);
            break;
        }
        case kFormatPcm8:
            // 8-bit samples are signed here: -0.5 becomes -63, stored as byte 193.
            frame[c] = uint8_t(int8_t(v * 127.0f));
            break;
        case kFormatPcm24:
        {
            const int32_t s = int32_t(v * 8388607.0f);
            // Three bytes, lowest first: full scale 0x7FFFFF is stored as FF FF 7F.
            frame[3 * c] = uint8_t(s);
            frame[3 * c + 1] = uint8_t(s >> 8);
            frame[3 * c + 2] = uint8_t(s >> 16);
            break;
        }
        case kFormatPcm32:
        {
            // The product needs double, because float would round 2147483647 up to 2147483648,
            // which does not fit in an int32_t.
            const int32_t s = int32_t(double(v) * 2147483647.0);
            std::memcpy(frame + 4 * c, &s, 4);
            break;
        }
        default:
            break;
        }
    }
}

// Drains what the device has captured since the last block. The device sets the pace here, not the
// DSP clock, so the number of frames stored can differ from block to block.
void System::AdvanceCapture(Recording& r)
{
    Sound& target = *r.sound;
    const int channels = target.Channels();
    float in[2 * 256];
    for (;;)
    {
        unsigned int room = 256;
        if (!r.loop)
        {
            if (r.delivered >= target.Frames())
            {
                r.active = false;
                r.device->Close();
                return;
            }
            // A one-shot recording never asks for more than it can store: with 900 of 1000 frames
            // delivered, room is 100.
            room = unsigned(std::min<uint64_t>(room, target.Frames() - r.delivered));
        }
        const unsigned int got = r.device->Read(in, room);
        for (unsigned int i = 0; i < got; ++i, ++r.delivered)
        {
            StoreRecordedFrame(target, r.delivered % target.Frames(), in + size_t(i) * size_t(channels));
        }
        // A short read means the device has nothing more for now. A full one goes round again,
        // which is also how a one-shot recording that has just been filled gets its device closed
        // in the same call.
        if (got < room)
        {
            return;
        }
    }
}
} // namespace vexel::kit
