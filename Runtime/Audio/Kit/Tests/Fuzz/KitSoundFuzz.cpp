// Arbitrary bytes as a sound in memory, as a sample and as a stream: the first byte picks the
// type hint, the rest is the sound, copied to a block of exactly its size so that any read
// past it is caught. The WAV reader and the compressed decoders answer a code, and a sound
// that was made plays through the mixer. The corpus starts with WAV sounds of every encoding
// the reader knows, written at start-up.

#include "Runtime/Audio/Kit/System.h"

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace vexel::kit;

namespace
{
constexpr SoundType kHints[] = {kSoundTypeUnknown, kSoundTypeWav, kSoundTypeRaw, kSoundTypeOggVorbis,
                                kSoundTypeMpeg,    kSoundTypeXm,  kSoundTypeIt,  kSoundTypeMod,
                                kSoundTypeS3m,     kSoundTypeAiff};

struct WavSeed
{
    const char* name;
    uint16_t tag; // 1 PCM, 3 float, 0xFFFE extensible
    uint16_t bits;
    uint16_t channels;
    bool chunkBeforeFormat;
};

constexpr WavSeed kWavSeeds[] = {
    {"pcm8-mono", 1, 8, 1, false},        {"pcm16-stereo", 1, 16, 2, false},
    {"pcm24-mono", 1, 24, 1, false},      {"pcm32-stereo", 1, 32, 2, false},
    {"float-mono", 3, 32, 1, false},      {"extensible16", 0xFFFE, 16, 2, false},
    {"list-then-format", 1, 16, 1, true},
};

// The hint byte, then a RIFF WAVE image of 32 frames of a ramp.
std::vector<uint8_t> SeedBytes(const WavSeed& seed)
{
    std::vector<uint8_t> out{1}; // kSoundTypeWav
    auto put = [&](uint32_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            out.push_back(uint8_t(value >> (8 * i)));
    };
    auto tag = [&](const char* text) { out.insert(out.end(), text, text + 4); };
    const uint32_t frameBytes = uint32_t(seed.channels) * seed.bits / 8;
    const uint32_t dataBytes = 32 * frameBytes;
    const uint32_t formatBytes = seed.tag == 0xFFFE ? 40 : 16;
    tag("RIFF");
    put(4 + (seed.chunkBeforeFormat ? 12 : 0) + 8 + formatBytes + 8 + dataBytes, 4);
    tag("WAVE");
    if (seed.chunkBeforeFormat)
    {
        tag("LIST");
        put(4, 4);
        tag("INFO");
    }
    tag("fmt ");
    put(formatBytes, 4);
    put(seed.tag, 2);
    put(seed.channels, 2);
    put(22050, 4);
    put(22050 * frameBytes, 4);
    put(frameBytes, 2);
    put(seed.bits, 2);
    if (seed.tag == 0xFFFE)
    {
        put(22, 2);        // extension size
        put(seed.bits, 2); // valid bits
        put(3, 4);         // channel mask
        put(1, 2);         // sub-format: PCM, then the rest of its identifier
        out.insert(out.end(), 14, 0);
    }
    tag("data");
    put(dataBytes, 4);
    for (uint32_t i = 0; i < dataBytes; ++i)
        out.push_back(uint8_t(i * 7));
    return out;
}

// Writes the seeds into the corpus folder (the first folder on the command line) once.
void WriteSeeds(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        struct stat info;
        if (argv[i][0] == '-' || stat(argv[i], &info) != 0 || !S_ISDIR(info.st_mode))
            continue;
        for (const WavSeed& seed : kWavSeeds)
        {
            const std::string path = std::string(argv[i]) + "/seed-" + seed.name + ".wav";
            if (stat(path.c_str(), &info) == 0)
                continue;
            const std::vector<uint8_t> bytes = SeedBytes(seed);
            if (FILE* file = std::fopen(path.c_str(), "wb"))
            {
                std::fwrite(bytes.data(), 1, bytes.size(), file);
                std::fclose(file);
            }
        }
        return;
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    WriteSeeds(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static System* system = []
    {
        System* s = nullptr;
        System::Create(&s);
        s->setOutput(kOutputNoSound);
        s->setDSPBufferSize(256, 4);
        s->init(4, kInitPullMode, nullptr);
        return s;
    }();
    if (size < 2)
    {
        return 0;
    }
    const SoundType hint = kHints[data[0] % std::size(kHints)];
    std::vector<uint8_t> bytes(data + 1, data + size);
    for (Mode mode : {kModeOpenMemory, kModeOpenMemory | kModeCreateStream})
    {
        CreateSoundExInfo info;
        info.cbsize = sizeof(info);
        info.length = unsigned(bytes.size());
        info.suggestedsoundtype = hint;
        if (hint == kSoundTypeRaw)
        {
            info.numchannels = 1 + data[0] / std::size(kHints) % 2;
            info.defaultfrequency = 22050;
            info.format = kFormatPcm16;
        }
        Sound* sound = nullptr;
        const Result result = system->createSound(reinterpret_cast<const char*>(bytes.data()),
                                                  mode | kModeLoopOff, &info, &sound);
        if ((result == kOk) != (sound != nullptr))
        {
            std::abort();
        }
        if (sound)
        {
            Channel* channel = nullptr;
            system->playSound(-1, sound, false, &channel);
            system->mixBlocks(4, nullptr, nullptr);
            sound->release();
        }
    }
    return 0;
}
