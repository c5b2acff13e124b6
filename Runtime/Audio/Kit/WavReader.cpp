/*
 * Finds the samples inside a RIFF WAVE source and turns little-endian PCM into floats.
 * ReadWavLayout walks the chunks through a read callback, so the source need not be in memory, and
 * records the format, channels, rate, data offset and frame count without reading a sample. The
 * format it records is the one SampleBytes and PcmToFloat take. The format chunk must come before
 * the data chunk, and the walk stops at the first data chunk.
 */
#include "Runtime/Audio/Kit/WavReader.h"

#include <cstring>

namespace vexel::kit
{
namespace
{
// Built byte by byte, so neither alignment nor the host's byte order matters.
uint32_t Le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t Le16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagFloat = 3;
constexpr uint16_t kTagExtensible = 0xFFFE;
constexpr int kMaxChannels = 16;

// Pairs it does not know, such as 64-bit float, give kFormatNone, which ReadWavLayout reports as
// kErrFormat.
SoundFormat FormatOf(uint16_t tag, int bits)
{
    if (tag == kTagFloat)
    {
        return bits == 32 ? kFormatPcmFloat : kFormatNone;
    }
    if (tag != kTagPcm)
    {
        return kFormatNone;
    }
    switch (bits)
    {
    case 8:
        return kFormatPcm8;
    case 16:
        return kFormatPcm16;
    case 24:
        return kFormatPcm24;
    case 32:
        return kFormatPcm32;
    default:
        return kFormatNone;
    }
}
} // namespace

// Gives 0 for any other format, so check before dividing by it.
int SampleBytes(SoundFormat format)
{
    switch (format)
    {
    case kFormatPcm8:
        return 1;
    case kFormatPcm16:
        return 2;
    case kFormatPcm24:
        return 3;
    case kFormatPcm32:
    case kFormatPcmFloat:
        return 4;
    default:
        return 0;
    }
}

// On failure the layout may be partly filled, so use it only after kOk.
Result ReadWavLayout(ByteReader read, void* context, uint64_t size, PcmLayout* layout)
{
    uint8_t riff[12];
    if (size < sizeof(riff) || !read(context, 0, riff, sizeof(riff)))
    {
        return kErrFormat;
    }
    if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
    {
        return kErrFormat;
    }
    bool haveFormat = false;
    uint16_t tag = 0;
    int bits = 0;
    uint64_t offset = 12;
    while (offset + 8 <= size)
    {
        uint8_t header[8];
        if (!read(context, offset, header, sizeof(header)))
        {
            return kErrFileBad;
        }
        const uint64_t chunkSize = Le32(header + 4);
        const uint64_t body = offset + 8;
        if (std::memcmp(header, "fmt ", 4) == 0)
        {
            // The format chunk must lie wholly in the source; only the data chunk may be cut.
            uint8_t fmt[40] = {};
            // The loop condition keeps body within size, so the subtraction cannot wrap. At most
            // 40 bytes are read, and a shorter chunk leaves the rest zero.
            if (chunkSize < 16 || chunkSize > size - body ||
                !read(context, body, fmt, size_t(chunkSize < sizeof(fmt) ? chunkSize : sizeof(fmt))))
            {
                return kErrFileBad;
            }
            tag = Le16(fmt);
            layout->channels = Le16(fmt + 2);
            const uint32_t rate = Le32(fmt + 4);
            // Compared unsigned, before the cast to int, so a huge rate cannot turn negative and
            // slip past.
            if (rate < uint32_t(kMinWavFrequency) || rate > uint32_t(kMaxWavFrequency))
            {
                return kErrFileBad;
            }
            layout->frequency = int(rate);
            bits = Le16(fmt + 14);
            if (tag == kTagExtensible)
            {
                // The sub-format's first two bytes lie at 24 and 25, so the chunk needs at least
                // 26.
                if (chunkSize < 26)
                {
                    return kErrFileBad;
                }
                tag = Le16(fmt + 24); // the first two bytes of the sub-format identifier
            }
            haveFormat = true;
        }
        else if (std::memcmp(header, "data", 4) == 0)
        {
            if (!haveFormat)
            {
                return kErrFileBad;
            }
            layout->format = FormatOf(tag, bits);
            if (layout->format == kFormatNone)
            {
                return kErrFormat;
            }
            if (layout->channels < 1 || layout->channels > kMaxChannels)
            {
                return kErrFileBad;
            }
            const uint64_t available = size - body;
            // Cut data is accepted: with 4-byte frames, 403 bytes left give 100 frames and the odd
            // 3 are dropped.
            const uint64_t bytes = chunkSize < available ? chunkSize : available;
            layout->dataOffset = body;
            layout->frames = bytes / uint64_t(layout->FrameBytes());
            return layout->frames > 0 ? kOk : kErrFileBad;
        }
        // Chunks are padded to an even length: one of 5 bytes takes up 6. The 64-bit offset cannot
        // wrap on a 32-bit chunk size.
        offset = body + chunkSize + (chunkSize & 1);
    }
    return kErrFileBad;
}

// `samples` counts single values, so pass frames times channels.
void PcmToFloat(const void* source, SoundFormat format, size_t samples, float* target)
{
    const uint8_t* p = static_cast<const uint8_t*>(source);
    for (size_t i = 0; i < samples; ++i)
    {
        switch (format)
        {
        case kFormatPcm8:
            // 8-bit WAV is unsigned with its middle at 128: 0 gives -1 and 255 about 0.992.
            target[i] = (float(p[i]) - 128.0f) / 128.0f;
            break;
        case kFormatPcm16:
            target[i] = float(int16_t(Le16(p + 2 * i))) / 32768.0f;
            break;
        case kFormatPcm24:
        {
            const uint8_t* s = p + 3 * i;
            // Placing the bytes at the top and shifting back extends the sign: FF FF FF becomes
            // -1.
            const int32_t v = int32_t(uint32_t(s[0]) << 8 | uint32_t(s[1]) << 16 | uint32_t(s[2]) << 24) >> 8;
            target[i] = float(v) / 8388608.0f;
            break;
        }
        case kFormatPcm32:
            target[i] = float(double(int32_t(Le32(p + 4 * i))) / 2147483648.0);
            break;
        case kFormatPcmFloat:
            // Copied because the source may be unaligned; values beyond -1 to 1 pass unchanged.
            std::memcpy(&target[i], p + 4 * i, 4);
            break;
        default:
            target[i] = 0.0f;
            break;
        }
    }
}
} // namespace vexel::kit
