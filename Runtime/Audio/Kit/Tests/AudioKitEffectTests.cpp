/*
 * Measures what the built-in effect units do to known signals and checks the reverb presets and 3D
 * reverb zones that feed the reverb unit. Most unit tests build a stereo sine or impulse, push it
 * through one DSP in blocks, and judge the output by tone amplitude, energy or decay time. The
 * preset tests compare records with a reference table and with records built from user fields. The
 * group chain and zone tests go through the system's mixer instead, so routing, listener position
 * and update calls matter there.
 */
#include "Runtime/Audio/Kit/DSP.h"
#include "Runtime/Audio/Kit/Effects.h"
#include "Runtime/Audio/Kit/ReverbPresets.h"
#include "Runtime/Audio/Kit/System.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace vexel::kit;

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr int kRate = 44100;
constexpr unsigned kBlock = 1024;

// Interleaved stereo with the same value on both sides, so the vector holds twice as many floats
// as frames. The phase starts at 0.
std::vector<float> Sine(double hz, size_t frames, float amplitude = 0.5f)
{
    std::vector<float> out(frames * 2);
    for (size_t i = 0; i < frames; ++i)
    {
        out[2 * i] = out[2 * i + 1] = float(amplitude * std::sin(2.0 * kPi * hz * double(i) / kRate));
    }
    return out;
}

// One full-scale frame followed by silence, so whatever a unit puts out after frame 0 is its own
// response.
std::vector<float> Impulse(size_t frames)
{
    std::vector<float> out(frames * 2, 0.0f);
    out[0] = out[1] = 1.0f;
    return out;
}

// The start is an index into the interleaved values, not a frame number: from = 8820 skips 4410
// stereo frames, or 0.1 s at 44100 Hz.
double Energy(const std::vector<float>& v, size_t from = 0)
{
    double e = 0;
    for (size_t i = from; i < v.size(); ++i)
    {
        e += double(v[i]) * double(v[i]);
    }
    return e;
}

// For ratios of energy, hence the factor 10; amplitude ratios in these tests use 20 × log10. A
// ratio of 0 gives minus infinity, which still compares correctly with a threshold.
double Db(double ratio)
{
    return 10.0 * std::log10(ratio);
}

// The amplitude of one frequency in the left channel (Goertzel), skipping the settling part.
double Tone(const std::vector<float>& v, double hz, size_t skip)
{
    const double w = 2.0 * kPi * hz / kRate;
    double re = 0, im = 0;
    size_t n = 0;
    for (size_t i = skip; 2 * i < v.size(); ++i, ++n)
    {
        re += double(v[2 * i]) * std::cos(w * double(i));
        im -= double(v[2 * i]) * std::sin(w * double(i));
    }
    return 2.0 * std::sqrt(re * re + im * im) / double(n);
}

// A mono 32-bit float RIFF WAVE: an impulse of `first` then the samples.
std::vector<uint8_t> FloatWav(std::vector<float> samples, float first)
{
    samples[0] = first;
    std::vector<uint8_t> out;
    // Writing byte by byte from the low end gives the little-endian order RIFF needs, whatever the
    // host's byte order is.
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
    const uint32_t bytes = uint32_t(samples.size() * 4);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    u32(36 + bytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    // Format tag 3 is IEEE float in a WAVE header; tag 1 would declare the same 32 bits as integer
    // PCM.
    u16(3);
    u16(1);
    u32(kRate);
    u32(kRate * 4);
    u16(4);
    u16(32);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    u32(bytes);
    for (float v : samples)
    {
        // Copying the bits keeps the float's exact pattern, where a cast would convert its value
        // to an integer.
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        u32(bits);
    }
    return out;
}

struct EffectFixture : ::testing::Test
{
    System* system = nullptr;

    void SetUp() override
    {
        ASSERT_EQ(System::Create(&system), kOk);
        ASSERT_EQ(system->setOutput(kOutputNoSound), kOk);
        ASSERT_EQ(system->setSoftwareFormat(kRate, kFormatPcmFloat, 0, 2, kResamplerLinear), kOk);
        ASSERT_EQ(system->init(100, kInitPullMode, nullptr), kOk);
    }
    void TearDown() override
    {
        system->release();
        EXPECT_EQ(Memory_LiveCount(), 0);
    }

    // The caller owns the unit and releases it before the test ends. Parameters that are not
    // listed keep their defaults, which several tests rely on.
    DSP* Unit(DspType type, std::initializer_list<std::pair<int, float>> parameters = {})
    {
        DSP* dsp = nullptr;
        EXPECT_EQ(system->createDSPByType(type, &dsp), kOk);
        for (const auto& p : parameters)
        {
            EXPECT_EQ(dsp->setParameter(p.first, p.second), kOk);
        }
        return dsp;
    }

    // Runs a stereo signal through the unit block by block, as the mixer does.
    static std::vector<float> Render(DSP* dsp, std::vector<float> in)
    {
        std::vector<float> out(in.size());
        const size_t frames = in.size() / 2;
        for (size_t at = 0; at < frames; at += kBlock)
        {
            const unsigned n = unsigned(std::min<size_t>(kBlock, frames - at));
            // The output block starts out as a copy of the input, so a unit that leaves its output
            // alone passes the signal through. The last block may be shorter: 22050 frames make 21
            // blocks of 1024 and one of 546. Delay lines and filter state have to carry over from
            // one call to the next.
            std::memcpy(&out[at * 2], &in[at * 2], n * 2 * sizeof(float));
            dsp->Process(&in[at * 2], &out[at * 2], n, 2);
        }
        return out;
    }
};
} // namespace

