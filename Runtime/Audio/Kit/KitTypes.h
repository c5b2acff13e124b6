#pragma once

#include "Runtime/Audio/Kit/KitResult.h"

#include <cstddef>
#include <cstdint>

// The kit's plain values: mode bits, units, codes and the records callers fill in.
namespace vexel::kit
{
class Sound;
class Channel;
class DSP;
class System;

using Mode = unsigned int;
constexpr Mode kModeDefault = 0x0;
constexpr Mode kModeLoopOff = 0x1;
constexpr Mode kModeLoopNormal = 0x2;
constexpr Mode kMode2D = 0x8;
constexpr Mode kMode3D = 0x10;
constexpr Mode kModeSoftware = 0x40;
constexpr Mode kModeCreateStream = 0x80;
constexpr Mode kModeCreateSample = 0x100;
constexpr Mode kModeCreateCompressedSample = 0x200;
constexpr Mode kModeOpenUser = 0x400;
constexpr Mode kModeOpenMemory = 0x800;
constexpr Mode kModeOpenRaw = 0x1000;
constexpr Mode kModeOpenOnly = 0x2000;
constexpr Mode kModeMpegSearch = 0x8000;
// The name is UTF-16 with a 16-bit terminator.
constexpr Mode kModeUnicode = 0x1000000;
constexpr Mode kModeIgnoreTags = 0x2000000;
constexpr Mode kMode3DCustomRolloff = 0x4000000;
constexpr Mode kModeOpenMemoryPoint = 0x10000000;

using TimeUnit = unsigned int;
constexpr TimeUnit kTimeUnitMs = 1;
constexpr TimeUnit kTimeUnitPcm = 2;
constexpr TimeUnit kTimeUnitPcmBytes = 4;

enum SoundFormat
{
    kFormatNone = 0,
    kFormatPcm8 = 1,
    kFormatPcm16 = 2,
    kFormatPcm24 = 3,
    kFormatPcm32 = 4,
    kFormatPcmFloat = 5,
};

// Container type codes; only some have a decoder here.
enum SoundType
{
    kSoundTypeUnknown = 0,
    kSoundTypeAiff = 2,
    kSoundTypeIt = 10,
    kSoundTypeMod = 12,
    kSoundTypeMpeg = 13,
    kSoundTypeOggVorbis = 14,
    kSoundTypeRaw = 16,
    kSoundTypeS3m = 17,
    kSoundTypeUser = 19,
    kSoundTypeWav = 20,
    kSoundTypeXm = 21,
    kSoundTypeXma = 22,
    kSoundTypeAudioQueue = 24,
};

enum SpeakerMode
{
    kSpeakerModeRaw = 0,
    kSpeakerModeMono = 1,
    kSpeakerModeStereo = 2,
    kSpeakerModeQuad = 3,
    kSpeakerModeSurround = 4,
    kSpeakerMode5Point1 = 5,
    kSpeakerMode7Point1 = 6,
    kSpeakerModeMatrixStereo = 7,
};
int SpeakerModeChannels(SpeakerMode mode);

enum OutputType
{
    kOutputAutodetect = 0,
    kOutputUnknown = 1,
    kOutputNoSound = 2,
    kOutputWavWriter = 3,
    kOutputOpenAL = 4,
};

enum DelayType
{
    kDelayDspClockStart = 1,
    kDelayDspClockEnd = 2,
};

enum DspWindow
{
    kWindowRect = 0,
    kWindowTriangle = 1,
    kWindowHamming = 2,
    kWindowHanning = 3,
    kWindowBlackman = 4,
    kWindowBlackmanHarris = 5,
};

enum ResamplerType
{
    kResamplerNoInterp = 0,
    kResamplerLinear = 1,
};

// Driver capability bits.
using Caps = unsigned int;
constexpr Caps kCapsNone = 0x0;
constexpr Caps kCapsHardware = 0x1;
constexpr Caps kCapsOutputMultichannel = 0x4;
constexpr Caps kCapsOutputFormatPcm16 = 0x8;
constexpr Caps kCapsOutputFormatPcmFloat = 0x40;

using InitFlags = unsigned int;
constexpr InitFlags kInitNormal = 0x0;
// The kit's own: no output thread; the caller renders blocks with System::mixBlocks (tests,
// offline renders). Without it the null output mixes on a real-time thread of its own.
constexpr InitFlags kInitPullMode = 0x80000000;
// The kit's own: the OpenAL output opens OpenAL Soft's loopback device, which renders without
// a sound card; mixBlocks streams each block through OpenAL and hands back what it rendered.
constexpr InitFlags kInitOpenALLoopback = 0x40000000;

// Memory kinds the hooks are told, so the engine can label the kit's memory.
using MemoryType = unsigned int;
constexpr MemoryType kMemoryNormal = 0x1;
constexpr MemoryType kMemoryStream = 0x2;
constexpr MemoryType kMemorySample = 0x4;
constexpr MemoryType kMemoryDsp = 0x8;

using MemoryAllocCallback = void* (*)(unsigned int size, MemoryType type);
using MemoryReallocCallback = void* (*)(void* ptr, unsigned int size, MemoryType type);
using MemoryFreeCallback = void (*)(void* ptr, MemoryType type);

// A user sound's callbacks, run on the stream thread (or the mixer for a pull-mode system).
using SoundPcmReadCallback = Result (*)(Sound* sound, void* data, unsigned int datalen);
using SoundPcmSetPosCallback = Result (*)(Sound* sound, int subsound, unsigned int position,
                                          TimeUnit postype);

// Gain for a 3-D channel at a distance from listener 0; called from System::update.
using RolloffCallback = float (*)(Channel* channel, float distance);

// System events, delivered from System::update on the caller's thread.
enum SystemCallbackType
{
    kSystemCallbackDeviceListChanged = 0,
    kSystemCallbackMemoryAllocationFailed = 1,
};
using SystemCallback = Result (*)(System* system, SystemCallbackType type, void* data1, void* data2);

// What init's extra driver data points at: the platform's audio session settings. The kit
// keeps the pointer (getExtraDriverData); the caller keeps the record alive until close.
struct InitPlatformData
{
    int audioCategory = 1;
    bool forceSpeakerOutput = false;
    bool mixWithOthers = true;
};

// File callbacks a caller may give for a sound's bytes (a download, an archive).
using FileOpenCallback = Result (*)(const char* name, int unicode, unsigned int* filesize, void** handle,
                                    void** userdata);
using FileCloseCallback = Result (*)(void* handle, void* userdata);
using FileReadCallback = Result (*)(void* handle, void* buffer, unsigned int sizebytes,
                                    unsigned int* bytesread, void* userdata);
using FileSeekCallback = Result (*)(void* handle, unsigned int pos, void* userdata);

struct Vector
{
    float x = 0, y = 0, z = 0;
};

// What createSound reads beyond the name and mode; cbsize must be sizeof(CreateSoundExInfo).
struct CreateSoundExInfo
{
    int cbsize = 0;
    unsigned int length = 0;     // bytes of memory data, or of a file region
    unsigned int fileoffset = 0; // start of the region in a file
    int numchannels = 0;
    int defaultfrequency = 0;
    SoundFormat format = kFormatNone;
    unsigned int decodebuffersize = 0;
    SoundPcmReadCallback pcmreadcallback = nullptr;
    SoundPcmSetPosCallback pcmsetposcallback = nullptr;
    SoundType suggestedsoundtype = kSoundTypeUnknown;
    void* userdata = nullptr;
    FileOpenCallback useropen = nullptr;
    FileCloseCallback userclose = nullptr;
    FileReadCallback userread = nullptr;
    FileSeekCallback userseek = nullptr;
    // For the hardware queue decoder (hint 24): 0 hardware when free, 1 software only.
    int audioqueuepolicy = 0;
};

// The kit's diagnostics level; any value is accepted.
Result Debug_SetLevel(int level);
int Debug_GetLevel();

// The state a custom unit's callbacks see.
struct DspState
{
    DSP* instance = nullptr;
    void* plugindata = nullptr;
};

using DspReadCallback = Result (*)(DspState* state, float* inbuffer, float* outbuffer, unsigned int length,
                                   int inchannels, int outchannels);

// A custom unit; size must be sizeof(DspDescription).
struct DspDescription
{
    int size = 0;
    char name[32] = {};
    int channels = 0;
    DspReadCallback read = nullptr;
    void* userdata = nullptr;
};

// Built-in unit types; those without processing of their own pass audio through.
enum DspType
{
    kDspUnknown = 0,
    kDspMixer = 1,
    kDspOscillator = 2,
    kDspLowPass = 3,
    kDspHighPass = 5,
    kDspEcho = 6,
    kDspFlange = 7,
    kDspDistortion = 8,
    kDspNormalize = 9,
    kDspParamEq = 10,
    kDspPitchShift = 11,
    kDspChorus = 12,
    kDspReverb = 17,
    kDspSfxReverb = 20,
    kDspTypeCount = 24,
};
} // namespace vexel::kit
