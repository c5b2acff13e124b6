/*
 * Turns encoded fixture files into PCM through createSound and checks the result, or the error
 * code when the data is damaged or too large. Bytes are read from disk, handed over as a memory
 * block or opened by path, and the sound is then locked and compared with a computed sine, or
 * played through the mixer. The fixture class builds a silent pull-mode system for each of its
 * tests and expects no live kit allocations once that system is released. The last test works
 * without that class, because its allocation hooks have to be installed before a system exists.
 */
#include "Runtime/Audio/Kit/System.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace vexel::kit;

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr int kRate = 44100;

// Gives an empty vector when the file can't be opened, which looks the same as an empty file, so
// callers assert that the result is not empty before they use it. The directory comes from the
// KIT_FIXTURE_DIR macro.
std::vector<uint8_t> ReadFixture(const char* name)
{
    std::vector<uint8_t> bytes;
    FILE* f = std::fopen((std::string(KIT_FIXTURE_DIR) + "/" + name).c_str(), "rb");
    if (!f)
    {
        return bytes;
    }
    uint8_t buffer[4096];
    size_t got;
    // fread returns 0 both at the end of the file and on an error, so either one ends the loop,
    // and a short last read appends just the bytes it got.
    while ((got = std::fread(buffer, 1, sizeof(buffer), f)) > 0)
    {
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    std::fclose(f);
    return bytes;
}

struct DecoderFixture : ::testing::Test
{
    System* system = nullptr;

    void SetUp() override
    {
        ASSERT_EQ(System::Create(&system), kOk);
        ASSERT_EQ(system->setOutput(kOutputNoSound), kOk);
        // The mix rate is pinned to the rate that the expected frame counts and the reference sine
        // use. Output and format are settled before init.
        ASSERT_EQ(system->setSoftwareFormat(kRate, kFormatPcmFloat, 0, 2, kResamplerLinear), kOk);
        // Pull mode lets a test drive the mixer itself through mixBlocks, with no thread or device
        // timing involved.
        ASSERT_EQ(system->init(8, kInitPullMode, nullptr), kOk);
    }
    void TearDown() override
    {
        system->release();
        // The count is read after the release, since the system's own blocks are still alive until
        // then.
        EXPECT_EQ(Memory_LiveCount(), 0);
    }

    // The name argument of createSound carries the data pointer here, and a bare pointer has no
    // size, so info.length must hold the byte count. The hint is passed on as suggestedsoundtype;
    // with kSoundTypeUnknown the kit has to find the format from the bytes. kModeOpenMemory is
    // added to whatever mode the caller gives.
    Result FromMemory(const std::vector<uint8_t>& bytes, SoundType hint, Sound** sound,
                      Mode mode = kModeDefault)
    {
        CreateSoundExInfo info;
        info.cbsize = sizeof(info);
        info.length = unsigned(bytes.size());
        info.suggestedsoundtype = hint;
        return system->createSound(reinterpret_cast<const char*>(bytes.data()), mode | kModeOpenMemory, &info,
                                   sound);
    }
};

// Every frame of a mono float sound through lock.
std::vector<float> Samples(Sound* sound)
{
    unsigned bytes = 0;
    sound->getLength(&bytes, kTimeUnitPcmBytes);
    void *p1 = nullptr, *p2 = nullptr;
    unsigned l1 = 0, l2 = 0;
    EXPECT_EQ(sound->lock(0, bytes, &p1, &p2, &l1, &l2), kOk);
    // Only the first locked region is copied. The lock starts at 0 and spans the whole length, so
    // a second region is not expected, and the caller's comparison of the vector size with the
    // frame count would show one.
    std::vector<float> out(static_cast<float*>(p1), static_cast<float*>(p1) + l1 / sizeof(float));
    sound->unlock(p1, p2, l1, l2);
    return out;
}
} // namespace