TEST_F(EffectFixture, BuiltInUnitsStartWithTheirDefaults)
{
    struct Case
    {
        DspType type;
        std::vector<float> parameters;
    } cases[] = {
        {kDspLowPass, {5000, 1}},
        {kDspHighPass, {5000, 1}},
        {kDspEcho, {500, 0.5f, 0, 1, 1}},
        {kDspDistortion, {0.5f}},
        {kDspChorus, {0.5f, 0.5f, 0.5f, 0.5f, 40, 0.8f, 0.03f}},
        {kDspReverb, {0, 0, 0, 1, 0.5f, -10000, 0, 0, 0.04f, 100, 100, 5000, 0, 250}},
    };
    for (const Case& c : cases)
    {
        DSP* dsp = Unit(c.type);
        // The position in the list is the parameter index, so the test pins the numbering as well
        // as the default values.
        for (size_t i = 0; i < c.parameters.size(); ++i)
        {
            float value = -1;
            ASSERT_EQ(dsp->getParameter(int(i), &value), kOk);
            EXPECT_FLOAT_EQ(value, c.parameters[i]) << "type " << c.type << " parameter " << i;
        }
        dsp->release();
    }
}

TEST_F(EffectFixture, FiltersPassTheirBandAndCutTheOther)
{
    struct Case
    {
        DspType type;
        float cutoff;
        double passHz;
        double stopHz;
    } cases[] = {
        {kDspLowPass, 500, 100, 5000},
        {kDspHighPass, 5000, 15000, 500},
    };
    for (const Case& c : cases)
    {
        DSP* dsp = Unit(c.type, {{effect::kCutoff, c.cutoff}, {effect::kResonance, 1.0f}});
        // Skipping 4410 of 22050 frames leaves out the filter's settling and keeps 0.4 s, which is
        // a whole number of cycles for each frequency used: 40 at 100 Hz, 6000 at 15000 Hz.
        // Dividing by 0.5, the input amplitude, gives the gain.
        const double pass = Tone(Render(dsp, Sine(c.passHz, kRate / 2)), c.passHz, kRate / 10) / 0.5;
        const double stop = Tone(Render(dsp, Sine(c.stopHz, kRate / 2)), c.stopHz, kRate / 10) / 0.5;
        EXPECT_NEAR(20 * std::log10(pass), 0.0, 1.0) << "type " << c.type;
        // At most a tenth of the amplitude may remain. Each stop frequency lies a factor of ten
        // from its cutoff.
        EXPECT_LE(20 * std::log10(stop), -20.0) << "type " << c.type;
        dsp->release();
    }
}

TEST_F(EffectFixture, EchoRepeatsAnImpulseWithDecayingTaps)
{
    DSP* dsp = Unit(kDspEcho, {{effect::kEchoDelay, 100},
                               {effect::kEchoDecay, 0.5f},
                               {effect::kEchoDry, 1},
                               {effect::kEchoWet, 1}});
    const std::vector<float> out = Render(dsp, Impulse(16000));
    // 100 ms is 4410 frames. The first repeat comes at full wet level and the decay of 0.5 applies
    // from the second one on. The fifth tap would fall on frame 17640, past the 16000 rendered.
    // The delay is longer than four blocks, so the echo memory must survive between Process calls.
    const std::pair<size_t, float> taps[] = {{0, 1.0f}, {4410, 1.0f}, {8820, 0.5f}, {13230, 0.25f}};
    double expectedEnergy = 0;
    for (const auto& tap : taps)
    {
        EXPECT_NEAR(out[2 * tap.first], tap.second, 1e-6) << "frame " << tap.first;
        EXPECT_NEAR(out[2 * tap.first + 1], tap.second, 1e-6) << "frame " << tap.first;
        expectedEnergy += 2.0 * tap.second * tap.second;
    }
    // The four taps add up to 2 × (1 + 1 + 0.25 + 0.0625) = 4.625 over both channels. Since the
    // taps have been checked one by one, extra energy could only come from other frames.
    EXPECT_NEAR(Energy(out), expectedEnergy, 1e-6) << "nothing between the taps";
    dsp->release();
}

