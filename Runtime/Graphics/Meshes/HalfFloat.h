#pragma once

// Conversions between 32-bit floats and IEEE 754 binary16 halves, as vertex channels store
// them. Half to float is exact for every half (signed zeros, subnormals, infinities, NaN
// with its payload); float to half rounds to the nearest even and overflows to infinity.

#include <cstddef>
#include <cstdint>

float HalfToFloat(uint16_t half);
uint16_t FloatToHalf(float value);

// count halves (at most 4) into floats. Uses the processor's half conversion where it has
// one; that quiets signalling NaNs, which the scalar path keeps as they are.
void HalfsToFloats(const uint16_t* source, float* destination, int count);

// True when HalfsToFloats uses the processor's instructions.
bool HasHardwareHalfConversion();
