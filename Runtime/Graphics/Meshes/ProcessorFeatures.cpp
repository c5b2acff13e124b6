#include "Runtime/Graphics/Meshes/ProcessorFeatures.h"

#include <cpuid.h>

#include <cstdint>

namespace
{
constexpr uint32_t kOSXSAVE = 1u << 27;
constexpr uint32_t kAVX = 1u << 28;
constexpr uint32_t kF16C = 1u << 29;

uint32_t FeatureBits()
{
    unsigned eax, ebx, ecx, edx;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 ? ecx : 0;
}

// The operating system saves the SSE and AVX register state (XCR0 bits 1 and 2).
bool SavesAVXState()
{
    uint32_t low, high;
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (low & 6) == 6;
}

const bool kHasAVX = []
{
    const uint32_t bits = FeatureBits();
    return (bits & (kAVX | kOSXSAVE)) == (kAVX | kOSXSAVE) && SavesAVXState();
}();
// F16C instructions use the VEX encoding, so they need the AVX state too.
const bool kHasF16C = kHasAVX && (FeatureBits() & kF16C) != 0;
} // namespace

bool ProcessorHasF16C()
{
    return kHasF16C;
}

bool ProcessorHasAVX()
{
    return kHasAVX;
}