TEST_F(EffectFixture, DistortionIsCleanAtZeroAndSaturatesAtOne)
{
    // 441 Hz has a period of exactly 100 frames, so 10000 frames hold 100 cycles and Tone needs no
    // skip.
    const std::vector<float> in = Sine(441, 10000, 0.9f); // whole cycles
    DSP* clean = Unit(kDspDistortion, {{effect::kDistortionLevel, 0}});
    const std::vector<float> same = Render(clean, in);
    for (size_t i = 0; i < in.size(); ++i)
    {
        ASSERT_NEAR(same[i], in[i], 1e-6) << i;
    }
    DSP* hard = Unit(kDspDistortion, {{effect::kDistortionLevel, 1}});
    const std::vector<float> out = Render(hard, in);
    float peak = 0;
    for (float v : out)
    {
        peak = std::max(peak, std::fabs(v));
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.95f) << "driven to the rails";
    // Compares the third harmonic, 3 × 441 = 1323 Hz, with the fundamental. Flattening both peaks
    // of a sine alike adds odd harmonics, and the third is the strongest of them.
    auto thd = [](const std::vector<float>& v) { return Tone(v, 1323, 0) / Tone(v, 441, 0); };
    EXPECT_LT(thd(in), 1e-3);
    EXPECT_GT(thd(out), 0.05);
    clean->release();
    hard->release();
}

TEST_F(EffectFixture, ChorusDryOnlyIsTheInputAndWetKeepsTheEnergy)
{
    const std::vector<float> in = Sine(440, kRate / 2);
    // Index 0 is the dry level and 1 to 3 are the wet levels. Delay, rate and depth stay at their
    // defaults, so with the wet levels at 0 they must have no influence on the output.
    DSP* dry = Unit(kDspChorus, {{0, 1}, {1, 0}, {2, 0}, {3, 0}});
    const std::vector<float> same = Render(dry, in);
    for (size_t i = 0; i < in.size(); ++i)
    {
        ASSERT_NEAR(same[i], in[i], 1e-6) << i;
    }
    DSP* wet = Unit(kDspChorus, {{0, 0}, {1, 1}, {2, 0}, {3, 0}});
    const std::vector<float> out = Render(wet, in);
    double difference = 0;
    for (size_t i = 0; i < in.size(); ++i)
    {
        difference += std::fabs(double(out[i]) - double(in[i]));
    }
    EXPECT_GT(difference / double(in.size()), 0.01);
    // The first 8820 values, 0.1 s, are left out because the delayed copy has not filled in at the
    // very start. The 3 dB margin allows the energy to be off by a factor of about two. The mean
    // difference above shows that the wet signal is not simply the input.
    EXPECT_NEAR(Db(Energy(out, kRate / 5) / Energy(in, kRate / 5)), 0.0, 3.0);
    dry->release();
    wet->release();
}

namespace
{
// Reverb time from the backward-integrated energy of the left channel, the -5 to -25 dB
// slope extended to -60 dB.
double Rt60(const std::vector<float>& v)
{
    const size_t frames = v.size() / 2;
    // The extra last element stays 0 and starts the backward sum. After the loop, curve[i] is the
    // energy from frame i to the end, so it never rises with i and each threshold is crossed once.
    // curve[0] is the total and must not be 0.
    std::vector<double> curve(frames + 1, 0.0);
    for (size_t i = frames; i-- > 0;)
    {
        curve[i] = curve[i + 1] + double(v[2 * i]) * double(v[2 * i]);
    }
    size_t at5 = 0, at25 = 0;
    for (size_t i = 0; i < frames; ++i)
    {
        const double db = Db(curve[i] / curve[0]);
        // An at5 of 0 means not found yet, so only the first crossing is stored.
        if (!at5 && db <= -5)
        {
            at5 = i;
        }
        if (db <= -25)
        {
            at25 = i;
            break;
        }
    }
    // The stretch covers 20 dB, so three times its length stands for 60 dB. For a decay of 1.49 s
    // it is about 21903 frames: 21903 / 44100 × 3 = 1.49.
    return double(at25 - at5) / kRate * 3.0;
}
} // namespace

