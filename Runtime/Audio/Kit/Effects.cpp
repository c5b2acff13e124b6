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
    if (!(value >= low))
    {
        return low;
    }
    return value > high ? high : value;
}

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
    explicit Biquad(bool highPass) : highPass_(highPass) {}

    void Process(const float* parameters, const float* in, float* out, unsigned int frames, int channels,
                 int rate) override
    {
        const float nyquistLimit = 0.49f * float(rate);
        const float cutoff = std::min(Clamp(parameters[kCutoff], 10.0f, 22000.0f), nyquistLimit);
        const float q = Clamp(parameters[kResonance], 1.0f, 10.0f);
        if (cutoff != cutoff_ || q != q_ || rate != rate_)
        {
            Design(cutoff, q, rate);
        }
        if (memory_.size() != size_t(channels) * 4)
        {
            memory_.assign(size_t(channels) * 4, 0.0f);
        }
        for (int c = 0; c < channels; ++c)
        {
            float* m = &memory_[size_t(c) * 4];
            float x1 = m[0], x2 = m[1], y1 = m[2], y2 = m[3];
            for (unsigned int i = 0; i < frames; ++i)
            {
                const size_t at = size_t(i) * size_t(channels) + size_t(c);
                const float x = in[at];
                const float y = b0_ * x + b1_ * x1 + b2_ * x2 - a1_ * y1 - a2_ * y2;
                x2 = x1;
                x1 = x;
                y2 = y1;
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
    void Design(float cutoff, float q, int rate)
    {
        cutoff_ = cutoff;
        q_ = q;
        rate_ = rate;
        const double w = 2.0 * kEffectPi * double(cutoff) / double(rate);
        const double cw = std::cos(w);
        const double alpha = std::sin(w) / (2.0 * double(q));
        const double a0 = 1.0 + alpha;
        const double b1 = highPass_ ? -(1.0 + cw) : 1.0 - cw;
        const double b0 = highPass_ ? (1.0 + cw) / 2.0 : (1.0 - cw) / 2.0;
        b0_ = float(b0 / a0);
        b1_ = float(b1 / a0);
        b2_ = float(b0 / a0);
        a1_ = float(-2.0 * cw / a0);
        a2_ = float((1.0 - alpha) / a0);
    }

    bool highPass_;
    float cutoff_ = -1.0f, q_ = -1.0f;
    int rate_ = 0;
    float b0_ = 1.0f, b1_ = 0.0f, b2_ = 0.0f, a1_ = 0.0f, a2_ = 0.0f;
    Buffer memory_;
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
        const size_t delay =
            std::max<size_t>(1, size_t(std::lround(double(delayMs) * double(rate) / 1000.0)));
        if (delay != delay_ || channels != channels_)
        {
            delay_ = delay;
            channels_ = channels;
            line_.assign(delay * size_t(channels), 0.0f);
            at_ = 0;
        }
        for (unsigned int i = 0; i < frames; ++i)
        {
            float* slot = &line_[at_ * size_t(channels)];
            for (int c = 0; c < channels; ++c)
            {
                const size_t k = size_t(i) * size_t(channels) + size_t(c);
                const float delayed = slot[c];
                const float x = in[k];
                slot[c] = x + decay * delayed;
                out[k] = dry * x + wet * delayed;
            }
            at_ = at_ + 1 == delay_ ? 0 : at_ + 1;
        }
    }

private:
    Buffer line_;
    size_t delay_ = 0;
    size_t at_ = 0;
    int channels_ = 0;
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
        if (level <= 0.0f)
        {
            std::copy(in, in + count, out);
            return;
        }
        const float drive = std::min(level, 0.999f);
        const float k = 2.0f * drive / (1.0f - drive);
        for (size_t i = 0; i < count; ++i)
        {
            const float x = in[i];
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
        const double delay = double(Clamp(parameters[kChorusDelay], 0.1f, 100.0f)) * double(rate) / 1000.0;
        const double lfoRate = double(Clamp(parameters[kChorusRate], 0.0f, 20.0f));
        const double depth = double(Clamp(parameters[kChorusDepth], 0.0f, 1.0f));
        // Room for the longest swept delay (100 ms × 2) plus interpolation.
        const size_t length = size_t(0.2 * double(rate)) + 4;
        if (length != length_ || channels != channels_)
        {
            length_ = length;
            channels_ = channels;
            line_.assign(length * size_t(channels), 0.0f);
            at_ = 0;
        }
        const double step = lfoRate / double(rate);
        for (unsigned int i = 0; i < frames; ++i)
        {
            float* slot = &line_[at_ * size_t(channels)];
            for (int c = 0; c < channels; ++c)
            {
                slot[c] = in[size_t(i) * size_t(channels) + size_t(c)];
            }
            // The taps' read positions, shared by every channel of the frame.
            size_t tapA[3] = {}, tapB[3] = {};
            float tapFrac[3] = {};
            for (int tap = 0; tap < 3; ++tap)
            {
                if (wet[tap] == 0.0f)
                {
                    continue;
                }
                const double sweep = std::sin(2.0 * kEffectPi * (phase_ + double(tap) / 3.0));
                const double back = std::max(1.0, delay * (1.0 + depth * sweep));
                const double whole = std::floor(back);
                tapFrac[tap] = float(back - whole);
                tapA[tap] = (at_ + length_ - size_t(whole)) % length_;
                tapB[tap] = tapA[tap] == 0 ? length_ - 1 : tapA[tap] - 1;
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
                    const float va = line_[tapA[tap] * size_t(channels) + size_t(c)];
                    const float vb = line_[tapB[tap] * size_t(channels) + size_t(c)];
                    sum += wet[tap] * (va + (vb - va) * tapFrac[tap]);
                }
                out[k] = sum;
            }
            at_ = at_ + 1 == length_ ? 0 : at_ + 1;
            phase_ += step;
            phase_ -= std::floor(phase_);
        }
    }

private:
    Buffer line_;
    size_t length_ = 0;
    size_t at_ = 0;
    int channels_ = 0;
    double phase_ = 0.0;
};

