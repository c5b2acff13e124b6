#pragma once

// Conversions between 32-bit floats and IEEE 754 binary16 halves, as vertex channels store
// them. Half to float is exact for every half (signed zeros, subnormals, infinities, NaN
// with its payload); float to half rounds to the nearest even and overflows to infinity.

#include <cstddef>
#include <cstdint>

float HalfToFloat(uint16_t half);
uint16_t FloatToHalf(float value);

// A strided channel of halves into a strided channel of floats: per vertex `components`
// halves (at most 4) become floats, and the destination's further components up to
// `destinationComponents` (at most 4) are set to 0. Uses the processor's half conversion
// where it has one; that quiets signalling NaNs, which the scalar form keeps as they are.
void ConvertHalfChannel(const uint8_t* source, uint32_t sourceStride, uint8_t* destination,
                        uint32_t destinationStride, uint32_t vertexCount, int components,
                        int destinationComponents);
void ConvertHalfChannelScalar(const uint8_t* source, uint32_t sourceStride, uint8_t* destination,
                              uint32_t destinationStride, uint32_t vertexCount, int components,
                              int destinationComponents);