TEST_F(EffectFixture, ReverbDecaysInTheRoomsTimeAndIsSilentWithoutARoom)
{
    // Room -1000, room HF -100, decay 1.49 s, HF ratio 0.83, reflections -2602 at 7 ms,
    // reverb 200 at 11 ms, diffusion and density 100, HF ref 5000, room LF 0, LF ref 250.
    const std::vector<std::pair<int, float>> room = {
        {0, 0},   {1, -1000},  {2, -100}, {3, 1.49f}, {4, 0.83f}, {5, -2602}, {6, 0.007f},
        {7, 200}, {8, 0.011f}, {9, 100},  {10, 100},  {11, 5000}, {12, 0},    {13, 250}};
    DSP* reverb = Unit(kDspReverb);
    for (const auto& p : room)
    {
        reverb->setParameter(p.first, p.second);
    }
    // This has to follow the loop, because the room list sets index 0, the dry level, to 0 and
    // would bring the impulse back into the output.
    reverb->setParameter(effect::kReverbDry, -10000); // the response alone
    const std::vector<float> response = Render(reverb, Impulse(size_t(kRate) * 3));
    // The earliest reflection comes after 7 ms, about 309 frames, so frame 0 could only hold the
    // dry impulse.
    EXPECT_EQ(response[0], 0.0f) << "no dry path";
    EXPECT_NEAR(Rt60(response), 1.49, 1.49 * 0.25);

    // With room and room HF at -10000 the unit must add nothing at all. The dry level keeps its
    // default of 0, and the output has to equal the input exactly, not just closely.
    DSP* none = Unit(kDspReverb, {{1, -10000}, {2, -10000}});
    const std::vector<float> in = Impulse(kRate / 2);
    const std::vector<float> out = Render(none, in);
    EXPECT_EQ(out, in) << "no room: the dry signal alone";
    reverb->release();
    none->release();
}

TEST_F(EffectFixture, UnitsClampWhatTheyRenderButKeepTheValueSet)
{
    struct Case
    {
        DspType type;
        int index;
        float value;
    } cases[] = {
        {kDspEcho, effect::kEchoDelay, 9000},  {kDspEcho, effect::kEchoDelay, -3},
        {kDspEcho, effect::kEchoDelay, 1e30f}, {kDspChorus, effect::kChorusDelay, 500},
        {kDspLowPass, effect::kCutoff, 1e9f},  {kDspLowPass, effect::kResonance, 100},
        {kDspHighPass, effect::kCutoff, -50},  {kDspReverb, effect::kReverbDecayTime, 1e9f},
    };
    const std::vector<float> in = Sine(1000, 8192);
    for (const Case& c : cases)
    {
        DSP* dsp = Unit(c.type, {{c.index, c.value}});
        float kept = 0;
        dsp->getParameter(c.index, &kept);
        // The getter returns the raw number, even 1e30, so the limits have to be applied where the
        // unit renders and not when the parameter is set.
        EXPECT_EQ(kept, c.value);
        for (float v : Render(dsp, in))
        {
            // The input peaks at 0.5, so a bound of 100 leaves room for strong resonance but
            // catches a filter or feedback loop that runs away.
            ASSERT_TRUE(std::isfinite(v) && std::fabs(v) < 100) << "type " << c.type << " value " << c.value;
        }
        dsp->release();
    }
    DSP* dsp = Unit(kDspEcho);
    // NaN is the one value refused at the setter.
    EXPECT_EQ(dsp->setParameter(0, std::numeric_limits<float>::quiet_NaN()), kErrInvalidParam);
    dsp->release();
    // Clamp must turn NaN into the lower bound. A tolerance of 0 makes this an exact comparison.
    EXPECT_NEAR(effect::Clamp(std::numeric_limits<float>::quiet_NaN(), 10, 5000), 10, 0);
}

