// The wave-file and OpenAL outputs and the OpenAL record drivers. OpenAL starts threads of its
// own, so these run apart from the single-threaded kit tests.

#include "Runtime/Audio/Kit/System.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace vexel::kit;

namespace
{
constexpr int kRate = 44100;
constexpr unsigned kBlock = 1024;

// A mono 16-bit RIFF WAVE image of full-scale samples.
std::vector<uint8_t> FullScaleWav(size_t frames)
{
    std::vector<uint8_t> out;
    auto put = [&](uint32_t v, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
        {
            out.push_back(uint8_t(v >> (8 * i)));
        }
    };
    const uint32_t bytes = uint32_t(frames * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    put(36 + bytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(kRate, 4);
    put(kRate * 2, 4);
    put(2, 2);
    put(16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put(bytes, 4);
    for (size_t i = 0; i < frames; ++i)
    {
        put(32767, 2);
    }
    return out;
}

float Peak(const std::vector<float>& v, int offset, int stride)
{
    float p = 0;
    for (size_t i = size_t(offset); i < v.size(); i += size_t(stride))
    {
        p = std::max(p, std::fabs(v[i]));
    }
    return p;
}

// A system on the output the test names.
struct OutputFixture : ::testing::Test
{
    System* system = nullptr;
    std::vector<std::vector<uint8_t>> files;

    void TearDown() override
    {
        if (system)
        {
            system->release();
        }
        EXPECT_EQ(Memory_LiveCount(), 0);
    }
    Result Start(OutputType output, SoundFormat format, InitFlags flags, void* extra)
    {
        EXPECT_EQ(System::Create(&system), kOk);
        EXPECT_EQ(system->setOutput(output), kOk);
        EXPECT_EQ(system->setSoftwareFormat(kRate, format, 0, 2, kResamplerLinear), kOk);
        return system->init(32, flags, extra);
    }
    Channel* PlayFullScale(float volume, float pan)
    {
        files.push_back(FullScaleWav(16 * kBlock));
        CreateSoundExInfo info;
        info.cbsize = sizeof(info);
        info.length = unsigned(files.back().size());
        Sound* sound = nullptr;
        EXPECT_EQ(system->createSound(reinterpret_cast<const char*>(files.back().data()),
                                      kMode2D | kModeLoopOff | kModeOpenMemory, &info, &sound),
                  kOk);
        Channel* channel = nullptr;
        EXPECT_EQ(system->playSound(-1, sound, true, &channel), kOk);
        if (channel)
        {
            channel->setVolume(volume);
            channel->setPan(pan);
            channel->setPaused(false);
        }
        return channel;
    }
    std::vector<float> Mix(int blocks)
    {
        const float* out = nullptr;
        unsigned frames = 0;
        EXPECT_EQ(system->mixBlocks(blocks, &out, &frames), kOk);
        return out ? std::vector<float>(out, out + size_t(frames) * 2) : std::vector<float>();
    }
};

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb"))
    {
        int c = 0;
        while ((c = std::fgetc(file)) != EOF)
        {
            bytes.push_back(uint8_t(c));
        }
        std::fclose(file);
    }
    return bytes;
}

uint32_t LE(const std::vector<uint8_t>& bytes, size_t at, int size)
{
    uint32_t value = 0;
    for (int i = 0; i < size; ++i)
    {
        value |= uint32_t(bytes[at + size_t(i)]) << (8 * i);
    }
    return value;
}
} // namespace

// The wav-writer output writes every pulled block to the file named by the extra driver data,
// in the software format; the header's sizes are right once the system closes.
TEST_F(OutputFixture, WavWriterWritesThePulledBlocksToAFile)
{
    const struct
    {
        SoundFormat format;
        uint32_t code, bits;
    } cases[] = {{kFormatPcm16, 1, 16}, {kFormatPcmFloat, 3, 32}};
    for (const auto& c : cases)
    {
        const std::string path = testing::TempDir() + "kit-out-" + std::to_string(c.bits) + ".wav";
        ASSERT_EQ(Start(kOutputWavWriter, c.format, kInitNormal, const_cast<char*>(path.c_str())), kOk);
        PlayFullScale(0.5f, 0.0f);
        const std::vector<float> mixed = Mix(3);
        ASSERT_EQ(system->close(), kOk);

        const std::vector<uint8_t> file = ReadFile(path);
        const uint32_t dataBytes = 3 * kBlock * 2 * (c.bits / 8);
        ASSERT_EQ(file.size(), 44 + size_t(dataBytes)) << c.bits;
        EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "RIFF");
        EXPECT_EQ(LE(file, 4, 4), 36 + dataBytes);
        EXPECT_EQ(std::string(file.begin() + 8, file.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(LE(file, 20, 2), c.code);
        EXPECT_EQ(LE(file, 22, 2), 2u);
        EXPECT_EQ(LE(file, 24, 4), uint32_t(kRate));
        EXPECT_EQ(LE(file, 34, 2), c.bits);
        EXPECT_EQ(LE(file, 40, 4), dataBytes);
        for (size_t i : {size_t(0), size_t(1), mixed.size() - 1})
        {
            float stored = 0;
            if (c.bits == 16)
            {
                stored = float(int16_t(LE(file, 44 + 2 * i, 2))) / 32767.0f;
            }
            else
            {
                std::memcpy(&stored, file.data() + 44 + 4 * i, 4);
            }
            EXPECT_NEAR(stored, mixed[i], 1e-4) << c.bits << " sample " << i;
            EXPECT_NEAR(stored, 0.5f, 1e-3) << c.bits << " sample " << i;
        }
        system->release();
        system = nullptr;
        std::remove(path.c_str());
    }

    // A file that cannot be made fails the start.
    EXPECT_EQ(
        Start(kOutputWavWriter, kFormatPcm16, kInitNormal, const_cast<char*>("/nonexistent-dir/out.wav")),
        kErrFileNotFound);
}

// On OpenAL Soft's loopback device each pulled block goes through an OpenAL streaming source;
// what comes back is what OpenAL rendered, and it matches the kit's own mix.
TEST_F(OutputFixture, OpenALLoopbackRendersTheMixedBlocks)
{
    ASSERT_EQ(Start(kOutputOpenAL, kFormatPcmFloat, kInitOpenALLoopback, nullptr), kOk);
    OutputType output = kOutputUnknown;
    system->getOutput(&output);
    EXPECT_EQ(output, kOutputOpenAL);
    const struct
    {
        float volume, pan, left, right;
    } cases[] = {{0.5f, 0.0f, 0.5f, 0.5f}, {1.0f, -1.0f, 1.0f, 0.0f}};
    for (const auto& c : cases)
    {
        Channel* channel = PlayFullScale(c.volume, c.pan);
        const std::vector<float> out = Mix(6); // more blocks than OpenAL has buffers
        EXPECT_NEAR(Peak(out, 0, 2), c.left, 1e-4) << c.pan;
        EXPECT_NEAR(Peak(out, 1, 2), c.right, 1e-4) << c.pan;
        // Every block arrives whole: no gap where the source ran dry between blocks.
        const size_t lastBlock = out.size() - 2 * kBlock;
        EXPECT_NEAR(out[lastBlock], c.left, 1e-4) << c.pan;
        EXPECT_NEAR(out[2 * kBlock], c.left, 1e-4) << c.pan;
        channel->stop();
    }
    uint64_t clock = 0;
    system->getDSPClock(&clock);
    EXPECT_EQ(clock, 12u * kBlock);
}

// OpenAL's drivers are the devices that open, not the ones it lists: without any, the OpenAL
// output does not start and autodetection takes the no-sound output.
TEST_F(OutputFixture, OpenALDriversAreTheDevicesThatOpen)
{
    ASSERT_EQ(System::Create(&system), kOk);
    ASSERT_EQ(system->setOutput(kOutputOpenAL), kOk);
    int openal = -1;
    ASSERT_EQ(system->getNumDrivers(&openal), kOk);
    ASSERT_GE(openal, 0);
    for (int id = 0; id < openal; ++id)
    {
        char name[256] = {};
        EXPECT_EQ(system->getDriverInfo(id, name, int(sizeof(name))), kOk);
        EXPECT_GT(std::strlen(name), 0u);
    }
    EXPECT_EQ(system->init(32, kInitNormal, nullptr), openal > 0 ? kOk : kErrOutputInit);
    system->release();

    ASSERT_EQ(System::Create(&system), kOk);
    int detected = -1;
    system->getNumDrivers(&detected);
    EXPECT_EQ(detected, openal);
    ASSERT_EQ(system->init(32, kInitPullMode, nullptr), kOk);
    OutputType output = kOutputUnknown;
    system->getOutput(&output);
    EXPECT_EQ(output, openal > 0 ? kOutputOpenAL : kOutputNoSound);
}

// Capture devices are listed after the fake drivers a test sets.
TEST_F(OutputFixture, CaptureDevicesFollowTheFakeRecordDrivers)
{
    ASSERT_EQ(Start(kOutputNoSound, kFormatPcmFloat, kInitPullMode, nullptr), kOk);
    const FakeRecordDriver fakes[] = {{"first", 0x10}, {"second", 0x8}};
    ASSERT_EQ(system->setFakeRecordDrivers(fakes, 2), kOk);
    int count = 0;
    ASSERT_EQ(system->getRecordNumDrivers(&count), kOk);
    ASSERT_GE(count, 2);
    char name[256] = {};
    system->getRecordDriverInfo(1, name, int(sizeof(name)));
    EXPECT_STREQ(name, "second");
    for (int id = 2; id < count; ++id)
    {
        Caps caps = 0;
        EXPECT_EQ(system->getRecordDriverCaps(id, &caps, nullptr, nullptr), kOk);
        EXPECT_EQ(caps, 0x10u); // 16-bit capture
    }
    ASSERT_EQ(system->setFakeRecordDrivers(fakes, 1), kOk);
    int again = 0;
    system->getRecordNumDrivers(&again);
    EXPECT_EQ(again, count - 1);
}