// The lossy fixtures decode to the generator's one second of a 0.5 × 440 Hz sine.
TEST_F(DecoderFixture, VorbisAndMpegFixturesDecodeToTheirSine)
{
    struct Case
    {
        const char* file;
        SoundType hint;
        SoundType type;
        bool fromFile;
    };
    const Case cases[] = {
        {"sine440.ogg", kSoundTypeOggVorbis, kSoundTypeOggVorbis, false},
        {"sine440.ogg", kSoundTypeUnknown, kSoundTypeOggVorbis, true},
        {"sine440.mp3", kSoundTypeMpeg, kSoundTypeMpeg, false},
        {"sine440.mp3", kSoundTypeAudioQueue, kSoundTypeAudioQueue, false},
        {"sine440.mp3", kSoundTypeUnknown, kSoundTypeMpeg, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.file) + " hint " + std::to_string(int(c.hint)));
        const std::vector<uint8_t> bytes = ReadFixture(c.file);
        ASSERT_FALSE(bytes.empty());
        Sound* sound = nullptr;
        if (c.fromFile)
        {
            CreateSoundExInfo info;
            info.cbsize = sizeof(info);
            info.suggestedsoundtype = c.hint;
            ASSERT_EQ(system->createSound((std::string(KIT_FIXTURE_DIR) + "/" + c.file).c_str(), kModeDefault,
                                          &info, &sound),
                      kOk);
        }
        else
        {
            ASSERT_EQ(FromMemory(bytes, c.hint, &sound), kOk);
        }
        SoundType type;
        SoundFormat format;
        int channels = 0, bits = 0;
        ASSERT_EQ(sound->getFormat(&type, &format, &channels, &bits), kOk);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(format, kFormatPcmFloat);
        EXPECT_EQ(channels, 1);
        unsigned frames = 0;
        ASSERT_EQ(sound->getLength(&frames, kTimeUnitPcm), kOk);
        // MPEG Layer III codes 1152 frames at a time, and 44100 / 1152 is about 38.3, so an exact
        // 44100 needs the decoder to trim the codec's delay and padding.
        EXPECT_EQ(frames, 44100u);
        const std::vector<float> pcm = Samples(sound);
        ASSERT_EQ(pcm.size(), size_t(frames));
        double error = 0;
        for (size_t i = 0; i < pcm.size(); ++i)
        {
            const double expected = 0.5 * std::sin(2 * kPi * 440.0 * double(i) / kRate);
            error += (pcm[i] - expected) * (pcm[i] - expected);
        }
        // This is the RMS error, against a signal RMS of about 0.354. It checks alignment as well
        // as level: at 440 Hz a shift of one sample alone gives about 0.354 × 0.0627 = 0.022,
        // which is already over the limit.
        EXPECT_LT(std::sqrt(error / double(pcm.size())), 0.02);
        sound->release();
    }
}

TEST_F(DecoderFixture, ModuleRendersItsPatternInStereoAtTheOutputRate)
{
    const std::vector<uint8_t> bytes = ReadFixture("tone.xm");
    ASSERT_FALSE(bytes.empty());
    // The first pass names the format and the second leaves it to detection; both must end up as
    // the same stereo XM sound.
    for (SoundType hint : {kSoundTypeXm, kSoundTypeUnknown})
    {
        Sound* sound = nullptr;
        ASSERT_EQ(FromMemory(bytes, hint, &sound, kModeLoopNormal), kOk);
        SoundType type;
        SoundFormat format;
        int channels = 0, bits = 0;
        sound->getFormat(&type, &format, &channels, &bits);
        EXPECT_EQ(type, kSoundTypeXm);
        EXPECT_EQ(channels, 2);
        // 16 rows of 6 ticks at 125 bpm: 1.92 s.
        unsigned ms = 0;
        ASSERT_EQ(sound->getLength(&ms, kTimeUnitMs), kOk);
        // In the XM format a tick lasts 2.5 / bpm seconds, so 2.5 / 125 = 20 ms, and 16 × 6 × 20
        // ms = 1920 ms. The 25 ms margin is a little more than one tick.
        EXPECT_NEAR(double(ms), 1920.0, 25.0);
        Channel* channel = nullptr;
        ASSERT_EQ(system->playSound(-1, sound, false, &channel), kOk);
        const float* out = nullptr;
        unsigned frames = 0;
        ASSERT_EQ(system->mixBlocks(4, &out, &frames), kOk);
        float peak = 0;
        // The output is interleaved stereo, so there are two values for each frame.
        for (unsigned i = 0; i < frames * 2; ++i)
        {
            peak = std::max(peak, std::fabs(out[i]));
        }
        EXPECT_GT(peak, 0.05f);
        sound->release();
    }
}

// Damaged compressed data answers a code; nothing is made and nothing crashes.
TEST_F(DecoderFixture, TruncatedOrCorruptCompressedDataAnswersACode)
{
    const std::vector<uint8_t> ogg = ReadFixture("sine440.ogg");
    const std::vector<uint8_t> mp3 = ReadFixture("sine440.mp3");
    const std::vector<uint8_t> xm = ReadFixture("tone.xm");
    ASSERT_TRUE(!ogg.empty() && !mp3.empty() && !xm.empty());
    std::vector<uint8_t> scrambledOgg = ogg;
    for (size_t i = 0; i < 200 && i < scrambledOgg.size(); ++i)
    {
        scrambledOgg[i + 4] ^= 0x5A; // keep "OggS", break the headers
    }
    const std::vector<uint8_t> noise(3000, 0x37);
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        SoundType hint;
    };
    const Case cases[] = {
        {"ogg cut inside its headers", std::vector<uint8_t>(ogg.begin(), ogg.begin() + 60),
         kSoundTypeOggVorbis},
        {"ogg with broken headers", scrambledOgg, kSoundTypeUnknown},
        {"noise hinted as vorbis", noise, kSoundTypeOggVorbis},
        {"noise hinted as mpeg", noise, kSoundTypeMpeg},
        {"mp3 cut to its first bytes", std::vector<uint8_t>(mp3.begin(), mp3.begin() + 3), kSoundTypeMpeg},
        {"xm cut inside its header", std::vector<uint8_t>(xm.begin(), xm.begin() + 70), kSoundTypeXm},
        {"noise hinted as it", noise, kSoundTypeIt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Sound* sound = nullptr;
        const Result result = FromMemory(c.bytes, c.hint, &sound);
        EXPECT_NE(result, kOk);
        // Either code is accepted, since bad data may be turned down as an unknown format or as a
        // broken file. Another error, such as kErrMemory, would fail the test.
        EXPECT_TRUE(result == kErrFormat || result == kErrFileBad) << result;
        EXPECT_EQ(sound, nullptr);
    }
}