TEST_F(EffectFixture, GroupChainOrderChangesTheRenderedBlock)
{
    // A looping 5 kHz tone through [low-pass 500 Hz, distortion 0.9] and the reverse.
    auto render = [&](bool lowPassFirst)
    {
        DSP* lowPass = Unit(kDspLowPass, {{effect::kCutoff, 500}});
        DSP* distortion = Unit(kDspDistortion, {{effect::kDistortionLevel, 0.9f}});
        ChannelGroup* group = nullptr;
        system->createChannelGroup("fx", &group);
        group->addDSP(lowPassFirst ? lowPass : distortion);
        group->addDSP(lowPassFirst ? distortion : lowPass);
        DspDescription tone;
        tone.size = int(sizeof(tone));
        tone.read = [](DspState*, float*, float* out, unsigned length, int, int channels) -> Result
        {
            // The phase outlives each call, so the tone runs on without a jump from one block to
            // the next.
            static double phase = 0;
            for (unsigned i = 0; i < length; ++i)
            {
                for (int c = 0; c < channels; ++c)
                {
                    out[i * unsigned(channels) + unsigned(c)] = float(0.8 * std::sin(phase));
                }
                phase += 2.0 * kPi * 441.0 / kRate;
            }
            return kOk;
        };
        DSP* source = nullptr;
        system->createDSP(&tone, &source);
        ChannelGroup* feed = nullptr;
        system->createChannelGroup("tone", &feed);
        feed->addDSP(source);
        group->addGroup(feed);
        ChannelGroup* master = nullptr;
        system->getMasterChannelGroup(&master);
        master->addGroup(group);
        const float* out = nullptr;
        unsigned frames = 0;
        system->mixBlocks(4, &out, &frames);
        // The samples are copied out before the units and groups are released, as out is only a
        // pointer to the mixer's data.
        std::vector<float> block(out, out + size_t(frames) * 2);
        for (DSP* d : {lowPass, distortion, source})
        {
            d->release();
        }
        feed->release();
        group->release();
        return block;
    };
    const std::vector<float> a = render(true);
    const std::vector<float> b = render(false);
    ASSERT_EQ(a.size(), b.size());
    double difference = 0;
    for (size_t i = 0; i < a.size(); ++i)
    {
        difference += std::fabs(double(a[i]) - double(b[i]));
    }
    // Distortion is not linear, so the order can be heard: when it runs last its harmonics remain,
    // and when the low-pass runs last it removes most of them.
    EXPECT_GT(difference / double(a.size()), 1e-3);
    EXPECT_GT(Energy(a), 0.0);
}

