/*
 * Converts between halves and floats by integer work on their bit patterns, and converts whole
 * strided vertex channels from halves to floats. ConvertHalfChannel chooses once per call between
 * the F16C loop and the scalar loop built on HalfToFloat. Both access vertex data through memcpy
 * or unaligned loads and stores, so strides need no particular alignment, and both fill missing
 * components with 0.
 */
#include "Runtime/Graphics/Meshes/HalfFloat.h"

#include <immintrin.h>

#include <cstring>

#include "Runtime/Graphics/Meshes/ProcessorFeatures.h"

namespace
{
// Copying the bytes avoids the undefined behaviour of reading a float through an integer pointer.
uint32_t FloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

float BitsToFloat(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

// The target attribute enables F16C for this function alone, so it may run only after
// ProcessorHasF16C has answered true.
__attribute__((target("f16c"))) void ConvertHalfChannelF16C(const uint8_t* source, uint32_t sourceStride,
                                                            uint8_t* destination, uint32_t destinationStride,
                                                            uint32_t vertexCount, int components,
                                                            int destinationComponents)
{
    if (components == 4 && destinationComponents == 4)
    {
        // The common case (normals and tangents of the reduced layouts) without per-vertex tests.
        for (uint32_t v = 0; v < vertexCount; ++v)
        {
            // Loads exactly 8 bytes, the four halves, so the last vertex is not read past its end.
            const __m128i halves =
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(source + size_t(v) * sourceStride));
            _mm_storeu_ps(reinterpret_cast<float*>(destination + size_t(v) * destinationStride),
                          _mm_cvtph_ps(halves));
        }
        return;
    }
    const size_t destinationBytes = size_t(destinationComponents) * 4;
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        const uint8_t* from = source + size_t(v) * sourceStride;
        uint8_t* to = destination + size_t(v) * destinationStride;
        __m128i halves;
        if (components == 4)
        {
            halves = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from));
        }
        else
        {
            // Only the halves present are copied, which keeps the read inside the channel. The
            // lanes left at zero convert to 0.0f and become the fill for further components.
            uint64_t packed = 0;
            std::memcpy(&packed, from, size_t(components) * 2);
            halves = _mm_cvtsi64_si128(static_cast<long long>(packed));
        }
        const __m128 floats = _mm_cvtph_ps(halves);
        if (destinationComponents == 4)
        {
            _mm_storeu_ps(reinterpret_cast<float*>(to), floats);
        }
        else
        {
            // A full 16-byte store would overwrite whatever follows a narrower channel, so the
            // floats go through a local array.
            float out[4];
            _mm_storeu_ps(out, floats);
            std::memcpy(to, out, destinationBytes);
        }
    }
}

} // namespace

float HalfToFloat(uint16_t half)
{
    const uint32_t sign = uint32_t(half & 0x8000) << 16;
    const uint32_t exponent = (half >> 10) & 0x1f;
    uint32_t mantissa = half & 0x3ff;
    if (exponent == 0x1f)
        return BitsToFloat(sign | 0x7f800000 | (mantissa << 13));
    // 112 is the difference of the exponent biases, 127 - 15. For 0x3c00 the exponent 15 becomes
    // 127 and the result is 0x3f800000, which is 1.0.
    if (exponent != 0)
        return BitsToFloat(sign | ((exponent + 112) << 23) | (mantissa << 13));
    if (mantissa == 0)
        return BitsToFloat(sign);
    // Subnormal: shift the mantissa up until its leading one becomes the implicit bit.
    uint32_t shiftedExponent = 113;
    // For the smallest half, 0x0001, ten shifts bring the bit to 0x400 and the exponent to 103,
    // giving 2^-24. A zero mantissa would loop forever, hence the return above.
    while ((mantissa & 0x400) == 0)
    {
        mantissa <<= 1;
        --shiftedExponent;
    }
    return BitsToFloat(sign | (shiftedExponent << 23) | ((mantissa & 0x3ff) << 13));
}

uint16_t FloatToHalf(float value)
{
    const uint32_t bits = FloatBits(value);
    const uint16_t sign = static_cast<uint16_t>((bits >> 16) & 0x8000);
    const uint32_t magnitude = bits & 0x7fffffff;
    // Setting the quiet bit (0x200) keeps a NaN whose upper payload bits are all zero from turning
    // into infinity.
    if (magnitude > 0x7f800000)
        return static_cast<uint16_t>(sign | 0x7e00 | ((magnitude >> 13) & 0x3ff));
    // 0x477ff000 is 65520, halfway between the largest half, 65504, and 65536; the tie goes to
    // infinity.
    if (magnitude >= 0x477ff000)
        return static_cast<uint16_t>(sign | 0x7c00);
    // 0x38800000 is 2^-14, the smallest normal half. Below 2^-25 (0x33000000) the result is a
    // signed zero, so the shift further down stays between 14 and 24. For 2^-24 the exponent is
    // 103, the shift 23 and the result 1. Rounding up to 0x400 is correct as it stands: that is
    // the smallest normal half.
    if (magnitude < 0x38800000)
    {
        // Subnormal half (or zero): the value in units of 2^-24, rounded to the nearest even.
        if (magnitude < 0x33000000)
            return sign;
        const uint32_t exponent = magnitude >> 23;
        const uint32_t mantissa = (magnitude & 0x7fffff) | 0x800000;
        const uint32_t shift = 126 - exponent;
        uint32_t result = mantissa >> shift;
        const uint32_t remainder = mantissa & ((1u << shift) - 1);
        const uint32_t halfway = 1u << (shift - 1);
        if (remainder > halfway || (remainder == halfway && (result & 1) != 0))
            ++result;
        return static_cast<uint16_t>(sign | result);
    }
    // Removes the bias difference in place: 1.0 gives 0x1fc00 - 0x1c000 = 0x3c00. A round-up that
    // overflows the mantissa carries into the exponent, which is the right next value.
    uint32_t result = ((magnitude >> 13) - (112u << 10));
    const uint32_t remainder = magnitude & 0x1fff;
    if (remainder > 0x1000 || (remainder == 0x1000 && (result & 1) != 0))
        ++result;
    return static_cast<uint16_t>(sign | result);
}

void ConvertHalfChannelScalar(const uint8_t* source, uint32_t sourceStride, uint8_t* destination,
                              uint32_t destinationStride, uint32_t vertexCount, int components,
                              int destinationComponents)
{
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        uint16_t halves[4];
        // The local arrays hold four entries, so neither component count may exceed 4.
        std::memcpy(halves, source + size_t(v) * sourceStride, size_t(components) * 2);
        float out[4] = {};
        for (int i = 0; i < components; ++i)
            out[i] = HalfToFloat(halves[i]);
        std::memcpy(destination + size_t(v) * destinationStride, out, size_t(destinationComponents) * 4);
    }
}

void ConvertHalfChannel(const uint8_t* source, uint32_t sourceStride, uint8_t* destination,
                        uint32_t destinationStride, uint32_t vertexCount, int components,
                        int destinationComponents)
{
    if (ProcessorHasF16C())
        ConvertHalfChannelF16C(source, sourceStride, destination, destinationStride, vertexCount, components,
                               destinationComponents);
    else
        ConvertHalfChannelScalar(source, sourceStride, destination, destinationStride, vertexCount,
                                 components, destinationComponents);
}