// A slow tempo makes a few hundred bytes of module hours long: the decode stops at its cap
// (ten minutes of stereo at the output rate) with a code, before rendering anything.
TEST_F(DecoderFixture, AModuleLongerThanTheDecodeCapIsRefused)
{
    std::vector<uint8_t> xm = ReadFixture("tone.xm");
    // The highest byte patched below is at offset 78, inside the fixed XM header.
    ASSERT_GT(xm.size(), 80u);
    xm[64] = 255; // song length: the one pattern 255 times (the order table is all zeros)
    xm[76] = 31;  // ticks per row
    // A tick is now 2.5 / 32 = 78.125 ms. With 31 ticks a row takes 2.42 s, a 16-row pattern 38.75
    // s, and 255 patterns about 9881 s.
    xm[78] = 32;  // bpm: 16 rows of 2.42 s, 2.7 hours in all
    Sound* sound = nullptr;
    EXPECT_EQ(FromMemory(xm, kSoundTypeXm, &sound), kErrMemory);
    EXPECT_EQ(sound, nullptr);
}

namespace
{
// Hooks that refuse any block above 64 KiB.
void* SmallAlloc(unsigned size, MemoryType)
{
    // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up:
    // 100 becomes 112. The limit is tested on the requested size, and exactly 65536 still passes.
    return size > 65536 ? nullptr : std::aligned_alloc(16, (size + 15) / 16 * 16);
}
void* SmallRealloc(void* p, unsigned size, MemoryType)
{
    // A refusal leaves the old block untouched and still owned by the caller, as a failing realloc
    // does.
    return size > 65536 ? nullptr : std::realloc(p, size);
}
void SmallFree(void* p, MemoryType)
{
    std::free(p);
}
} // namespace

// A refused allocation is the sound's kErrMemory, never an exception out of the kit.
TEST(AudioKitMemoryRefused, ASoundTooLargeForTheHooksAnswersMemory)
{
    const std::vector<uint8_t> xm = ReadFixture("tone.xm");
    const std::vector<uint8_t> ogg = ReadFixture("sine440.ogg");
    ASSERT_TRUE(!xm.empty() && !ogg.empty());
    // A 44-byte header followed by 200000 zero bytes, which makes 100000 silent frames of 16-bit
    // mono. The data chunk size in the header, 0x00030D40, is the same 200000.
    std::vector<uint8_t> wav(44 + 200000, 0);
    const uint8_t header[44] = {'R', 'I', 'F',  'F',  0x3C, 0x0D, 0x03, 0,    'W',  'A',  'V',
                                'E', 'f', 'm',  't',  ' ',  16,   0,    0,    0,    1,    0,
                                1,   0,   0x44, 0xAC, 0,    0,    0x88, 0x58, 1,    0,    2,
                                0,   16,  0,    'd',  'a',  't',  'a',  0x40, 0x0D, 0x03, 0};
    std::copy(std::begin(header), std::end(header), wav.begin());
    // The hooks go in before System::Create, so the system's own allocations pass through them
    // too. Create and init must therefore manage with blocks of at most 65536 bytes.
    ASSERT_EQ(Memory_Initialize(SmallAlloc, SmallRealloc, SmallFree), kOk);
    System* system = nullptr;
    ASSERT_EQ(System::Create(&system), kOk);
    system->setOutput(kOutputNoSound);
    ASSERT_EQ(system->init(4, kInitPullMode, nullptr), kOk);
    // The decoded Vorbis sound alone needs 44100 × 4 = 176400 bytes as float PCM, and the WAV
    // holds 200000 bytes of samples, so neither fits in one permitted block.
    const std::vector<uint8_t>* const sounds[] = {&xm, &ogg, &wav};
    for (const std::vector<uint8_t>* bytes : sounds)
    {
        CreateSoundExInfo info;
        info.cbsize = sizeof(info);
        info.length = unsigned(bytes->size());
        Sound* sound = nullptr;
        EXPECT_EQ(
            system->createSound(reinterpret_cast<const char*>(bytes->data()), kModeOpenMemory, &info, &sound),
            kErrMemory);
        EXPECT_EQ(sound, nullptr);
    }
    system->release();
    EXPECT_EQ(Memory_LiveCount(), 0);
    // The hooks are changed again only after the system is gone and the live count has been
    // checked, so no block taken from SmallAlloc is left to be freed by a different function.
    EXPECT_EQ(Memory_Initialize(nullptr, nullptr, nullptr), kOk);
}