namespace
{
// The built-in presets as published: environment, env. diffusion, room, room HF, decay time,
// decay HF ratio, reflections, reflections delay, reverb, reverb delay, modulation time,
// modulation depth, diffusion, density, flags (every row: instance 0, room LF 0, decay LF
// ratio 1, HF reference 5000, LF reference 250).
const double kPresetRows[27][15] = {
    {-1, 1, -10000, -10000, 1, 1, -2602, 0.007, 200, 0.011, 0.25, 0, 0, 0, 0x33F},
    {0, 1, -1000, -100, 1.49, 0.83, -2602, 0.007, 200, 0.011, 0.25, 0, 100, 100, 0x3F},
    {1, 1, -1000, -6000, 0.17, 0.1, -1204, 0.001, 207, 0.002, 0.25, 0, 100, 100, 0x3F},
    {2, 1, -1000, -454, 0.4, 0.83, -1646, 0.002, 53, 0.003, 0.25, 0, 100, 100, 0x3F},
    {3, 1, -1000, -1200, 1.49, 0.54, -370, 0.007, 1030, 0.011, 0.25, 0, 100, 60, 0x3F},
    {4, 1, -1000, -6000, 0.5, 0.1, -1376, 0.003, -1104, 0.004, 0.25, 0, 100, 100, 0x3F},
    {5, 1, -1000, -300, 2.31, 0.64, -711, 0.012, 83, 0.017, 0.25, 0, 100, 100, 0x3F},
    {6, 1, -1000, -476, 4.32, 0.59, -789, 0.02, -289, 0.03, 0.25, 0, 100, 100, 0x3F},
    {7, 1, -1000, -500, 3.92, 0.7, -1230, 0.02, -2, 0.029, 0.25, 0, 100, 100, 0x3F},
    {8, 1, -1000, 0, 2.91, 1.3, -602, 0.015, -302, 0.022, 0.25, 0, 100, 100, 0x1F},
    {9, 1, -1000, -698, 7.24, 0.33, -1166, 0.02, 16, 0.03, 0.25, 0, 100, 100, 0x3F},
    {10, 1, -1000, -1000, 10.05, 0.23, -602, 0.02, 198, 0.03, 0.25, 0, 100, 100, 0x3F},
    {11, 1, -1000, -4000, 0.3, 0.1, -1831, 0.002, -1630, 0.03, 0.25, 0, 100, 100, 0x3F},
    {12, 1, -1000, -300, 1.49, 0.59, -1219, 0.007, 441, 0.011, 0.25, 0, 100, 100, 0x3F},
    {13, 1, -1000, -237, 2.7, 0.79, -1214, 0.013, 395, 0.02, 0.25, 0, 100, 100, 0x3F},
    {14, 0.3, -1000, -270, 1.49, 0.86, -1204, 0.007, -4, 0.011, 0.25, 0, 100, 100, 0x3F},
    {15, 0.3, -1000, -3300, 1.49, 0.54, -2560, 0.162, -229, 0.088, 0.25, 0, 79, 100, 0x3F},
    {16, 0.5, -1000, -800, 1.49, 0.67, -2273, 0.007, -1691, 0.011, 0.25, 0, 50, 100, 0x3F},
    {17, 0.27, -1000, -2500, 1.49, 0.21, -2780, 0.3, -1434, 0.1, 0.25, 0, 27, 100, 0x1F},
    {18, 1, -1000, -1000, 1.49, 0.83, -10000, 0.061, 500, 0.025, 0.25, 0, 100, 100, 0x3F},
    {19, 0.21, -1000, -2000, 1.49, 0.5, -2466, 0.179, -1926, 0.1, 0.25, 0, 21, 100, 0x3F},
    {20, 1, -1000, 0, 1.65, 1.5, -1363, 0.008, -1153, 0.012, 0.25, 0, 100, 100, 0x1F},
    {21, 0.8, -1000, -1000, 2.81, 0.14, 429, 0.014, 1023, 0.021, 0.25, 0, 80, 60, 0x3F},
    {22, 1, -1000, -4000, 1.49, 0.1, -449, 0.007, 1700, 0.011, 1.18, 0.348, 100, 100, 0x3F},
    {23, 0.5, -1000, 0, 8.39, 1.39, -115, 0.002, 985, 0.03, 0.25, 0, 100, 100, 0x1F},
    {24, 0.6, -1000, -400, 17.23, 0.56, -1713, 0.02, -613, 0.03, 0.25, 0.31, 100, 100, 0x1F},
    {25, 0.5, -1000, -151, 7.56, 0.91, -626, 0.02, 774, 0.03, 0.25, 0, 100, 100, 0x1F},
};

// Reads the record as a row of 4-byte fields by position, not by member name. This way the preset
// test checks the memory layout too, and moving a member of ReverbProperties makes it fail.
// FloatAt does the same for float fields.
int32_t IntAt(const ReverbProperties& record, int field)
{
    int32_t v;
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(&record) + 4 * field, 4);
    return v;
}

float FloatAt(const ReverbProperties& record, int field)
{
    float v;
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(&record) + 4 * field, 4);
    return v;
}
} // namespace

TEST(ReverbPresetTest, EveryRowMatchesThePublishedPresetFieldByField)
{
    for (int p = 0; p < kReverbPresetCount; ++p)
    {
        const ReverbProperties* row = ReverbPreset(p);
        ASSERT_NE(row, nullptr);
        // The preset number is the row index, while the environment in column 0 is one less:
        // preset 5 is the row with environment 4. The reference table has 27 rows, so it has to
        // grow together with kReverbPresetCount.
        const double* e = kPresetRows[p];
        SCOPED_TRACE(p);
        // Fields 0, 5, 8, 15 and 16 have the same value in every preset and are compared with
        // constants, so the columns of e skip them. Field 6, for example, is column 4.
        EXPECT_EQ(IntAt(*row, 0), 0);
        EXPECT_EQ(IntAt(*row, 1), int32_t(e[0]));
        EXPECT_FLOAT_EQ(FloatAt(*row, 2), float(e[1]));
        EXPECT_EQ(IntAt(*row, 3), int32_t(e[2]));
        EXPECT_EQ(IntAt(*row, 4), int32_t(e[3]));
        EXPECT_EQ(IntAt(*row, 5), 0);
        EXPECT_FLOAT_EQ(FloatAt(*row, 6), float(e[4]));
        EXPECT_FLOAT_EQ(FloatAt(*row, 7), float(e[5]));
        EXPECT_FLOAT_EQ(FloatAt(*row, 8), 1.0f);
        EXPECT_EQ(IntAt(*row, 9), int32_t(e[6]));
        EXPECT_FLOAT_EQ(FloatAt(*row, 10), float(e[7]));
        EXPECT_EQ(IntAt(*row, 11), int32_t(e[8]));
        EXPECT_FLOAT_EQ(FloatAt(*row, 12), float(e[9]));
        EXPECT_FLOAT_EQ(FloatAt(*row, 13), float(e[10]));
        EXPECT_FLOAT_EQ(FloatAt(*row, 14), float(e[11]));
        EXPECT_FLOAT_EQ(FloatAt(*row, 15), 5000.0f);
        EXPECT_FLOAT_EQ(FloatAt(*row, 16), 250.0f);
        EXPECT_FLOAT_EQ(FloatAt(*row, 17), float(e[12]));
        EXPECT_FLOAT_EQ(FloatAt(*row, 18), float(e[13]));
        EXPECT_EQ(uint32_t(IntAt(*row, 19)), uint32_t(e[14]));
    }
}