// Early reflections from a tapped pre-delay and a four-line feedback delay network tail
// whose line gains give the decay time; a one-pole filter in each line shortens the decay
// of the highs by the HF ratio.
class Reverb final : public Effect
{
public:
    void Process(const float* parameters, const float* in, float* out, unsigned int frames, int channels,
                 int rate) override
    {
        if (rate != rate_)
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
            const double seconds = double(lengths_[l]) / double(rate);
            gains[l] = float(std::pow(10.0, -3.0 * seconds / double(decay)));
            const double hfGain = std::pow(10.0, -3.0 * seconds / (double(decay) * double(hfRatio)));
            damping[l] = hfRatio < 1.0f ? OnePole(float(hfGain / double(gains[l])), hfReference, rate) : 0.0f;
        }
        const float allpass = 0.6f * diffusion;
        const size_t preLength = pre_.size();
        for (unsigned int i = 0; i < frames; ++i)
        {
            float mono = 0.0f;
            for (int c = 0; c < channels; ++c)
            {
                mono += in[size_t(i) * size_t(channels) + size_t(c)];
            }
            mono /= float(channels);
            inputState_ = mono + inputPole * (inputState_ - mono);
            pre_[preAt_] = inputState_;
            auto back = [&](size_t n) { return pre_[(preAt_ + preLength - n % preLength) % preLength]; };

            float reflections = 0.0f;
            static constexpr float kTapGain[4] = {0.8f, 0.6f, 0.45f, 0.3f};
            for (int t = 0; t < 4; ++t)
            {
                reflections += kTapGain[t] * back(earlyDelay + earlyTaps_[t]);
            }

            // Diffusing all-pass on the tail's input.
            const float x = back(lateDelay);
            const float delayed = diffuser_[diffuserAt_];
            const float v = x + allpass * delayed;
            diffuser_[diffuserAt_] = v;
            diffuserAt_ = diffuserAt_ + 1 == diffuser_.size() ? 0 : diffuserAt_ + 1;
            const float tailIn = delayed - allpass * v;

            float outs[kLines];
            float sum = 0.0f;
            for (int l = 0; l < kLines; ++l)
            {
                outs[l] = lines_[l][lineAt_[l]];
                sum += outs[l];
            }
            const float householder = 2.0f / float(kLines) * sum;
            for (int l = 0; l < kLines; ++l)
            {
                float feed = gains[l] * (outs[l] - householder);
                lowState_[l] = feed + damping[l] * (lowState_[l] - feed);
                feed = std::fabs(lowState_[l]) < 1e-30f ? 0.0f : lowState_[l];
                lines_[l][lineAt_[l]] = feed + tailIn;
                lineAt_[l] = lineAt_[l] + 1 == lines_[l].size() ? 0 : lineAt_[l] + 1;
            }
            const float left = early * reflections + late * 0.5f * (outs[0] + outs[2]);
            const float right = early * reflections + late * 0.5f * (outs[1] + outs[3]);
            for (int c = 0; c < channels; ++c)
            {
                const size_t k = size_t(i) * size_t(channels) + size_t(c);
                out[k] = dry * in[k] + ((c & 1) ? right : left);
            }
            preAt_ = preAt_ + 1 == preLength ? 0 : preAt_ + 1;
        }
    }

