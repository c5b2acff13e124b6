/*
 * Implements the built-in effects that a DSP unit runs on interleaved float blocks. CreateEffect
 * writes a type's default parameters and allocates the effect, and DestroyEffect frees it from the
 * same memory category. Process reads the parameters afresh for each block and clamps them, so
 * callers may store any value. Filters and delay lines keep their state between blocks. They size
 * and clear their buffers inside Process when the rate, channel count or delay they were built for
 * changes, so the first block does the set-up.
 */
#include "Runtime/Audio/Kit/Effects.h"

#include "Runtime/Audio/Kit/KitTypes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vexel::kit
{
namespace effect
{
float Clamp(float value, float low, float high)
{
    // The negated test sends NaN to the low end, so a bad parameter cannot reach the filters'
    // feedback.
    if (!(value >= low))
    {
        return low;
    }
    return value > high ? high : value;
}

// A gain factor of 10 is 2000 millibels: 0 gives 1, -600 about 0.5 and 1000 about 3.16. At -10000
// or below, and for NaN, the result is exactly 0, so the path is fully silent.
float MillibelsToGain(float millibels)
{
    if (!(millibels > -10000.0f))
    {
        return 0.0f;
    }
    return std::pow(10.0f, millibels / 2000.0f);
}
} // namespace effect

namespace
{
using effect::Clamp;
using effect::MillibelsToGain;
using namespace effect;
using Buffer = std::vector<float, KitAllocator<float, kMemoryDsp>>;
constexpr double kEffectPi = 3.14159265358979323846;

// A two-pole section (direct form I) per channel.
class Biquad final : public Effect
{
public:
    explicit Biquad(bool highPass) : m_HighPass(highPass) {}

    void Process(const float* parameters, const float* in, float* out, unsigned int frames, int channels,
                 int rate) override
    {
        // Keeps the cutoff under half the rate, where the sine in Design would reach zero and then
        // turn negative, making the filter unstable. At 22050 Hz a cutoff of 22000 becomes
        // 10804.5.
        const float nyquistLimit = 0.49f * float(rate);
        const float cutoff = std::min(Clamp(parameters[kCutoff], 10.0f, 22000.0f), nyquistLimit);
        const float q = Clamp(parameters[kResonance], 1.0f, 10.0f);
        // Coefficients are worked out only when an input changes. The initial -1 values cannot
        // equal a clamped setting, so the first block always designs.
        if (cutoff != m_Cutoff || q != m_Q || rate != m_Rate)
        {
            Design(cutoff, q, rate);
        }
        // Each channel has four floats: its last two inputs and last two outputs. A new channel
        // count clears them; a new cutoff does not, so the filter carries on through parameter
        // changes.
        if (m_Memory.size() != size_t(channels) * 4)
        {
            m_Memory.assign(size_t(channels) * 4, 0.0f);
        }
        for (int c = 0; c < channels; ++c)
        {
            float* m = &m_Memory[size_t(c) * 4];
            float x1 = m[0], x2 = m[1], y1 = m[2], y2 = m[3];
            for (unsigned int i = 0; i < frames; ++i)
            {
                const size_t at = size_t(i) * size_t(channels) + size_t(c);
                const float x = in[at];
                const float y = m_B0 * x + m_B1 * x1 + m_B2 * x2 - m_A1 * y1 - m_A2 * y2;
                // The older value moves first; the other order would lose it.
                x2 = x1;
                x1 = x;
                y2 = y1;
                // Values this small are dropped from the feedback, because a fading tail would
                // otherwise sink into denormal numbers, which many processors handle slowly.
                y1 = std::fabs(y) < 1e-30f ? 0.0f : y;
                out[at] = y;
            }
            m[0] = x1;
            m[1] = x2;
            m[2] = y1;
            m[3] = y2;
        }
    }

private:
    // Works in double and divides by a0, so the loop needs no division. The low-pass passes a
    // constant signal at gain 1 and the high-pass at 0. For a low-pass at a quarter of the rate
    // with q 1, alpha is 0.5 and a0 1.5, giving b0 0.333, b1 0.667, a1 0 and a2 0.333: 1.333 /
    // 1.333 = 1.
    void Design(float cutoff, float q, int rate)
    {
        m_Cutoff = cutoff;
        m_Q = q;
        m_Rate = rate;
        const double w = 2.0 * kEffectPi * double(cutoff) / double(rate);
        const double cw = std::cos(w);
        const double alpha = std::sin(w) / (2.0 * double(q));
        const double a0 = 1.0 + alpha;
        const double b1 = m_HighPass ? -(1.0 + cw) : 1.0 - cw;
        const double b0 = m_HighPass ? (1.0 + cw) / 2.0 : (1.0 - cw) / 2.0;
        m_B0 = float(b0 / a0);
        m_B1 = float(b1 / a0);
        m_B2 = float(b0 / a0);
        m_A1 = float(-2.0 * cw / a0);
        m_A2 = float((1.0 - alpha) / a0);
    }

    bool m_HighPass;
    float m_Cutoff = -1.0f, m_Q = -1.0f;
    int m_Rate = 0;
    float m_B0 = 1.0f, m_B1 = 0.0f, m_B2 = 0.0f, m_A1 = 0.0f, m_A2 = 0.0f;
    Buffer m_Memory;
};

// A feedback delay line (up to 5 s) per channel.
class Echo final : public Effect
{
public:
    void Process(const float* parameters, const float* in, float* out, unsigned int frames, int channels,
                 int rate) override
    {
        const float delayMs = Clamp(parameters[kEchoDelay], 10.0f, 5000.0f);
        const float decay = Clamp(parameters[kEchoDecay], 0.0f, 1.0f);
        const float dry = Clamp(parameters[kEchoDry], 0.0f, 1.0f);
        const float wet = Clamp(parameters[kEchoWet], 0.0f, 1.0f);
        // 500 ms at 48000 Hz is 24000 frames. The minimum of 1 keeps the line from being empty.
        const size_t delay =
            std::max<size_t>(1, size_t(std::lround(double(delayMs) * double(rate) / 1000.0)));
        // The line is exactly as long as the delay, so a new delay means a new, silent line and
        // the echoes still in it are dropped.
        if (delay != m_Delay || channels != m_Channels)
        {
            m_Delay = delay;
            m_Channels = channels;
            m_Line.assign(delay * size_t(channels), 0.0f);
            m_At = 0;
        }
        for (unsigned int i = 0; i < frames; ++i)
        {
            // The cursor returns to a slot after m_Delay frames, so the slot still holds the frame
            // from one delay ago and no separate read position is needed.
            float* slot = &m_Line[m_At * size_t(channels)];
            for (int c = 0; c < channels; ++c)
            {
                const size_t k = size_t(i) * size_t(channels) + size_t(c);
                const float delayed = slot[c];
                const float x = in[k];
                // Overwrites the slot only after its old value was read. A single 1 with decay 0.5
                // comes back as 1, 0.5, 0.25 and so on, one delay apart; with decay 1 it does not
                // fade.
                slot[c] = x + decay * delayed;
                out[k] = dry * x + wet * delayed;
            }
            m_At = m_At + 1 == m_Delay ? 0 : m_At + 1;
        }
    }

private:
    Buffer m_Line;
    size_t m_Delay = 0;
    size_t m_At = 0;
    int m_Channels = 0;
};

// A soft-clipping waveshaper; level 0 passes the signal unchanged.
class Distortion final : public Effect
{
public:
    void Process(const float* parameters, const float* in, float* out, unsigned int frames, int channels,
                 int) override
    {
        const float level = Clamp(parameters[kDistortionLevel], 0.0f, 1.0f);
        const size_t count = size_t(frames) * size_t(channels);
        // The curve below would still clip to -1..1 at level 0, so the copy is what leaves louder
        // samples untouched.
        if (level <= 0.0f)
        {
            std::copy(in, in + count, out);
            return;
        }
        // Stops short of 1, where the next line would divide by zero.
        const float drive = std::min(level, 0.999f);
        const float k = 2.0f * drive / (1.0f - drive);
        for (size_t i = 0; i < count; ++i)
        {
            const float x = in[i];
            // At level 0.5, k is 2: an input of 0.5 becomes 1.5 / 2 = 0.75, and 1 stays 1. An
            // input of 2 would give 1.2, which the clamp brings back to 1.
            out[i] = Clamp((1.0f + k) * x / (1.0f + k * std::fabs(x)), -1.0f, 1.0f);
        }
    }
};

// Three taps of one delay line, each swept by a sine LFO a third of a cycle apart.
class Chorus final : public Effect
{
public:
    void Process(const float* parameters, const float* in, float* out, unsigned int frames, int channels,
                 int rate) override
    {
        const float dry = Clamp(parameters[kChorusDry], 0.0f, 1.0f);
        const float wet[3] = {Clamp(parameters[kChorusWet1], 0.0f, 1.0f),
                              Clamp(parameters[kChorusWet1 + 1], 0.0f, 1.0f),
                              Clamp(parameters[kChorusWet1 + 2], 0.0f, 1.0f)};
        // Kept as a fractional number of frames so the sweep moves smoothly: 40 ms at 48000 Hz is
        // 1920.
        const double delay = double(Clamp(parameters[kChorusDelay], 0.1f, 100.0f)) * double(rate) / 1000.0;
        const double lfoRate = double(Clamp(parameters[kChorusRate], 0.0f, 20.0f));
        const double depth = double(Clamp(parameters[kChorusDepth], 0.0f, 1.0f));
        // Room for the longest swept delay (100 ms × 2) plus interpolation.
        const size_t length = size_t(0.2 * double(rate)) + 4;
        // The length depends on the rate alone, so changing delay or depth keeps the line's
        // contents. At 48000 Hz the furthest read is 9600 frames back plus one for interpolation,
        // within the 9604 available.
        if (length != m_Length || channels != m_Channels)
        {
            m_Length = length;
            m_Channels = channels;
            m_Line.assign(length * size_t(channels), 0.0f);
            m_At = 0;
        }
        const double step = lfoRate / double(rate);
        for (unsigned int i = 0; i < frames; ++i)
        {
            float* slot = &m_Line[m_At * size_t(channels)];
            for (int c = 0; c < channels; ++c)
            {
                // The whole frame is stored before any tap reads the line.
                slot[c] = in[size_t(i) * size_t(channels) + size_t(c)];
            }
            // The taps' read positions, shared by every channel of the frame.
            size_t tapA[3] = {}, tapB[3] = {};
            float tapFrac[3] = {};
            for (int tap = 0; tap < 3; ++tap)
            {
                // Skipped taps keep zero positions, so the mixing loop below has to skip on the
                // same test.
                if (wet[tap] == 0.0f)
                {
                    continue;
                }
                const double sweep = std::sin(2.0 * kEffectPi * (m_Phase + double(tap) / 3.0));
                // At full depth the sweep can bring the delay down to 0; the minimum keeps each
                // tap at least one frame behind the frame just written.
                const double back = std::max(1.0, delay * (1.0 + depth * sweep));
                const double whole = std::floor(back);
                tapFrac[tap] = float(back - whole);
                // Adding the length first keeps the unsigned subtraction from wrapping below zero.
                tapA[tap] = (m_At + m_Length - size_t(whole)) % m_Length;
                tapB[tap] = tapA[tap] == 0 ? m_Length - 1 : tapA[tap] - 1;
            }
            for (int c = 0; c < channels; ++c)
            {
                const size_t k = size_t(i) * size_t(channels) + size_t(c);
                float sum = dry * in[k];
                for (int tap = 0; tap < 3; ++tap)
                {
                    if (wet[tap] == 0.0f)
                    {
                        continue;
                    }
                    const float va = m_Line[tapA[tap] * size_t(channels) + size_t(c)];
                    const float vb = m_Line[tapB[tap] * size_t(channels) + size_t(c)];
                    // tapB is one frame older than tapA. A delay of 10.25 frames mixes 0.75 of the
                    // frame 10 back with 0.25 of the one 11 back.
                    sum += wet[tap] * (va + (vb - va) * tapFrac[tap]);
                }
                out[k] = sum;
            }
            m_At = m_At + 1 == m_Length ? 0 : m_At + 1;
            m_Phase += step;
            // Wrapping to 0..1 keeps the phase precise however long the effect runs.
            m_Phase -= std::floor(m_Phase);
        }
    }

private:
    Buffer m_Line;
    size_t m_Length = 0;
    size_t m_At = 0;
    int m_Channels = 0;
    double m_Phase = 0.0;
};

// Early reflections from a tapped pre-delay and a four-line feedback delay network tail
// whose line gains give the decay time; a one-pole filter in each line shortens the decay
// of the highs by the HF ratio.
class Reverb final : public Effect
{
public:
    // Works on a mono mix of the input, so its state depends on the rate and not on the channel
    // count. Each frame goes through the input filter into the pre-delay, which feeds the early
    // taps and, through the all-pass, the four-line tail. The filtered mono signal is also what
    // the taps read, so room HF affects reflections and tail alike.
    void Process(const float* parameters, const float* in, float* out, unsigned int frames, int channels,
                 int rate) override
    {
        if (rate != m_Rate)
        {
            Prepare(rate);
        }
        const float dry = MillibelsToGain(Clamp(parameters[kReverbDry], -10000.0f, 0.0f));
        const float room = MillibelsToGain(Clamp(parameters[kReverbRoom], -10000.0f, 0.0f));
        const float roomHF = MillibelsToGain(Clamp(parameters[kReverbRoomHF], -10000.0f, 0.0f));
        const float decay = Clamp(parameters[kReverbDecayTime], 0.1f, 20.0f);
        const float hfRatio = Clamp(parameters[kReverbDecayHFRatio], 0.1f, 2.0f);
        const float early = room * MillibelsToGain(Clamp(parameters[kReverbReflections], -10000.0f, 1000.0f));
        const float late = room * MillibelsToGain(Clamp(parameters[kReverbLevel], -10000.0f, 2000.0f));
        const float diffusion = Clamp(parameters[kReverbDiffusion], 0.0f, 100.0f) / 100.0f;
        const float hfReference = Clamp(parameters[kReverbHFReference], 20.0f, 20000.0f);
        // The tail's delay counts from the first reflection. The two add up to at most 0.4 s, and
        // the last tap to about 0.32 s, both within the 0.45 s that Prepare allots.
        const size_t earlyDelay =
            size_t(double(Clamp(parameters[kReverbReflectionsDelay], 0.0f, 0.3f)) * double(rate));
        const size_t lateDelay =
            earlyDelay + size_t(double(Clamp(parameters[kReverbDelay], 0.0f, 0.1f)) * double(rate));

        // Room HF: a one-pole low-pass on the wet input whose gain at the HF reference is roomHF.
        const float inputPole = OnePole(roomHF, hfReference, rate);
        float gains[kLines];
        float damping[kLines];
        for (int l = 0; l < kLines; ++l)
        {
            const double seconds = double(m_Lengths[l]) / double(rate);
            // Chosen so that the trips made in `decay` seconds multiply to 0.001, which is -60 dB.
            // With a decay of 1 s, the 29.7 ms line gets about 0.815 per trip.
            gains[l] = float(std::pow(10.0, -3.0 * seconds / double(decay)));
            const double hfGain = std::pow(10.0, -3.0 * seconds / (double(decay) * double(hfRatio)));
            // The line gain already gives the overall loss, so the filter supplies only the extra
            // loss at the reference. With ratio 0.5 the highs need the gain squared, and the
            // filter's share is one more factor of it. Ratios of 1 or more leave the highs
            // unfiltered.
            damping[l] = hfRatio < 1.0f ? OnePole(float(hfGain / double(gains[l])), hfReference, rate) : 0.0f;
        }
        const float allpass = 0.6f * diffusion;
        const size_t preLength = m_Pre.size();
        for (unsigned int i = 0; i < frames; ++i)
        {
            float mono = 0.0f;
            for (int c = 0; c < channels; ++c)
            {
                mono += in[size_t(i) * size_t(channels) + size_t(c)];
            }
            mono /= float(channels);
            // A one-pole low-pass: a pole of 0 passes the input unchanged, and a larger one leans
            // more on the previous output.
            m_InputState = mono + inputPole * (m_InputState - mono);
            m_Pre[m_PreAt] = m_InputState;
            // Reads n frames back, with 0 being the frame just stored. The modulo and the added
            // length keep the unsigned index in range.
            auto back = [&](size_t n) { return m_Pre[(m_PreAt + preLength - n % preLength) % preLength]; };

            float reflections = 0.0f;
            static constexpr float kTapGain[4] = {0.8f, 0.6f, 0.45f, 0.3f};
            for (int t = 0; t < 4; ++t)
            {
                reflections += kTapGain[t] * back(earlyDelay + m_EarlyTaps[t]);
            }

            // Diffusing all-pass on the tail's input.
            const float x = back(lateDelay);
            // At diffusion 0 the coefficient is 0 and this stage is a plain delay; at 100 it is
            // 0.6 and smears each input over many repeats.
            const float delayed = m_Diffuser[m_DiffuserAt];
            const float v = x + allpass * delayed;
            m_Diffuser[m_DiffuserAt] = v;
            m_DiffuserAt = m_DiffuserAt + 1 == m_Diffuser.size() ? 0 : m_DiffuserAt + 1;
            const float tailIn = delayed - allpass * v;

            float outs[kLines];
            float sum = 0.0f;
            // All four outputs are read before any line is written, because each line's feedback
            // needs the sum of them all.
            for (int l = 0; l < kLines; ++l)
            {
                outs[l] = m_Lines[l][m_LineAt[l]];
                sum += outs[l];
            }
            // Subtracting half the sum spreads each line into all four without changing the
            // energy. Outputs 1, 0, 0, 0 become 0.5, -0.5, -0.5, -0.5, whose squares still add up
            // to 1, so the decay comes only from the line gains and damping.
            const float householder = 2.0f / float(kLines) * sum;
            for (int l = 0; l < kLines; ++l)
            {
                float feed = gains[l] * (outs[l] - householder);
                m_LowState[l] = feed + damping[l] * (m_LowState[l] - feed);
                // Cuts off denormal values before they circulate in the line.
                feed = std::fabs(m_LowState[l]) < 1e-30f ? 0.0f : m_LowState[l];
                m_Lines[l][m_LineAt[l]] = feed + tailIn;
                m_LineAt[l] = m_LineAt[l] + 1 == m_Lines[l].size() ? 0 : m_LineAt[l] + 1;
            }
            // The two sides share the reflections but take different pairs of lines, which makes
            // the tail differ between left and right.
            const float left = early * reflections + late * 0.5f * (outs[0] + outs[2]);
            const float right = early * reflections + late * 0.5f * (outs[1] + outs[3]);
            for (int c = 0; c < channels; ++c)
            {
                const size_t k = size_t(i) * size_t(channels) + size_t(c);
                out[k] = dry * in[k] + ((c & 1) ? right : left);
            }
            m_PreAt = m_PreAt + 1 == preLength ? 0 : m_PreAt + 1;
        }
    }

private:
    static constexpr int kLines = 4;

    // The pole of a one-pole low-pass whose gain at `frequency` is `gain` (0 for no filtering).
    static float OnePole(float gain, float frequency, int rate)
    {
        // Gains near or above 1, and NaN, mean no filter. This also keeps `a` below from being
        // zero.
        if (!(gain < 0.9999f))
        {
            return 0.0f;
        }
        gain = std::max(gain, 0.0001f);
        const double c = std::cos(2.0 * kEffectPi * double(frequency) / double(rate));
        const double g2 = double(gain) * double(gain);
        // Solve |1-p|^2 / (1 - 2p cos + p^2) = g^2 for p in [0, 1).
        const double a = 1.0 - g2;
        // Multiplying the equation out gives (1 - g2)p^2 + (2 g2 c - 2)p + (1 - g2) = 0.
        const double b = 2.0 * g2 * c - 2.0;
        const double cc = 1.0 - g2;
        // Rounding could push this slightly below zero, and the square root would then give NaN.
        const double disc = std::max(0.0, b * b - 4.0 * a * cc);
        // The first and last coefficients are equal, so the two roots multiply to 1 and the
        // smaller is the stable one. For gain 0.5 at a quarter of the rate: a 0.75, b -2, disc
        // 1.75, p about 0.451.
        const double p = (-b - std::sqrt(disc)) / (2.0 * a);
        return float(std::clamp(p, 0.0, 0.999));
    }

    // Rebuilds everything that depends on the rate and clears all state, so a tail still sounding
    // is cut off.
    void Prepare(int rate)
    {
        m_Rate = rate;
        m_Pre.assign(size_t(0.45 * double(rate)) + 1, 0.0f);
        m_PreAt = 0;
        static constexpr double kLineMs[kLines] = {29.7, 37.1, 41.1, 43.7};
        static constexpr double kTapMs[4] = {0.0, 7.3, 13.1, 19.7};
        for (int l = 0; l < kLines; ++l)
        {
            // At 48000 Hz the lines hold 1425, 1780, 1972 and 2097 frames. The uneven lengths keep
            // their repeats from falling together, which would sound like a distinct echo.
            m_Lengths[l] = size_t(kLineMs[l] * double(rate) / 1000.0);
            m_Lines[l].assign(m_Lengths[l], 0.0f);
            m_LineAt[l] = 0;
            m_LowState[l] = 0.0f;
        }
        for (int t = 0; t < 4; ++t)
        {
            // At 48000 Hz the taps fall 0, 350, 628 and 945 frames after the reflections delay.
            m_EarlyTaps[t] = size_t(kTapMs[t] * double(rate) / 1000.0);
        }
        m_Diffuser.assign(size_t(5.0 * double(rate) / 1000.0), 0.0f);
        m_DiffuserAt = 0;
        m_InputState = 0.0f;
    }

    int m_Rate = 0;
    Buffer m_Pre;
    size_t m_PreAt = 0;
    Buffer m_Lines[kLines];
    size_t m_Lengths[kLines] = {};
    size_t m_LineAt[kLines] = {};
    float m_LowState[kLines] = {};
    size_t m_EarlyTaps[4] = {};
    Buffer m_Diffuser;
    size_t m_DiffuserAt = 0;
    float m_InputState = 0.0f;
};

// Stops writing at `count` and leaves parameters beyond the list as they were.
void Fill(float* parameters, int count, std::initializer_list<float> values)
{
    int i = 0;
    for (float v : values)
    {
        if (i < count)
        {
            parameters[i++] = v;
        }
    }
}
} // namespace

// The values in each list go in by position, so their order has to match the parameter indices the
// effects read. A type without an effect returns null and leaves the parameters untouched, and its
// unit passes sound through.
Effect* CreateEffect(int type, float* parameters, int count)
{
    switch (type)
    {
    case kDspLowPass:
    case kDspHighPass:
        Fill(parameters, count, {5000.0f, 1.0f});
        return KitNew<Biquad>(kMemoryDsp, type == kDspHighPass);
    case kDspEcho:
        Fill(parameters, count, {500.0f, 0.5f, 0.0f, 1.0f, 1.0f});
        return KitNew<Echo>(kMemoryDsp);
    case kDspDistortion:
        Fill(parameters, count, {0.5f});
        return KitNew<Distortion>(kMemoryDsp);
    case kDspChorus:
        Fill(parameters, count, {0.5f, 0.5f, 0.5f, 0.5f, 40.0f, 0.8f, 0.03f});
        return KitNew<Chorus>(kMemoryDsp);
    case kDspReverb:
    case kDspSfxReverb:
        Fill(parameters, count,
             {0.0f, 0.0f, 0.0f, 1.0f, 0.5f, -10000.0f, 0.0f, 0.0f, 0.04f, 100.0f, 100.0f, 5000.0f, 0.0f,
              250.0f});
        return KitNew<Reverb>(kMemoryDsp);
    default:
        return nullptr;
    }
}

// Accepts null, which is what custom units and types without an effect hold. The memory category
// has to be the one CreateEffect used.
void DestroyEffect(Effect* effect)
{
    if (effect)
    {
        KitDelete(effect, kMemoryDsp);
    }
}
} // namespace vexel::kit