TEST(ReverbPresetTest, UserAndOutOfRangePresetsAreBuiltFromTheFields)
{
    ReverbProperties fields;
    // Each value differs from the one a built record forces in its place, so a field that is
    // wrongly copied or wrongly replaced shows up.
    fields.instance = 7;
    fields.environment = 12;
    fields.environmentDiffusion = 0.3f;
    fields.room = -50;
    fields.roomHF = -200;
    fields.roomLF = -300;
    fields.decayTime = 2.5f;
    fields.decayLFRatio = 0.4f;
    fields.modulationTime = 3.0f;
    fields.modulationDepth = 0.9f;
    fields.diffusion = 42.0f;
    fields.flags = 0x1;
    // 27 is the first number past the built-in rows; negative and far larger numbers must take the
    // same path.
    for (int preset : {27, 28, -1, -27, 1000})
    {
        SCOPED_TRACE(preset);
        EXPECT_EQ(ReverbPreset(preset), nullptr);
        const ReverbProperties r = BuildReverbRecord(preset, fields);
        // From here down to the flags the record holds fixed values whatever the fields say:
        // instance 7 becomes 0 and environment 12 becomes -1. The room levels, decay time and
        // diffusion after them come from the caller.
        EXPECT_EQ(r.instance, 0);
        EXPECT_EQ(r.environment, -1);
        EXPECT_FLOAT_EQ(r.environmentDiffusion, 1.0f);
        EXPECT_FLOAT_EQ(r.decayLFRatio, 1.0f);
        EXPECT_FLOAT_EQ(r.modulationTime, 0.25f);
        EXPECT_FLOAT_EQ(r.modulationDepth, 0.0f);
        EXPECT_EQ(r.flags, 0x33Fu);
        EXPECT_EQ(r.room, -50);
        EXPECT_EQ(r.roomHF, -200);
        EXPECT_EQ(r.roomLF, -300);
        EXPECT_FLOAT_EQ(r.decayTime, 2.5f);
        EXPECT_FLOAT_EQ(r.diffusion, 42.0f);
    }
    const ReverbProperties five = BuildReverbRecord(5, fields);
    EXPECT_EQ(five.room, -1000) << "a built-in row ignores the fields";
    EXPECT_FLOAT_EQ(five.decayTime, 0.5f);
}

TEST_F(EffectFixture, PresetRecordsDriveTheReverbUnit)
{
    struct Case
    {
        int preset;
        double rt60; // 0: no reverb at all
    } cases[] = {{1, 1.49}, {0, 0}};
    for (const Case& c : cases)
    {
        DSP* dsp = Unit(kDspReverb);
        float parameters[DSP::kMaxParameters] = {};
        ReverbRecordToParameters(*ReverbPreset(c.preset), parameters);
        // Index 0, the dry level, is left out, so it keeps its default and the impulse stays in
        // the output.
        for (int i = 1; i <= effect::kReverbLFReference; ++i)
        {
            ASSERT_EQ(dsp->setParameter(i, parameters[i]), kOk) << i;
        }
        const std::vector<float> in = Impulse(size_t(kRate) * 3);
        std::vector<float> out = Render(dsp, in);
        // Preset 0 has room and room HF at -10000, so the output must equal the input, and there
        // is no decay to measure.
        if (c.rt60 == 0)
        {
            EXPECT_EQ(out, in) << "preset " << c.preset;
        }
        else
        {
            // The full-scale dry frame would dominate the total energy that Rt60 measures its -5
            // and -25 dB points against.
            out[0] = out[1] = 0.0f; // the dry impulse
            EXPECT_NEAR(Rt60(out), c.rt60, c.rt60 * 0.25) << "preset " << c.preset;
        }
        dsp->release();
    }
}

