#include "Runtime/Audio/Kit/SignalCapture.h"

#include "Runtime/Core/Logging/LogAssert.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace vexel::kit
{
namespace
{
constexpr double kPi = 3.14159265358979323846;

template <typename Bins> void Transform(Bins& a)
{
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
        {
            j ^= bit;
        }
        j ^= bit;
        if (i < j)
        {
            std::swap(a[i], a[j]);
        }
    }
    for (size_t len = 2; len <= n; len <<= 1)
    {
        const std::complex<double> step = std::polar(1.0, -2.0 * kPi / double(len));
        for (size_t i = 0; i < n; i += len)
        {
            std::complex<double> w = 1.0;
            for (size_t k = 0; k < len / 2; ++k)
            {
                const std::complex<double> u = a[i + k];
                const std::complex<double> v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}
} // namespace

float WindowWeight(DspWindow window, int i, int n)
{
    const double x = 2.0 * kPi * i / (n - 1);
    switch (window)
    {
    case kWindowTriangle:
        return float(1.0 - std::fabs(2.0 * i / (n - 1) - 1.0));
    case kWindowHamming:
        return float(0.54 - 0.46 * std::cos(x));
    case kWindowHanning:
        return float(0.5 - 0.5 * std::cos(x));
    case kWindowBlackman:
        return float(0.42 - 0.5 * std::cos(x) + 0.08 * std::cos(2 * x));
    case kWindowBlackmanHarris:
        return float(0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x));
    default:
        return 1.0f;
    }
}

void SignalCapture::Init(int channels)
{
    m_Channels = channels;
    m_Ring.assign(size_t(kMaxFrames) * size_t(channels), 0.0f);
    m_Next = 0;
}

void SignalCapture::Clear()
{
    std::fill(m_Ring.begin(), m_Ring.end(), 0.0f);
    m_Next = 0;
}

void SignalCapture::Push(const float* interleaved, unsigned int frames)
{
    if (m_Ring.empty())
    {
        return;
    }
    // At most two contiguous runs: up to the ring's end, then from its start.
    if (frames > unsigned(kMaxFrames))
    {
        interleaved += size_t(frames - unsigned(kMaxFrames)) * size_t(m_Channels);
        frames = unsigned(kMaxFrames);
    }
    const unsigned int first = std::min(frames, unsigned(kMaxFrames - m_Next));
    std::copy_n(interleaved, size_t(first) * size_t(m_Channels),
                m_Ring.data() + size_t(m_Next) * size_t(m_Channels));
    std::copy_n(interleaved + size_t(first) * size_t(m_Channels), size_t(frames - first) * size_t(m_Channels),
                m_Ring.data());
    m_Next = int((unsigned(m_Next) + frames) % unsigned(kMaxFrames));
}

Result SignalCapture::WaveData(float* values, int count, int channel) const
{
    if (!values || count < 1 || count > kMaxFrames || channel < 0 || channel >= m_Channels)
    {
        ErrorString("Wave data needs 1 to 8192 values of an existing channel.");
        if (values && count > 0)
        {
            std::fill_n(values, count, 0.0f);
        }
        return kErrInvalidParam;
    }
    for (int i = 0; i < count; ++i)
    {
        const int frame = (m_Next - count + i + kMaxFrames) % kMaxFrames;
        values[i] = m_Ring[size_t(frame) * m_Channels + channel];
    }
    return kOk;
}

Result SignalCapture::Spectrum(float* values, int count, int channel, DspWindow window) const
{
    const bool powerOfTwo = count >= 64 && count <= kMaxFrames && (count & (count - 1)) == 0;
    const bool knownWindow = window >= kWindowRect && window <= kWindowBlackmanHarris;
    if (!values || !powerOfTwo || !knownWindow || channel < 0 || channel >= m_Channels)
    {
        ErrorString(
            "Spectrum length must be a power of two from 64 to 8192, of an existing channel and window.");
        if (values && count > 0)
        {
            std::fill_n(values, count, 0.0f);
        }
        return kErrInvalidParam;
    }
    const size_t n = size_t(count);
    std::vector<float, KitAllocator<float, kMemoryDsp>> samples(n);
    WaveData(samples.data(), count, channel);
    using Bins = std::vector<std::complex<double>, KitAllocator<std::complex<double>, kMemoryDsp>>;
    Bins bins(n);
    for (int i = 0; i < count; ++i)
    {
        bins[size_t(i)] = samples[size_t(i)] * WindowWeight(window, i, count);
    }
    Transform(bins);
    for (int i = 0; i < count; ++i)
    {
        values[i] = float(2.0 * std::abs(bins[size_t(i)]) / count);
    }
    return kOk;
}
} // namespace vexel::kit
