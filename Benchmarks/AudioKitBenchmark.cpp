// The kit's mixer beside OpenAL Soft's loopback render of the same set-up: N looping 3-D
// mono voices of 22.05 kHz data at pitches 1.00 to 1.63, mixed into 44.1 kHz stereo float,
// one 1,024-frame block per iteration (a block lasts 1024 / 44100 s = 23.2 ms in real time).

#include "Runtime/Audio/Kit/Effects.h"
#include "Runtime/Audio/Kit/ReverbPresets.h"
#include "Runtime/Audio/Kit/System.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace vexel::kit;

namespace
{
constexpr int kOutputRate = 44100;
// Half the output rate, so both mixers must resample each voice: a voice at pitch 1.00 advances
// 0.5 data samples per output frame, one at 1.63 advances 0.815.
constexpr int kDataRate = 22050;
constexpr unsigned kBlock = 1024;

// One second of a 441 Hz sine. A period is exactly 22,050 / 441 = 50 samples, so the buffer holds
// 441 whole periods and loops without a click.
std::vector<float> Tone()
{
    std::vector<float> s(kDataRate);
    for (size_t i = 0; i < s.size(); ++i)
    {
        s[i] = float(0.25 * std::sin(2 * 3.14159265358979 * 441.0 * double(i) / kDataRate));
    }
    return s;
}

// A mono float RIFF WAVE image.
std::vector<uint8_t> Wav(const std::vector<float>& samples)
{
    std::vector<uint8_t> out;
    auto u32 = [&](uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v)
    {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    const uint32_t bytes = uint32_t(samples.size() * 4);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The header is 44 bytes, 8 of them not counted here. For the one-second tone the data is
    // 88,200 bytes and this field 88,236.
    u32(36 + bytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    // Format 3 is IEEE float. The fields that follow must agree with it: one channel, 4 bytes a
    // frame, 32 bits a sample.
    u16(3);
    u16(1);
    u32(kDataRate);
    u32(kDataRate * 4);
    u16(4);
    u16(32);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    u32(bytes);
    const size_t at = out.size();
    out.resize(at + bytes);
    std::memcpy(out.data() + at, samples.data(), bytes);
    return out;
}

// Spreads the voices evenly from 1.00 to 1.63: of 8 voices, number 1 gets 1.09 and number 7 gets
// 1.63. A lone voice gets 1.0, which avoids dividing by zero.
float Pitch(int i, int count)
{
    return count > 1 ? 1.0f + 0.63f * float(i) / float(count - 1) : 1.0f;
}

// Fixed positions on a flat spiral around the origin, 0.7 radians apart and 2 to 6 units out, so
// both mixers pan and attenuate the same scene. Voice 7 sits at angle 4.9, distance 4.
Vector Place(int i)
{
    const float angle = float(i) * 0.7f;
    return {std::cos(angle) * (2.0f + float(i % 5)), 0.0f, std::sin(angle) * (2.0f + float(i % 5))};
}

// An item is one output frame, so items per second divided by 44,100 tells how many times faster
// than real time the mix ran.
void SetRate(benchmark::State& state)
{
    state.SetItemsProcessed(int64_t(state.iterations()) * kBlock);
}

// Sets up the kit with as many channels as voices, starts them all on one shared sound, then times
// the mixing of single blocks.
void BM_KitMix(benchmark::State& state)
{
    const int voices = int(state.range(0));
    System* system = nullptr;
    System::Create(&system);
    // Output, format and block size are chosen before init. kBlock here is what makes one
    // mixBlocks step cover the same 1,024 frames as the OpenAL render.
    system->setOutput(kOutputNoSound);
    system->setSoftwareFormat(kOutputRate, kFormatPcmFloat, 0, 2, kResamplerLinear);
    system->setDSPBufferSize(kBlock, 4);
    system->init(voices, kInitPullMode, nullptr);
    const std::vector<uint8_t> wav = Wav(Tone());
    CreateSoundExInfo info;
    info.cbsize = sizeof(info);
    info.length = unsigned(wav.size());
    Sound* sound = nullptr;
    // With kModeOpenMemory the name argument is the image itself. It is binary and has no
    // terminator, so its length travels in the info record.
    if (system->createSound(reinterpret_cast<const char*>(wav.data()),
                            kModeOpenMemory | kMode3D | kModeLoopNormal, &info, &sound) != kOk)
    {
        state.SkipWithError("sound");
        return;
    }
    for (int i = 0; i < voices; ++i)
    {
        Channel* channel = nullptr;
        // Started paused, so that no voice can be mixed before its pitch and position are set.
        system->playSound(-1, sound, true, &channel);
        // The kit takes a frequency in Hz, not a ratio: pitch 1.63 becomes 22,050 x 1.63 =
        // 35,941.5.
        channel->setFrequency(kDataRate * Pitch(i, voices));
        const Vector position = Place(i), velocity{};
        channel->set3DAttributes(&position, &velocity);
        channel->setPaused(false);
    }
    // Called once, after the voices are placed and outside the loop, so the loop times mixing
    // alone.
    system->update();
    for (auto _ : state)
    {
        const float* out = nullptr;
        system->mixBlocks(1, &out, nullptr);
        benchmark::DoNotOptimize(out);
    }
    SetRate(state);
    system->release();
}
BENCHMARK(BM_KitMix)->Arg(1)->Arg(8)->Arg(64);

// Loopback rendering hands blocks back on request instead of playing them, the counterpart of the
// kit's pull mode.
void BM_OpenALLoopback(benchmark::State& state)
{
    const int voices = int(state.range(0));
    // The loopback functions belong to an extension, so they are looked up at run time and may be
    // null; the benchmark is then skipped.
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    ALCdevice* device = openLoopback ? openLoopback(nullptr) : nullptr;
    if (!device || !render)
    {
        state.SkipWithError("no loopback device");
        return;
    }
    // Key and value pairs closed by a 0. HRTF is turned off because its per-voice filtering would
    // make this a different job from plain stereo mixing.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 kOutputRate,
                                 ALC_MONO_SOURCES,
                                 voices,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    // The al calls below act on the current context, so this must come first.
    alcMakeContextCurrent(context);
    const std::vector<float> tone = Tone();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO_FLOAT32, tone.data(), ALsizei(tone.size() * sizeof(float)),
                 kDataRate);
    std::vector<ALuint> sources(static_cast<size_t>(voices));
    alGenSources(voices, sources.data());
    for (int i = 0; i < voices; ++i)
    {
        const Vector p = Place(i);
        alSourcei(sources[size_t(i)], AL_BUFFER, ALint(buffer));
        alSourcei(sources[size_t(i)], AL_LOOPING, AL_TRUE);
        // OpenAL wants the pitch as a ratio to the buffer's own rate, where the kit was given Hz;
        // the resulting playback speed is the same.
        alSourcef(sources[size_t(i)], AL_PITCH, Pitch(i, voices));
        alSource3f(sources[size_t(i)], AL_POSITION, p.x, p.y, p.z);
        alSourcePlay(sources[size_t(i)]);
    }
    // OpenAL keeps the first error until it is asked for, so this single check covers the whole
    // set-up above.
    if (alGetError() != AL_NO_ERROR)
    {
        state.SkipWithError("OpenAL set-up");
    }
    std::vector<float> out(kBlock * 2);
    for (auto _ : state)
    {
        // The count is in frames: 1,024 of them fill the 2,048 interleaved floats of the buffer.
        render(device, out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    SetRate(state);
    // Sources go before the buffer, since OpenAL refuses to delete a buffer still attached to one.
    // The context is released before it is destroyed, and the device closes last.
    alDeleteSources(voices, sources.data());
    alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}
BENCHMARK(BM_OpenALLoopback)->Arg(1)->Arg(8)->Arg(64);

// One stereo block of a sine through a built-in effect, beside a copy of the block.
std::vector<float> StereoBlock()
{
    std::vector<float> block(kBlock * 2);
    for (size_t i = 0; i < kBlock; ++i)
    {
        // Both channels carry the same sine; 0.0627 radians a frame is about 440 Hz at 44.1 kHz.
        block[2 * i] = block[2 * i + 1] = float(0.5 * std::sin(double(i) * 0.0627));
    }
    return block;
}

// Shared body of the effect benchmarks. Each setting is an index and a value, and the index must
// stay below 16, the size of the parameter array.
void RunEffect(benchmark::State& state, int type, std::initializer_list<std::pair<int, float>> settings)
{
    float parameters[16] = {};
    vexel::kit::Effect* effect = vexel::kit::CreateEffect(type, parameters, 16);
    for (const auto& s : settings)
    {
        // Written after CreateEffect, which was handed the same array, so these values win over
        // anything it put there.
        parameters[s.first] = s.second;
    }
    const std::vector<float> in = StereoBlock();
    std::vector<float> out(in.size());
    for (auto _ : state)
    {
        // This copy is timed with the effect, which is why BM_KitBlockMemcpy exists: its time is
        // the share to subtract.
        std::memcpy(out.data(), in.data(), in.size() * sizeof(float));
        // The same effect object handles block after block, so any state it keeps carries over
        // from one iteration to the next.
        effect->Process(parameters, in.data(), out.data(), kBlock, 2, kOutputRate);
        benchmark::DoNotOptimize(out.data());
    }
    SetRate(state);
    vexel::kit::DestroyEffect(effect);
}

void BM_KitBlockMemcpy(benchmark::State& state)
{
    const std::vector<float> in = StereoBlock();
    std::vector<float> out(in.size());
    for (auto _ : state)
    {
        std::memcpy(out.data(), in.data(), in.size() * sizeof(float));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    SetRate(state);
}
BENCHMARK(BM_KitBlockMemcpy);

void BM_KitBiquad(benchmark::State& state)
{
    RunEffect(state, vexel::kit::kDspLowPass, {{0, 500.0f}});
}
BENCHMARK(BM_KitBiquad);

void BM_KitEcho(benchmark::State& state)
{
    RunEffect(state, vexel::kit::kDspEcho, {{0, 100.0f}});
}
BENCHMARK(BM_KitEcho);

void BM_KitChorus(benchmark::State& state)
{
    // With no settings given, the effect runs on the array as CreateEffect left it.
    RunEffect(state, vexel::kit::kDspChorus, {});
}
BENCHMARK(BM_KitChorus);

void BM_KitDistortion(benchmark::State& state)
{
    RunEffect(state, vexel::kit::kDspDistortion, {{0, 0.9f}});
}
BENCHMARK(BM_KitDistortion);

// Converts a preset record into a parameter array and passes on entries 1 to 8. Entry 0 is not
// forwarded, so it keeps the value it has after CreateEffect.
void BM_KitReverb(benchmark::State& state)
{
    float parameters[16] = {};
    vexel::kit::ReverbRecordToParameters(*vexel::kit::ReverbPreset(1), parameters);
    RunEffect(state, vexel::kit::kDspSfxReverb,
              {{1, parameters[1]},
               {2, parameters[2]},
               {3, parameters[3]},
               {4, parameters[4]},
               {5, parameters[5]},
               {6, parameters[6]},
               {7, parameters[7]},
               {8, parameters[8]}});
}
BENCHMARK(BM_KitReverb);

// The peer: one looping source sent to an EAX reverb slot on the loopback device.
void BM_OpenALEAXReverbLoopback(benchmark::State& state)
{
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    ALCdevice* device = openLoopback ? openLoopback(nullptr) : nullptr;
    // Effects are a separate device extension, so a device that opened may still lack them; it is
    // then closed before the benchmark is skipped.
    if (!device || !render || !alcIsExtensionPresent(device, "ALC_EXT_EFX"))
    {
        state.SkipWithError("no loopback device with effects");
        if (device)
            alcCloseDevice(device);
        return;
    }
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 kOutputRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    alcMakeContextCurrent(context);
    // The effect functions come from alGetProcAddress, so they are fetched once the context is
    // current.
    auto genEffects = reinterpret_cast<LPALGENEFFECTS>(alGetProcAddress("alGenEffects"));
    auto deleteEffects = reinterpret_cast<LPALDELETEEFFECTS>(alGetProcAddress("alDeleteEffects"));
    auto effecti = reinterpret_cast<LPALEFFECTI>(alGetProcAddress("alEffecti"));
    auto genSlots =
        reinterpret_cast<LPALGENAUXILIARYEFFECTSLOTS>(alGetProcAddress("alGenAuxiliaryEffectSlots"));
    auto deleteSlots =
        reinterpret_cast<LPALDELETEAUXILIARYEFFECTSLOTS>(alGetProcAddress("alDeleteAuxiliaryEffectSlots"));
    auto sloti = reinterpret_cast<LPALAUXILIARYEFFECTSLOTI>(alGetProcAddress("alAuxiliaryEffectSloti"));
    ALuint effect = 0, slot = 0;
    genEffects(1, &effect);
    effecti(effect, AL_EFFECT_TYPE, AL_EFFECT_EAXREVERB);
    genSlots(1, &slot);
    // Attaching copies the effect's state into the slot, so the type must be set first; later
    // changes to the effect would need another attach.
    sloti(slot, AL_EFFECTSLOT_EFFECT, ALint(effect));
    const std::vector<float> tone = Tone();
    ALuint buffer = 0, source = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO_FLOAT32, tone.data(), ALsizei(tone.size() * sizeof(float)),
                 kDataRate);
    alGenSources(1, &source);
    alSourcei(source, AL_BUFFER, ALint(buffer));
    alSourcei(source, AL_LOOPING, AL_TRUE);
    // Feeds the source's send 0 into the slot unfiltered. The direct path stays on, so a render
    // mixes the dry voice and the reverb.
    alSource3i(source, AL_AUXILIARY_SEND_FILTER, ALint(slot), 0, AL_FILTER_NULL);
    alSourcePlay(source);
    if (alGetError() != AL_NO_ERROR)
    {
        state.SkipWithError("OpenAL effect set-up");
    }
    std::vector<float> out(kBlock * 2);
    for (auto _ : state)
    {
        render(device, out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    SetRate(state);
    // The source refers to both the buffer and the slot, so it is deleted first; otherwise OpenAL
    // would reject deleting those as still in use.
    alDeleteSources(1, &source);
    alDeleteBuffers(1, &buffer);
    deleteSlots(1, &slot);
    deleteEffects(1, &effect);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}
BENCHMARK(BM_OpenALEAXReverbLoopback);
} // namespace