private:
    static constexpr int kLines = 4;

    // The pole of a one-pole low-pass whose gain at `frequency` is `gain` (0 for no filtering).
    static float OnePole(float gain, float frequency, int rate)
    {
        if (!(gain < 0.9999f))
        {
            return 0.0f;
        }
        gain = std::max(gain, 0.0001f);
        const double c = std::cos(2.0 * kEffectPi * double(frequency) / double(rate));
        const double g2 = double(gain) * double(gain);
        // Solve |1-p|^2 / (1 - 2p cos + p^2) = g^2 for p in [0, 1).
        const double a = 1.0 - g2;
        const double b = 2.0 * g2 * c - 2.0;
        const double cc = 1.0 - g2;
        const double disc = std::max(0.0, b * b - 4.0 * a * cc);
        const double p = (-b - std::sqrt(disc)) / (2.0 * a);
        return float(std::clamp(p, 0.0, 0.999));
    }

    void Prepare(int rate)
    {
        rate_ = rate;
        pre_.assign(size_t(0.45 * double(rate)) + 1, 0.0f);
        preAt_ = 0;
        static constexpr double kLineMs[kLines] = {29.7, 37.1, 41.1, 43.7};
        static constexpr double kTapMs[4] = {0.0, 7.3, 13.1, 19.7};
        for (int l = 0; l < kLines; ++l)
        {
            lengths_[l] = size_t(kLineMs[l] * double(rate) / 1000.0);
            lines_[l].assign(lengths_[l], 0.0f);
            lineAt_[l] = 0;
            lowState_[l] = 0.0f;
        }
        for (int t = 0; t < 4; ++t)
        {
            earlyTaps_[t] = size_t(kTapMs[t] * double(rate) / 1000.0);
        }
        diffuser_.assign(size_t(5.0 * double(rate) / 1000.0), 0.0f);
        diffuserAt_ = 0;
        inputState_ = 0.0f;
    }

    int rate_ = 0;
    Buffer pre_;
    size_t preAt_ = 0;
    Buffer lines_[kLines];
    size_t lengths_[kLines] = {};
    size_t lineAt_[kLines] = {};
    float lowState_[kLines] = {};
    size_t earlyTaps_[4] = {};
    Buffer diffuser_;
    size_t diffuserAt_ = 0;
    float inputState_ = 0.0f;
};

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

void DestroyEffect(Effect* effect)
{
    if (effect)
    {
        KitDelete(effect, kMemoryDsp);
    }
}
} // namespace vexel::kit
