/*
 * Exercises the audio kit without a sound device: a fixture starts a system on the no-sound output
 * in pull mode, so blocks are rendered when a test calls mixBlocks and results are the same on
 * each run. Most tests follow one path: samples go through MakeWav into a wave image in memory,
 * createSound reads it, playSound starts it paused, settings are applied, and the mixed stereo
 * comes back through Mix to be measured. Settings that matter from the first sample must go in
 * before the channel is unpaused. Tests that need another configuration, or the memory hooks,
 * build a system of their own. After each fixture test the kit's count of live allocations must be
 * back at zero.
 */
#include "Runtime/Audio/Kit/System.h"
#include "Runtime/Audio/Kit/WavReader.h"

#include "Runtime/Core/Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace vexel::kit;

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr int kRate = 44100;
// Frames in one mixed block; it must equal the kit's default DSP buffer length, since the tests
// compute clock values and positions from it. PullModeAdvancesTheClockByWholeBlocks checks that
// the two agree.
constexpr unsigned kBlock = 1024;

// A 16-bit or float RIFF WAVE file image made here.
std::vector<uint8_t> MakeWav(const std::vector<float>& samples, int channels, int rate, int bits,
                             bool isFloat)
{
    std::vector<uint8_t> out;
    auto u32 = [&](uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
        {
            out.push_back(uint8_t(v >> (8 * i)));
        }
    };
    auto u16 = [&](uint16_t v)
    {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    // `samples` is interleaved, so its size already counts the values of all channels: 6 values at
    // 2 channels and 16 bits are 3 frames and 12 bytes.
    const uint32_t bytes = uint32_t(samples.size()) * uint32_t(bits / 8);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's header make 36, plus the samples.
    u32(36 + bytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(isFloat ? 3 : 1);
    u16(uint16_t(channels));
    u32(uint32_t(rate));
    u32(uint32_t(rate * channels * bits / 8));
    u16(uint16_t(channels * bits / 8));
    u16(uint16_t(bits));
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    u32(bytes);
    for (float s : samples)
    {
        if (isFloat)
        {
            // The float's bits are stored unchanged, so a 32-bit float file can be compared with a
            // tolerance of zero.
            uint32_t v;
            std::memcpy(&v, &s, 4);
            u32(v);
            continue;
        }
        // Full scale is the largest positive integer of the width, so 1.0 becomes 32767 at 16 bits
        // and 0.5 becomes 16384 (16383.5 rounded away from zero). The shift is done in 64 bits
        // because at 32 bits the value 1 << 31 would not fit an int.
        const int64_t v = std::llround(double(s) * ((int64_t{1} << (bits - 1)) - 1));
        if (bits == 8)
        {
            // 8-bit wave samples are unsigned with silence at 128: 0.5 rounds to 64 and is stored
            // as 192.
            out.push_back(uint8_t(v + 128));
        }
        // Wider samples are signed and little-endian, low byte first. The bits > 8 condition keeps
        // an 8-bit sample, already written above, from being written twice.
        for (int i = 0; bits > 8 && i < bits / 8; ++i)
        {
            out.push_back(uint8_t(uint64_t(v) >> (8 * i)));
        }
    }
    return out;
}

std::vector<float> Constant(size_t frames, float value = 1.0f)
{
    return std::vector<float>(frames, value);
}

std::vector<float> Sine(size_t frames, double hz, int rate = kRate)
{
    std::vector<float> s(frames);
    for (size_t i = 0; i < frames; ++i)
    {
        s[i] = float(std::sin(2 * kPi * hz * double(i) / rate));
    }
    return s;
}

// Each test gets a new system with 100 voices and stereo float output at kRate, and its DSP clock
// at zero, so a frame's index in the first mix is also its clock value.
struct KitFixture : ::testing::Test
{
    System* system = nullptr;
    // Keeps the wave images alive until after TearDown has released the system, whether or not a
    // sound goes on reading them. Growing the outer vector moves the inner ones, which leaves
    // their bytes at the same address, so pointers given to createSound stay valid.
    std::vector<std::vector<uint8_t>> files;

    void SetUp() override
    {
        ASSERT_EQ(System::Create(&system), kOk);
        // Output and format are chosen before init. Float output also lets levels above 1 through,
        // which the effect chain test depends on.
        ASSERT_EQ(system->setOutput(kOutputNoSound), kOk);
        ASSERT_EQ(system->setSoftwareFormat(kRate, kFormatPcmFloat, 0, 2, kResamplerLinear), kOk);
        ASSERT_EQ(system->init(100, kInitPullMode, nullptr), kOk);
    }
    void TearDown() override
    {
        // Many tests leave sounds, channels and groups behind. The release must free them too, or
        // the live count below is not zero.
        system->release();
        EXPECT_EQ(Memory_LiveCount(), 0);
    }

    // `samples` is interleaved when `channels` is above 1, and the file is always 16-bit at kRate,
    // so a rendered level can differ from the float given by a rounding step.
    Sound* MemorySound(const std::vector<float>& samples, Mode mode = kMode2D | kModeLoopOff,
                       int channels = 1)
    {
        files.push_back(MakeWav(samples, channels, kRate, 16, false));
        CreateSoundExInfo info;
        info.cbsize = sizeof(info);
        info.length = unsigned(files.back().size());
        Sound* sound = nullptr;
        EXPECT_EQ(system->createSound(reinterpret_cast<const char*>(files.back().data()),
                                      mode | kModeOpenMemory, &info, &sound),
                  kOk);
        return sound;
    }

    Channel* Play(Sound* sound, bool paused = false)
    {
        Channel* channel = nullptr;
        // The channel is started paused and then let go, so a caller passing `paused` can set
        // volume, pan or delays before any sample is heard. The -1 leaves the choice of voice to
        // the system.
        EXPECT_EQ(system->playSound(-1, sound, true, &channel), kOk);
        if (channel && !paused)
        {
            channel->setPaused(false);
        }
        return channel;
    }

    // Pulls `blocks` blocks and copies them out as interleaved left and right, so a test can keep
    // one mix while it asks for the next. One block gives 2048 floats.
    std::vector<float> Mix(int blocks)
    {
        const float* out = nullptr;
        unsigned frames = 0;
        EXPECT_EQ(system->mixBlocks(blocks, &out, &frames), kOk);
        return std::vector<float>(out, out + size_t(frames) * 2);
    }
};

// The largest absolute sample, taking every `stride`-th from `offset`. On stereo, (0, 2) measures
// the left side and (1, 2) the right; an empty vector gives 0.
float Peak(const std::vector<float>& v, int offset = 0, int stride = 1)
{
    float p = 0;
    for (size_t i = size_t(offset); i < v.size(); i += size_t(stride))
    {
        p = std::max(p, std::fabs(v[i]));
    }
    return p;
}

// Counts sign changes on the left side alone. Zero counts as positive, so a sample landing exactly
// on zero between two signs gives one crossing, not two.
int ZeroCrossings(const std::vector<float>& stereo)
{
    int n = 0;
    for (size_t i = 2; i < stereo.size(); i += 2)
    {
        n += (stereo[i - 2] < 0) != (stereo[i] < 0);
    }
    return n;
}
} // namespace

// The rows at 95 and 96 pin the end of the table: giving code 96 a text breaks this test until the
// row is moved.
TEST(AudioKitResult, TextsCoverEveryCodeAndUnknownAbove)
{
    const struct
    {
        int code;
        const char* text;
    } cases[] = {
        {0, "No errors."},
        {25, "The format is not supported or not recognised."},
        {36, "The handle is not valid or has ended."},
        {95, "The music callback is missing."},
        {96, "Unknown error."},
        {1000, "Unknown error."},
    };
    for (const auto& c : cases)
    {
        EXPECT_STREQ(ResultText(c.code), c.text) << c.code;
    }
    // Catches a code within the range that was added without a text; the rows above sample just a
    // few codes.
    for (int code = 0; code <= kLastResult; ++code)
    {
        EXPECT_STRNE(ResultText(code), "Unknown error.") << code;
    }
}

TEST_F(KitFixture, PullModeAdvancesTheClockByWholeBlocks)
{
    unsigned length = 0;
    int count = 0;
    ASSERT_EQ(system->getDSPBufferSize(&length, &count), kOk);
    EXPECT_EQ(length, kBlock);
    EXPECT_EQ(count, 4);
    const float* out = nullptr;
    unsigned frames = 0;
    ASSERT_EQ(system->mixBlocks(3, &out, &frames), kOk);
    EXPECT_EQ(frames, 3 * kBlock);
    uint64_t clock = 0;
    system->getDSPClock(&clock);
    EXPECT_EQ(clock, 3u * kBlock);
    // Asking for no blocks is an error, not an empty mix.
    EXPECT_EQ(system->mixBlocks(0, &out, &frames), kErrInvalidParam);
}

TEST_F(KitFixture, RenderedChannelLevels)
{
    // Channel, group and master volumes multiply: 1 × 0.5 × 0.5 gives 0.25. Pan is a balance: 0
    // leaves both sides at the full volume, and moving to one side fades the other.
    struct Case
    {
        const char* name;
        float channelVolume, pan, groupVolume, masterVolume;
        float left, right;
    } cases[] = {
        {"volume 0.5", 0.5f, 0, 1, 1, 0.5f, 0.5f},
        {"pan -1", 1, -1, 1, 1, 1.0f, 0.0f},
        {"pan +1", 1, 1, 1, 1, 0.0f, 1.0f},
        {"group 0.5 under master 0.5", 1, 0, 0.5f, 0.5f, 0.25f, 0.25f},
    };
    for (const Case& c : cases)
    {
        // Eight blocks of sound for two that are mixed, so the play cannot run out while its level
        // is measured.
        Sound* sound = MemorySound(Constant(8 * kBlock));
        ChannelGroup* group = nullptr;
        ChannelGroup* master = nullptr;
        ASSERT_EQ(system->createChannelGroup("g", &group), kOk);
        system->getMasterChannelGroup(&master);
        group->setVolume(c.groupVolume);
        master->setVolume(c.masterVolume);
        Channel* channel = Play(sound, true);
        channel->setVolume(c.channelVolume);
        channel->setPan(c.pan);
        channel->setChannelGroup(group);
        channel->setPaused(false);
        const std::vector<float> out = Mix(2);
        EXPECT_NEAR(Peak(out, 0, 2), c.left, 1e-3) << c.name;
        EXPECT_NEAR(Peak(out, 1, 2), c.right, 1e-3) << c.name;
        channel->stop();
        // The master group belongs to the system and outlives the row, while `group` and `sound`
        // are made again for the next one.
        master->setVolume(1);
        group->release();
        sound->release();
    }
}

TEST_F(KitFixture, DoubleFrequencyDoublesZeroCrossings)
{
    // One second of 441 Hz holds a whole number of cycles, so a loop would join without a jump.
    // Even at double speed, 8 blocks read 16384 of the 44100 frames and do not reach the join.
    Sound* sound = MemorySound(Sine(kRate, 441), kMode2D | kModeLoopNormal);
    Channel* channel = Play(sound);
    const int normal = ZeroCrossings(Mix(8));
    channel->stop();
    channel = Play(sound, true);
    channel->setFrequency(2 * kRate);
    channel->setPaused(false);
    const int doubled = ZeroCrossings(Mix(8));
    // 8 blocks last about 0.186 s, and 441 Hz crosses zero 882 times a second: about 163
    // crossings, and about 327 at double speed. The tolerance of 2 allows for a crossing at either
    // edge of the mix.
    EXPECT_NEAR(doubled, 2 * normal, 2);
    // Without this, silence in both mixes would pass the comparison above.
    EXPECT_GT(normal, 100);
}

TEST_F(KitFixture, StartAndEndDelaysAreSampleExact)
{
    Sound* sound = MemorySound(Constant(16 * kBlock));
    // Neither value is a multiple of 1024, so both fall inside a block: 1500 is frame 476 of the
    // second and 3000 is frame 952 of the third. An implementation that rounds to blocks would
    // fail.
    const uint64_t start = 1500, end = 3000;
    Channel* channel = Play(sound, true);
    channel->setDelay(kDelayDspClockStart, start);
    channel->setDelay(kDelayDspClockEnd, end);
    channel->setPaused(false);
    const std::vector<float> out = Mix(4);
    int first = -1, last = -1;
    for (size_t f = 0; f < out.size() / 2; ++f)
    {
        // The sound is constant, so a nonzero sample means that the channel was running at that
        // frame.
        if (out[2 * f] != 0.0f)
        {
            first = first < 0 ? int(f) : first;
            last = int(f);
        }
    }
    EXPECT_EQ(first, int(start));
    // The end clock is exclusive: frames 1500 to 2999 are heard, 1500 in all.
    EXPECT_EQ(last, int(end) - 1);
    // Reaching the end delay ends the play although most of the sound is unread, so the handle is
    // stale. isPlaying reports the stale handle and still writes false to its output.
    float volume = 0;
    EXPECT_EQ(channel->getVolume(&volume), kErrInvalidHandle);
    bool playing = true;
    EXPECT_EQ(channel->isPlaying(&playing), kErrInvalidHandle);
    EXPECT_FALSE(playing);
}

TEST_F(KitFixture, PausedChannelKeepsItsPosition)
{
    Sound* sound = MemorySound(Constant(16 * kBlock));
    Channel* channel = Play(sound);
    Mix(1);
    unsigned before = 0, after = 0;
    channel->getPosition(&before, kTimeUnitPcm);
    channel->setPaused(true);
    // The clock goes on through these two blocks while the channel is silent, so a position
    // derived from the clock would have moved.
    EXPECT_EQ(Peak(Mix(2)), 0.0f);
    channel->getPosition(&after, kTimeUnitPcm);
    EXPECT_EQ(before, kBlock);
    EXPECT_EQ(after, before);
}

TEST_F(KitFixture, ReverbSendOfMinus10000ReachesNothing)
{
    Sound* sound = MemorySound(Constant(16 * kBlock), kMode2D | kModeLoopNormal);
    Channel* channel = Play(sound);
    const float* bus = nullptr;
    unsigned frames = 0;
    Mix(1);
    system->getReverbBus(&bus, &frames);
    // Shows that a channel feeds the reverb bus by default; otherwise the zero expected below
    // could come from a bus that nothing reaches.
    EXPECT_GT(Peak(std::vector<float>(bus, bus + frames * 2)), 0.9f);
    channel->setReverbLevel(-10000);
    Mix(1);
    system->getReverbBus(&bus, &frames);
    // Exactly zero, not just very quiet: at this level the send is off.
    EXPECT_EQ(Peak(std::vector<float>(bus, bus + frames * 2)), 0.0f);
}

TEST_F(KitFixture, FullSystemReplacesTheHighestPriorityNumber)
{
    Sound* sound = MemorySound(Constant(kBlock), kMode2D | kModeLoopNormal);
    std::vector<Channel*> channels;
    // Takes all 100 voices that SetUp asked for. Paused channels hold a voice just as playing ones
    // do.
    for (int i = 0; i < 100; ++i)
    {
        Channel* c = nullptr;
        ASSERT_EQ(system->playSound(-1, sound, true, &c), kOk);
        bool paused = false;
        c->getPaused(&paused);
        EXPECT_TRUE(paused);
        // A higher number means less important. Channel 37 alone stands above the 128 that a new
        // play starts with, so it is the one to give way.
        c->setPriority(i == 37 ? 200 : 100);
        channels.push_back(c);
    }
    Channel* extra = nullptr;
    ASSERT_EQ(system->playSound(-1, sound, true, &extra), kOk);
    // The voice of channel 37 was taken: its old handle is stale, the others still live.
    int priority = 0;
    EXPECT_EQ(channels[37]->getPriority(&priority), kErrInvalidHandle);
    EXPECT_EQ(channels[36]->getPriority(&priority), kOk);
    EXPECT_EQ(extra->getPriority(&priority), kOk);
    EXPECT_EQ(priority, 128);
    int playing = 0;
    system->getChannelsPlaying(&playing);
    // One play replaced another, so the count stays at 100; paused channels are included in it.
    EXPECT_EQ(playing, 100);
}

// However a play ends, its handle goes stale for good, even once the voice plays again.
TEST_F(KitFixture, StaleHandlesAnswerInvalidHandleAfterTheirVoiceIsReused)
{
    // Half a block long, so that a single mixed block plays it to its end.
    Sound* shortSound = MemorySound(Constant(kBlock / 2));
    Sound* loop = MemorySound(Constant(kBlock), kMode2D | kModeLoopNormal);
    enum class End
    {
        Stopped,
        PlayedOut,
        SlotTakenById,
    };
    for (End end : {End::Stopped, End::PlayedOut, End::SlotTakenById})
    {
        SCOPED_TRACE(int(end));
        Channel* old = nullptr;
        // Voice 5 is named here and again below, so the second play reuses the voice that the old
        // handle stood for. For SlotTakenById nothing happens in between: the second playSound
        // itself ends the first play.
        ASSERT_EQ(system->playSound(5, end == End::PlayedOut ? shortSound : loop, false, &old), kOk);
        if (end == End::Stopped)
        {
            ASSERT_EQ(old->stop(), kOk);
        }
        else if (end == End::PlayedOut)
        {
            Mix(1);
        }
        Channel* fresh = nullptr;
        ASSERT_EQ(system->playSound(5, loop, false, &fresh), kOk);
        EXPECT_NE(fresh, old);
        EXPECT_EQ(old->setVolume(0.25f), kErrInvalidHandle);
        EXPECT_EQ(old->stop(), kErrInvalidHandle);
        bool playing = false;
        EXPECT_EQ(old->isPlaying(&playing), kErrInvalidHandle);
        float volume = 0.0f;
        ASSERT_EQ(fresh->getVolume(&volume), kOk);
        // The stale setVolume(0.25) did not reach the new play on the same voice; the peak below
        // shows the same for the stale stop.
        EXPECT_EQ(volume, 1.0f);
        EXPECT_NEAR(Peak(Mix(1)), 1.0f, 1e-3f);
        ASSERT_EQ(fresh->stop(), kOk);
    }
    // Values that never were handles, and handles of a released system, answer the same.
    EXPECT_EQ(reinterpret_cast<Channel*>(uintptr_t(0x10))->stop(), kErrInvalidHandle);
    // A second system is needed because the handle has to outlive its owner: after the release the
    // call must answer from the handle's value without reaching the system that is gone.
    System* other = nullptr;
    ASSERT_EQ(System::Create(&other), kOk);
    ASSERT_EQ(other->setOutput(kOutputNoSound), kOk);
    ASSERT_EQ(other->init(4, kInitPullMode, nullptr), kOk);
    std::vector<uint8_t> wav = MakeWav(Constant(kBlock), 1, kRate, 16, false);
    CreateSoundExInfo info;
    info.cbsize = sizeof(info);
    info.length = unsigned(wav.size());
    Sound* sound = nullptr;
    ASSERT_EQ(other->createSound(reinterpret_cast<const char*>(wav.data()), kModeOpenMemory | kModeLoopNormal,
                                 &info, &sound),
              kOk);
    Channel* orphan = nullptr;
    ASSERT_EQ(other->playSound(0, sound, false, &orphan), kOk);
    ASSERT_EQ(other->release(), kOk);
    EXPECT_EQ(orphan->setPaused(true), kErrInvalidHandle);
}

namespace
{
// `length` counts frames, so the loop covers length × channels interleaved samples; Add1 does the
// same. The two operations do not commute, which makes their order in a chain visible.
Result Scale2(DspState*, float* in, float* out, unsigned length, int, int channels)
{
    for (unsigned i = 0; i < length * unsigned(channels); ++i)
    {
        out[i] = in[i] * 2;
    }
    return kOk;
}

Result Add1(DspState*, float* in, float* out, unsigned length, int, int channels)
{
    for (unsigned i = 0; i < length * unsigned(channels); ++i)
    {
        out[i] = in[i] + 1;
    }
    return kOk;
}

// Writes nothing: what comes out is what `out` held on entry.
Result LeaveOut(DspState*, float*, float*, unsigned, int, int)
{
    return kOk;
}

// Fills in just the size, which createDSP checks, and the read callback; the other fields keep
// what DspDescription's own initialisation gives them.
DspDescription Describe(DspReadCallback read)
{
    DspDescription d;
    d.size = sizeof(d);
    d.read = read;
    return d;
}
} // namespace

TEST_F(KitFixture, EffectChainRunsInTheOrderUnitsWereAdded)
{
    // Starting from 0.5, "x2 then +1" gives 2.0 and "+1 then x2" gives 3.0. Taking out the x2 by
    // bypass or removal leaves 1.5, and making the +1 inactive leaves 1.0. The last row shows that
    // `out` already holds the input when a unit is called.
    struct Case
    {
        const char* name;
        std::vector<DspReadCallback> chain;
        int bypassed;   // index or -1
        int inactive;   // index or -1
        int removed;    // index or -1
        float expected; // from a constant 0.5 input
    } cases[] = {
        {"x2 then +1", {Scale2, Add1}, -1, -1, -1, 2.0f},
        {"+1 then x2", {Add1, Scale2}, -1, -1, -1, 3.0f},
        {"bypassed x2", {Scale2, Add1}, 0, -1, -1, 1.5f},
        {"inactive +1", {Scale2, Add1}, -1, 1, -1, 1.0f},
        {"removed x2", {Scale2, Add1}, -1, -1, 0, 1.5f},
        {"out holds the input", {LeaveOut}, -1, -1, -1, 0.5f},
    };
    for (const Case& c : cases)
    {
        Sound* sound = MemorySound(Constant(4 * kBlock, 0.5f), kMode2D | kModeLoopNormal);
        ChannelGroup* group = nullptr;
        system->createChannelGroup("fx", &group);
        std::vector<DSP*> units;
        for (DspReadCallback read : c.chain)
        {
            const DspDescription description = Describe(read);
            DSP* dsp = nullptr;
            ASSERT_EQ(system->createDSP(&description, &dsp), kOk);
            ASSERT_EQ(group->addDSP(dsp), kOk);
            units.push_back(dsp);
        }
        if (c.bypassed >= 0)
        {
            units[size_t(c.bypassed)]->setBypass(true);
        }
        if (c.inactive >= 0)
        {
            units[size_t(c.inactive)]->setActive(false);
        }
        if (c.removed >= 0)
        {
            // remove() takes the unit out of the chain without freeing it, so a second call can
            // answer that it is in no chain and the unit is still released with the others below.
            ASSERT_EQ(units[size_t(c.removed)]->remove(), kOk);
            EXPECT_EQ(units[size_t(c.removed)]->remove(), kErrDspNotFound);
        }
        Channel* channel = Play(sound, true);
        channel->setChannelGroup(group);
        channel->setPaused(false);
        const std::vector<float> out = Mix(1);
        // Index 100 is the left sample of frame 50; with constant input any frame would do.
        EXPECT_NEAR(out[100], c.expected, 1e-3) << c.name;
        for (DSP* dsp : units)
        {
            dsp->release();
        }
        group->release();
        sound->release();
    }
}

TEST_F(KitFixture, RecordSizeFieldsMustBeTheirSizeof)
{
    DspDescription description = Describe(Add1);
    DSP* dsp = nullptr;
    ASSERT_EQ(system->createDSP(&description, &dsp), kOk);
    dsp->release();
    description.size = int(sizeof(DspDescription)) - 8;
    EXPECT_EQ(system->createDSP(&description, &dsp), kErrInvalidParam);
    // `dsp` still held the released unit's address, so this shows that a refused call clears its
    // output.
    EXPECT_EQ(dsp, nullptr);

    const std::vector<uint8_t> wav = MakeWav(Constant(16), 1, kRate, 16, false);
    CreateSoundExInfo info;
    info.length = unsigned(wav.size());
    Sound* sound = nullptr;
    info.cbsize = int(sizeof(CreateSoundExInfo)) - 8;
    EXPECT_EQ(system->createSound(reinterpret_cast<const char*>(wav.data()), kModeOpenMemory, &info, &sound),
              kErrInvalidParam);
    EXPECT_EQ(sound, nullptr);
    // The same record is accepted once its size is right, so the refusal above was for the size
    // alone.
    info.cbsize = sizeof(CreateSoundExInfo);
    EXPECT_EQ(system->createSound(reinterpret_cast<const char*>(wav.data()), kModeOpenMemory, &info, &sound),
              kOk);
}

TEST_F(KitFixture, WavDecodesEveryPcmWidth)
{
    // Tolerances follow the width: 8-bit steps are about 1/127, so 1/64 allows roughly two of
    // them, while float must come back exactly.
    const struct
    {
        int bits;
        bool isFloat;
        float tolerance;
    } cases[] = {
        {8, false, 1.0f / 64}, {16, false, 1e-4f}, {24, false, 1e-6f}, {32, false, 1e-6f}, {32, true, 0}};
    const std::vector<float> samples = {0.0f, 0.5f, -0.5f, 0.25f, -0.75f, 0.125f};
    for (const auto& c : cases)
    {
        files.push_back(MakeWav(samples, 2, 22050, c.bits, c.isFloat));
        CreateSoundExInfo info;
        info.cbsize = sizeof(info);
        info.length = unsigned(files.back().size());
        Sound* sound = nullptr;
        ASSERT_EQ(system->createSound(reinterpret_cast<const char*>(files.back().data()), kModeOpenMemory,
                                      &info, &sound),
                  kOk)
            << c.bits;
        unsigned pcm = 0, bytes = 0;
        sound->getLength(&pcm, kTimeUnitPcm);
        sound->getLength(&bytes, kTimeUnitPcmBytes);
        // Six interleaved values on two channels are 3 frames; at 24 bits that is 3 × 2 × 3 = 18
        // bytes.
        EXPECT_EQ(pcm, 3u);
        EXPECT_EQ(bytes, 6u * unsigned(c.bits / 8));
        float frame[2];
        for (uint64_t f = 0; f < 3; ++f)
        {
            ASSERT_TRUE(sound->ReadFrame(f, frame));
            EXPECT_NEAR(frame[0], samples[2 * f], c.tolerance) << c.bits;
            EXPECT_NEAR(frame[1], samples[2 * f + 1], c.tolerance) << c.bits;
        }
        sound->release();
    }
}

TEST_F(KitFixture, LengthsInMsSamplesAndBytes)
{
    // The 22050 values are read as stereo, giving 11025 frames: 250 ms at 44100 Hz, and 44100
    // bytes at 4 bytes a frame.
    Sound* sound = MemorySound(Constant(kRate / 2), kMode2D, 2);
    unsigned ms = 0, pcm = 0, bytes = 0;
    sound->getLength(&ms, kTimeUnitMs);
    sound->getLength(&pcm, kTimeUnitPcm);
    sound->getLength(&bytes, kTimeUnitPcmBytes);
    EXPECT_EQ(ms, 250u);
    EXPECT_EQ(pcm, unsigned(kRate / 4));
    EXPECT_EQ(bytes, unsigned(kRate / 4) * 4);
}

TEST_F(KitFixture, BadOrMissingDecodersAnswerCodes)
{
    std::vector<uint8_t> wav = MakeWav(Constant(64), 1, kRate, 16, false);
    // `keep` is how many bytes of the image remain and `corruptAt` the byte overwritten with 0x7F,
    // or -1. Unknown types and encodings answer kErrFormat; a source that ends inside its format
    // chunk answers kErrFileBad. Cut sample data is no error: 125 of 128 bytes remain and hold 62
    // whole 16-bit frames.
    const struct
    {
        const char* name;
        size_t keep;
        SoundType type;
        int corruptAt;
        Result expected;
    } cases[] = {
        {"aiff type", wav.size(), kSoundTypeAiff, -1, kErrFormat},
        {"xma type", wav.size(), kSoundTypeXma, -1, kErrFormat},
        {"header only", 20, kSoundTypeUnknown, -1, kErrFileBad},
        {"not riff", wav.size(), kSoundTypeUnknown, 0, kErrFormat},
        {"bad encoding", wav.size(), kSoundTypeUnknown, 20, kErrFormat},
        {"cut data keeps whole frames", wav.size() - 3, kSoundTypeUnknown, -1, kOk},
        // Its size made 0x7F10: the format chunk claims more than the source holds.
        {"format chunk past the end", 36, kSoundTypeUnknown, 17, kErrFileBad},
    };
    for (const auto& c : cases)
    {
        std::vector<uint8_t> file(wav.begin(), wav.begin() + long(c.keep));
        if (c.corruptAt >= 0)
        {
            file[size_t(c.corruptAt)] = 0x7F;
        }
        CreateSoundExInfo info;
        info.cbsize = sizeof(info);
        info.length = unsigned(file.size());
        info.suggestedsoundtype = c.type;
        Sound* sound = nullptr;
        EXPECT_EQ(
            system->createSound(reinterpret_cast<const char*>(file.data()), kModeOpenMemory, &info, &sound),
            c.expected)
            << c.name;
        if (sound)
        {
            sound->release();
        }
    }
}

// Rates near 2^31 would overflow the float frequency the clip reads back.
TEST_F(KitFixture, WavRatesOutsideTheKitsRangeAreRefusedAtRead)
{
    const std::pair<uint32_t, Result> cases[] = {
        {kMinWavFrequency, kOk},
        {8000, kOk},
        {kMaxWavFrequency, kOk},
        {0, kErrFileBad},
        {kMaxWavFrequency + 1, kErrFileBad},
        {0x7FFFFFC0, kErrFileBad},
        {0xFFFFFFFF, kErrFileBad},
    };
    for (const auto& [rate, expected] : cases)
    {
        // The rate is patched into bytes 24 to 27 afterwards because MakeWav takes an int, which
        // cannot hold 0xFFFFFFFF, and multiplies it for the byte rate. That byte rate stays the
        // one for 8000 Hz, so the accepted rows also show that the reader does not insist on the
        // two agreeing.
        std::vector<uint8_t> wav = MakeWav(Constant(64), 1, 8000, 16, false);
        for (int i = 0; i < 4; ++i)
        {
            wav[size_t(24 + i)] = uint8_t(rate >> (8 * i));
        }
        CreateSoundExInfo info;
        info.cbsize = sizeof(info);
        info.length = unsigned(wav.size());
        Sound* sound = nullptr;
        EXPECT_EQ(
            system->createSound(reinterpret_cast<const char*>(wav.data()), kModeOpenMemory, &info, &sound),
            expected)
            << rate;
        if (sound)
        {
            float frequency = 0.0f;
            sound->getDefaults(&frequency, nullptr, nullptr, nullptr);
            EXPECT_EQ(frequency, float(rate));
            sound->release();
        }
    }
}

TEST_F(KitFixture, LockHandsOutTheWrappedRegionOrRefuses)
{
    Sound* sound = MemorySound(Constant(100)); // 200 bytes
    void *p1, *p2;
    unsigned l1, l2;
    // 150 + 100 runs 50 bytes past the end of 200, so the region comes in two parts: bytes 150 to
    // 199, then 0 to 49. The second pointer is therefore the start of the data, 150 bytes below
    // the first.
    ASSERT_EQ(sound->lock(150, 100, &p1, &p2, &l1, &l2), kOk);
    EXPECT_EQ(l1, 50u);
    EXPECT_EQ(l2, 50u);
    EXPECT_NE(p2, nullptr);
    EXPECT_EQ(static_cast<uint8_t*>(p1) - static_cast<uint8_t*>(p2), 150);
    const struct
    {
        // An offset at the very end and a length above the whole are refused. The two large values
        // wrap in 32 bits, 0xFFFFFFF0 + 0x20 to 0x10 and 199 + 0xFFFFFFFF to 198, so a check on
        // the sum alone would let them through.
        unsigned offset, length;
    } refused[] = {{200, 10}, {0xFFFFFFF0u, 0x20}, {10, 201}, {199, 0xFFFFFFFFu}};
    for (const auto& c : refused)
    {
        EXPECT_EQ(sound->lock(c.offset, c.length, &p1, &p2, &l1, &l2), kErrInvalidParam) << c.offset;
        // The pointers and lengths still held the values of an earlier call, so the zeros show
        // that a refusal overwrites them.
        EXPECT_EQ(p1, nullptr);
        EXPECT_EQ(p2, nullptr);
        EXPECT_EQ(l1 + l2, 0u);
    }
}

namespace
{
struct UserStream
{
    int reads = 0;
    // Starts at a value that no seek in the test uses, so it shows whether the position callback
    // has run.
    unsigned lastPosition = ~0u;
};

// `length` is in bytes, hence the division by 4 for float samples. The state is reached through
// the sound's user data because the callback gets no other context.
Result ReadRamp(Sound* sound, void* data, unsigned length)
{
    void* user = nullptr;
    sound->getUserData(&user);
    auto* state = static_cast<UserStream*>(user);
    float* out = static_cast<float*>(data);
    for (unsigned i = 0; i < length / 4; ++i)
    {
        out[i] = 0.25f;
    }
    ++state->reads;
    return kOk;
}

Result SetRampPosition(Sound* sound, int, unsigned position, TimeUnit)
{
    void* user = nullptr;
    sound->getUserData(&user);
    static_cast<UserStream*>(user)->lastPosition = position;
    return kOk;
}
} // namespace

TEST_F(KitFixture, UserStreamCallsItsCallbacksAsItPlays)
{
    UserStream state;
    CreateSoundExInfo info;
    info.cbsize = sizeof(info);
    info.numchannels = 1;
    info.defaultfrequency = kRate;
    info.format = kFormatPcmFloat;
    // In bytes: 44100 mono float frames, one second.
    info.length = 4 * kRate;
    info.pcmreadcallback = ReadRamp;
    info.pcmsetposcallback = SetRampPosition;
    info.userdata = &state;
    Sound* sound = nullptr;
    ASSERT_EQ(system->createStream(nullptr, kModeOpenUser | kMode2D | kModeLoopNormal, &info, &sound), kOk);
    Channel* channel = Play(sound);
    EXPECT_NEAR(Peak(Mix(2), 0, 2), 0.25f, 1e-6);
    EXPECT_GE(state.reads, 1);
    EXPECT_EQ(channel->setPosition(20000, kTimeUnitPcm), kOk); // past the decoded window
    Mix(1);
    // Checked after a mix, so the test holds whether the callback runs inside setPosition or when
    // the next block needs data.
    EXPECT_EQ(state.lastPosition, 20000u);
}

TEST_F(KitFixture, FileStreamReadsItsRegion)
{
    char path[] = "/tmp/kitstreamXXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // Bytes that are no wave header come first, so opening succeeds only if the stream starts at
    // `fileoffset`.
    const std::vector<uint8_t> junk(100, 0xAB);
    const std::vector<uint8_t> wav = MakeWav(Constant(3 * kBlock, 0.5f), 1, kRate, 16, false);
    ASSERT_EQ(write(fd, junk.data(), junk.size()), ssize_t(junk.size()));
    ASSERT_EQ(write(fd, wav.data(), wav.size()), ssize_t(wav.size()));
    ::close(fd);
    CreateSoundExInfo info;
    info.cbsize = sizeof(info);
    info.fileoffset = 100;
    info.length = unsigned(wav.size());
    Sound* sound = nullptr;
    ASSERT_EQ(system->createStream(path, kMode2D | kModeLoopOff, &info, &sound), kOk);
    Play(sound);
    const std::vector<float> out = Mix(4);
    EXPECT_NEAR(out[0], 0.5f, 1e-3);
    // The left sample of frame 3072, the first after the sound's three blocks: a stream that does
    // not loop gives silence there, not the last data again.
    EXPECT_EQ(out[2 * 3 * kBlock], 0.0f);
    unlink(path);
}

TEST_F(KitFixture, SpectrumOfAKilohertzSinePeaksInBin23)
{
    Sound* sound = MemorySound(Sine(kRate, 1000), kMode2D | kModeLoopNormal);
    Channel* channel = Play(sound);
    // Two blocks make 2048 frames, enough to fill the 1024-sample window with signal.
    Mix(2);
    for (int window = kWindowRect; window <= kWindowBlackmanHarris; ++window)
    {
        std::vector<float> bins(1024);
        ASSERT_EQ(channel->getSpectrum(bins.data(), 1024, 0, DspWindow(window)), kOk);
        // A bin is 44100 / 1024 = 43.07 Hz wide, and 1000 / 43.07 = 23.2, so bin 23 is the
        // nearest. The search stops at 512 because the transform of a real signal mirrors itself
        // above that. The window's shape widens the peak but must not move it.
        const auto peak = std::max_element(bins.begin(), bins.begin() + 512) - bins.begin();
        EXPECT_EQ(peak, 23) << window;
    }
    ChannelGroup* master = nullptr;
    system->getMasterChannelGroup(&master);
    std::vector<float> bins(1024);
    ASSERT_EQ(master->getSpectrum(bins.data(), 1024, 1, kWindowHanning), kOk);
    EXPECT_EQ(std::max_element(bins.begin(), bins.begin() + 512) - bins.begin(), 23);
    std::vector<float> wave(64);
    ASSERT_EQ(channel->getWaveData(wave.data(), 64, 0), kOk);
    // A cycle of 1000 Hz is about 44 samples, so any 64 of them include a crest, wherever the wave
    // starts.
    EXPECT_GT(Peak(wave), 0.5f);
}

TEST_F(KitFixture, SpectrumLengthOutsidePowersOfTwoIsZeros)
{
    Sound* sound = MemorySound(Sine(kRate, 1000), kMode2D | kModeLoopNormal);
    Channel* channel = Play(sound);
    Mix(2);
    // 100 is not a power of two; 32 and 16384 are, but lie outside the accepted range.
    for (int length : {32, 100, 16384})
    {
        LogCapture log;
        // The filler shows that the refused call itself writes the zeros, over the full length
        // asked for.
        std::vector<float> bins(size_t(length), 7.0f);
        EXPECT_EQ(channel->getSpectrum(bins.data(), length, 0, kWindowRect), kErrInvalidParam);
        EXPECT_EQ(Peak(bins), 0.0f) << length;
        EXPECT_FALSE(log.Empty());
    }
}

TEST_F(KitFixture, ThreeDimensionalUpdateCallsRolloffOncePerChannel)
{
    // Static because the callback is a lambda without captures and has no other way to report.
    // They keep their values if the test is run again in one process, hence the reset below.
    static int calls;
    static float lastDistance;
    calls = 0;
    system->set3DRolloffCallback(
        [](Channel*, float distance)
        {
            ++calls;
            lastDistance = distance;
            return 0.5f;
        });
    Sound* sound = MemorySound(Constant(8 * kBlock), kMode3D | kModeLoopNormal);
    Sound* flat = MemorySound(Constant(8 * kBlock), kMode2D | kModeLoopNormal);
    Channel* channel = Play(sound, true);
    // Held paused and muted, it adds nothing to the mix but is there for update() to pass over: a
    // 2D channel must not reach the callback.
    Play(flat, true)->setVolume(0);
    const Vector right{3, 0, 4};
    channel->set3DAttributes(&right, nullptr);
    // Reset again so that the check counts the calls of update() alone, not any made while the
    // channel was being set up.
    calls = 0;
    system->update();
    EXPECT_EQ(calls, 1);
    // The listener is at the origin, so (3, 0, 4) is 5 away, and its sideways part 3 / 5 gives the
    // pan of 0.6 used below.
    EXPECT_FLOAT_EQ(lastDistance, 5.0f);
    channel->setPaused(false);
    std::vector<float> out = Mix(1);
    // The callback's 0.5 scales both sides; the pan then takes the left to 0.5 × 0.4 = 0.2 and
    // leaves the right at 0.5.
    EXPECT_NEAR(Peak(out, 0, 2), 0.5f * (1 - 0.6f), 1e-3); // pan 0.6 to the right
    EXPECT_NEAR(Peak(out, 1, 2), 0.5f, 1e-3);
    channel->set3DPanLevel(0);
    out = Mix(1);
    // Pan level 0 takes away the placing to one side while the rolloff gain still applies, so the
    // left is back at 0.5, not at 1.
    EXPECT_NEAR(Peak(out, 0, 2), 0.5f, 1e-3);
}

TEST_F(KitFixture, SoftwareFormatAcceptsOnlyStandardRates)
{
    System* other = nullptr;
    System::Create(&other);
    ASSERT_EQ(other->setOutput(kOutputNoSound), kOk); // chosen here, not by the machine's devices
    for (int rate : {8000, 11025, 22050, 44100, 48000, 96000, 192000})
    {
        EXPECT_EQ(other->setSoftwareFormat(rate, kFormatPcm16, 0, 8, kResamplerLinear), kOk) << rate;
    }
    for (int rate : {0, 7999, 44000, 200000})
    {
        LogCapture log;
        EXPECT_EQ(other->setSoftwareFormat(rate, kFormatPcm16, 0, 8, kResamplerLinear), kErrOutputFormat)
            << rate;
    }
    int rate = 0;
    other->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    // The refused rates left the last accepted one in place.
    EXPECT_EQ(rate, 192000);
    EXPECT_EQ(other->setDSPBufferSize(512, 2), kOk);
    // Its address is passed as the extra driver data and is expected back unchanged; the no-sound
    // output has no use for it.
    int marker = 0;
    EXPECT_EQ(other->init(32, kInitPullMode, &marker), kOk);
    void* data = nullptr;
    other->getExtraDriverData(&data);
    EXPECT_EQ(data, &marker);
    unsigned length = 0;
    other->getDSPBufferSize(&length, nullptr);
    EXPECT_EQ(length, 512u);
    int drivers = 0;
    other->getNumDrivers(&drivers);
    EXPECT_EQ(drivers, 1);
    // Starts at a mode other than the expected one, so the call must have written it. The null
    // arguments are values the caller does not want.
    SpeakerMode panel = kSpeakerModeRaw;
    other->getDriverCaps(0, nullptr, nullptr, nullptr, &panel);
    EXPECT_EQ(panel, kSpeakerModeStereo);
    other->release();
}

TEST_F(KitFixture, FakeRecordDriverDeliversAsTheClockAdvances)
{
    FakeRecordDriver drivers[2];
    // Longer than a driver name may be: it comes back as 255 characters although the buffer below
    // has room for 512, so the limit is the kit's, not the buffer's. The string must live as long
    // as the driver record that points into it.
    const std::string longName(300, 'm');
    drivers[0].name = "test mic";
    drivers[0].caps = kCapsOutputFormatPcm16;
    drivers[0].generator = [](uint64_t frame, void*) { return float(frame % 100) / 100.0f; };
    drivers[1].name = longName.c_str();
    ASSERT_EQ(system->setFakeRecordDrivers(drivers, 2), kOk);
    int count = 0;
    system->getRecordNumDrivers(&count);
    EXPECT_EQ(count, 2);
    char name[512];
    system->getRecordDriverInfo(1, name, sizeof(name));
    EXPECT_EQ(std::strlen(name), 255u);
    Caps caps = 0;
    system->getRecordDriverCaps(0, &caps, nullptr, nullptr);
    EXPECT_EQ(caps, kCapsOutputFormatPcm16);

    CreateSoundExInfo info;
    info.cbsize = sizeof(info);
    info.numchannels = 1;
    info.defaultfrequency = kRate;
    info.format = kFormatPcmFloat;
    // In bytes: room for 8 blocks of mono float frames, so the two blocks recorded below neither
    // fill it nor wrap.
    info.length = 4 * 8 * kBlock;
    Sound* target = nullptr;
    // With no read callback, the user-created sound serves as an empty buffer for the recording to
    // fill.
    ASSERT_EQ(system->createSound(nullptr, kModeOpenUser | kMode2D, &info, &target), kOk);
    ASSERT_EQ(system->recordStart(0, target, false), kOk);
    Mix(2);
    unsigned position = 0;
    system->getRecordPosition(0, &position);
    EXPECT_EQ(position, 2 * kBlock);
    float v = 0;
    // Frame 150 lies within the 2048 recorded, and the generator gives (150 % 100) / 100 = 0.5 for
    // it.
    ASSERT_TRUE(target->ReadFrame(150, &v));
    EXPECT_FLOAT_EQ(v, 0.5f);
    bool recording = false;
    system->isRecording(0, &recording);
    EXPECT_TRUE(recording);
}

namespace
{
int gHookLive = 0;
int gMisaligned = 0;
void* HookAlloc(unsigned size, MemoryType)
{
    ++gHookLive;
    // aligned_alloc wants a size that is a multiple of the alignment, so it is rounded up to 16:
    // 100 becomes 112.
    void* p = std::aligned_alloc(16, (size + 15u) & ~15u);
    gMisaligned += (reinterpret_cast<uintptr_t>(p) & 15u) != 0;
    return p;
}
void* HookRealloc(void* p, unsigned size, MemoryType)
{
    // Resizing a block leaves one block live, so the count does not change.
    return std::realloc(p, size);
}
void HookFree(void* p, MemoryType)
{
    --gHookLive;
    std::free(p);
}
} // namespace

// A plain test without the fixture: the hooks must be installed before anything is allocated, and
// the fixture's SetUp would already have created a system.
TEST(AudioKitMemory, EveryAllocationGoesThroughTheHooksAndIsFreed)
{
    ASSERT_EQ(Memory_Initialize(HookAlloc, HookRealloc, HookFree), kOk);
    System* system = nullptr;
    ASSERT_EQ(System::Create(&system), kOk);
    system->setOutput(kOutputNoSound);
    ASSERT_EQ(system->init(16, kInitPullMode, nullptr), kOk);
    {
        LogCapture log;
        EXPECT_EQ(Memory_Initialize(nullptr, nullptr, nullptr), kErrInvalidParam); // in use
    }
    const std::vector<uint8_t> wav = MakeWav(Constant(4096), 1, kRate, 16, false);
    CreateSoundExInfo info;
    info.cbsize = sizeof(info);
    info.length = unsigned(wav.size());
    Sound* sound = nullptr;
    system->createSound(reinterpret_cast<const char*>(wav.data()), kModeOpenMemory, &info, &sound);
    ChannelGroup* group = nullptr;
    system->createChannelGroup("g", &group);
    Channel* channel = nullptr;
    system->playSound(-1, sound, false, &channel);
    system->mixBlocks(2, nullptr, nullptr);
    EXPECT_GT(gHookLive, 0);
    // Equal counts mean that no live allocation went round the hooks.
    EXPECT_EQ(gHookLive, Memory_LiveCount());
    // The sound, group and channel are left for the system to free; the counts below fail if it
    // misses one.
    system->release();
    EXPECT_EQ(gHookLive, 0);
    EXPECT_EQ(Memory_LiveCount(), 0);
    EXPECT_EQ(gMisaligned, 0);
    // Refused above while allocations were live, the same call is accepted now, and takes the
    // test's hooks out before other tests run.
    EXPECT_EQ(Memory_Initialize(nullptr, nullptr, nullptr), kOk);
}

TEST_F(KitFixture, AUnitPlaysAsAChannelUntilItIsReleased)
{
    // Add1 over the silent block: every sample 1.
    const DspDescription description = Describe(Add1);
    DSP* dsp = nullptr;
    ASSERT_EQ(system->createDSP(&description, &dsp), kOk);
    Channel* channel = nullptr;
    EXPECT_EQ(system->playDSP(-1, nullptr, false, &channel), kErrInvalidHandle);
    ASSERT_EQ(system->playDSP(-1, dsp, false, &channel), kOk);
    channel->setVolume(0.5f);
    // The unit's output of 1 goes through the channel's volume like any sound.
    EXPECT_NEAR(Peak(Mix(1)), 0.5f, 1e-6f);
    Sound* sound = nullptr;
    // A channel playing a unit is a valid channel without a sound: the call succeeds and gives
    // null.
    EXPECT_EQ(channel->getCurrentSound(&sound), kOk);
    EXPECT_EQ(sound, nullptr);
    dsp->setBypass(true);
    EXPECT_EQ(Peak(Mix(1)), 0.0f) << "a bypassed source unit gives silence";
    dsp->setBypass(false);

    // A unit in a chain cannot be a source as well.
    ChannelGroup* group = nullptr;
    system->createChannelGroup("fx", &group);
    DSP* chained = nullptr;
    ASSERT_EQ(system->createDSP(&description, &chained), kOk);
    group->addDSP(chained);
    Channel* refused = nullptr;
    EXPECT_EQ(system->playDSP(-1, chained, false, &refused), kErrInvalidParam);
    EXPECT_EQ(refused, nullptr);
    chained->release();
    group->release();

    // Releasing the unit ends its channel.
    ASSERT_EQ(dsp->release(), kOk);
    // Starts true so that the call on the ended channel has something to change; the mix after it
    // shows that the released unit is no longer heard.
    bool playing = true;
    EXPECT_EQ(channel->isPlaying(&playing), kErrInvalidHandle);
    EXPECT_EQ(Peak(Mix(1)), 0.0f);
}