TEST_F(EffectFixture, ZonesBlendIntoTheGlobalReverbByTheListenersDistance)
{
    Reverb3D* zone = nullptr;
    ASSERT_EQ(system->createReverb3D(&zone), kOk);
    const Vector origin{0, 0, 0};
    ASSERT_EQ(zone->set3DAttributes(&origin, 10.0f, 15.0f), kOk);
    ASSERT_EQ(zone->setProperties(ReverbPreset(1)), kOk);
    // A maximum distance below the minimum is refused, and the earlier range of 10 to 15 must stay
    // in force, as the distances below are judged by it.
    EXPECT_EQ(zone->set3DAttributes(&origin, 10.0f, 5.0f), kErrInvalidParam);

    struct Case
    {
        float distance;
        float weight; // < 0: strictly between the neighbours
    } cases[] = {{0, 1}, {10, 1}, {12, -1}, {13, -1}, {14, -1}, {15, 0}, {40, 0}};
    // Starts above any possible weight, so the first comparison with a previous weight can't fail
    // by accident.
    float last = 2.0f;
    for (const Case& c : cases)
    {
        const Vector at{c.distance, 0, 0};
        ASSERT_EQ(system->set3DListenerAttributes(0, &at, nullptr, nullptr, nullptr), kOk);
        // The blend is read after update, once the new listener position has been taken in.
        ASSERT_EQ(system->update(), kOk);
        float weight = -1;
        ReverbProperties blend;
        ASSERT_EQ(system->getReverbBlend(&weight, &blend), kOk);
        if (c.weight >= 0)
        {
            EXPECT_FLOAT_EQ(weight, c.weight) << "distance " << c.distance;
        }
        else
        {
            EXPECT_GT(weight, 0.0f) << "distance " << c.distance;
            // Only a steady fall between 10 and 15 is required; the exact shape of the curve is
            // left open.
            EXPECT_LT(weight, last) << "distance " << c.distance;
        }
        last = weight;
        // The room level does not fade along with the weight: it is preset 1's -1000 as long as
        // the zone counts at all, and -10000 once it doesn't.
        EXPECT_EQ(blend.room, weight > 0 ? -1000 : -10000) << "distance " << c.distance;
    }

    // Through the mixer: an impulse played in 2-D sends to the bus at full level; the reverb
    // adds a tail inside the zone and nothing beyond it.
    auto tailEnergy = [&](float distance)
    {
        const Vector at{distance, 0, 0};
        system->set3DListenerAttributes(0, &at, nullptr, nullptr, nullptr);
        system->update();
        // The sound is one impulse and then silence for eight blocks. The vector lives until after
        // the sound is released, so the memory handed to createSound stays valid throughout.
        std::vector<uint8_t> wav = FloatWav(std::vector<float>(kBlock * 8, 0.0f), 1.0f);
        CreateSoundExInfo info;
        info.cbsize = sizeof(info);
        info.length = unsigned(wav.size());
        Sound* sound = nullptr;
        EXPECT_EQ(system->createSound(reinterpret_cast<const char*>(wav.data()), kMode2D | kModeOpenMemory,
                                      &info, &sound),
                  kOk);
        Channel* channel = nullptr;
        EXPECT_EQ(system->playSound(-1, sound, false, &channel), kOk);
        const float* out = nullptr;
        unsigned frames = 0;
        EXPECT_EQ(system->mixBlocks(8, &out, &frames), kOk);
        double energy = 0;
        // 200 interleaved values are 100 frames. Preset 1's first reflection comes after 7 ms,
        // about 309 frames, so the skip cuts no part of the tail.
        for (unsigned i = 200; i < frames * 2; ++i) // past the dry impulse
        {
            energy += double(out[i]) * double(out[i]);
        }
        channel->stop();
        sound->release();
        return energy;
    };
    EXPECT_GT(tailEnergy(0), 1e-4);
    // This run follows straight after the one inside the zone, whose 1.49 s reverb has been mixed
    // for only eight blocks. Exact zero means that what is left of it must not be heard either.
    EXPECT_EQ(tailEnergy(20), 0.0);
    EXPECT_EQ(zone->release(), kOk);
    system->update();
    float weight = -1;
    // The blend pointer may be null when only the weight is wanted.
    system->getReverbBlend(&weight, nullptr);
    EXPECT_EQ(weight, 0.0f) << "outside all zones, no reverb";
}
