// Recording from the kit's record drivers into a new clip, behind the user's authorization.

#include "Runtime/Audio/AudioManager.h"

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Utilities/Format.h"

using namespace vexel::kit;

namespace
{
void LogRecordingError(const char* message, Result result)
{
    ErrorString(Format("%s. result=%d (%s)", message, int(result), ResultText(result)).c_str());
}

bool RecordingAuthorized()
{
    const auto authorized = HookSlot<RecordingAuthorizationHooks>::Get().recordingAuthorized;
    return authorized == nullptr || authorized();
}

// A record driver's caps name its sample format: 16-bit when it says so or says nothing known.
SoundFormat RecordingFormat(Caps caps)
{
    if (caps & 0x10)
        return kFormatPcm16;
    if (caps & 0x8)
        return kFormatPcm8;
    if (caps & 0x20)
        return kFormatPcm24;
    if (caps & 0x40)
        return kFormatPcm32;
    if (caps & 0x80)
        return kFormatPcmFloat;
    return kFormatPcm16;
}
} // namespace

core::vector<core::string> AudioManager::GetRecordDevices()
{
    m_RecordDevices.clear();
    core::vector<core::string> names;
    int count = 0;
    if (!m_System || !RecordingAuthorized() || m_System->getRecordNumDrivers(&count) != kOk)
        return names;
    for (int device = 0; device < count; ++device)
    {
        char read[256] = {};
        if (m_System->getRecordDriverInfo(device, read, int(sizeof(read))) != kOk)
            read[0] = '\0';
        core::string name = read;
        for (int suffix = 1; m_RecordDevices.count(name) != 0; ++suffix)
            name = Format("%s %i", read, suffix);
        m_RecordDevices[name] = device;
        names.push_back(name);
    }
    return names;
}

int AudioManager::GetRecordDeviceIndex(const core::string& name)
{
    if (m_RecordDevices.empty())
        GetRecordDevices();
    const auto found = m_RecordDevices.find(name);
    return found != m_RecordDevices.end() ? found->second : 0;
}

void AudioManager::GetRecordDeviceCaps(int device, int* minFrequency, int* maxFrequency)
{
    *minFrequency = 0;
    *maxFrequency = 0;
    if (m_System)
        m_System->getRecordDriverCaps(device, nullptr, minFrequency, maxFrequency);
}

AudioClip* AudioManager::StartRecording(int device, bool loop, int lengthSec, int frequency)
{
    if (!m_System || !RecordingAuthorized())
        return nullptr;
    if (lengthSec < 1)
    {
        ErrorString(Format("Length of the recording must be greater than zero (%d)", lengthSec).c_str());
        return nullptr;
    }
    if (frequency < 1)
    {
        ErrorString(Format("Frequency must be greater than zero (%d)", frequency).c_str());
        return nullptr;
    }
    Caps caps = kCapsNone;
    const Result capsResult = m_System->getRecordDriverCaps(device, &caps, nullptr, nullptr);
    if (capsResult != kOk)
    {
        LogRecordingError("Failed to get record driver caps", capsResult);
        return nullptr;
    }
    auto* clip = static_cast<AudioClip*>(
        CreateObjectOfClass(ClassID::AudioClip, 0, kMemBaseObject, kCreateObjectDefault));
    if (!clip)
        return nullptr;
    clip->Reset();
    // The recording's size in 64 bits: more than the kit's 31-bit lengths is refused as the
    // kit refuses it.
    const SoundFormat format = RecordingFormat(caps);
    const int64_t frames = int64_t(frequency) * int64_t(lengthSec);
    if (frames * int64_t(BytesPerSample(format)) > int64_t(INT32_MAX))
    {
        LogRecordingError("Failed to create sound clip for recording", kErrInvalidParam);
        DeleteObject(clip);
        return nullptr;
    }
    if (!clip->CreateRecordingSound(int(frames), frequency, format))
    {
        ErrorString("Failed to create sound clip for recording");
        DeleteObject(clip);
        return nullptr;
    }
    const Result started = m_System->recordStart(device, clip->GetSound(), loop);
    if (started != kOk)
    {
        LogRecordingError("Starting Microphone failed", started);
        DeleteObject(clip);
        return nullptr;
    }
    clip->SetName("Microphone");
    return clip;
}

void AudioManager::EndRecording(int device)
{
    if (m_System)
        m_System->recordStop(device);
}

bool AudioManager::IsRecording(int device)
{
    bool recording = false;
    return m_System && m_System->isRecording(device, &recording) == kOk && recording;
}

unsigned int AudioManager::GetRecordPosition(int device)
{
    unsigned int position = 0;
    if (m_System)
        m_System->getRecordPosition(device, &position);
    return position;
}
