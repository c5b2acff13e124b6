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
// AVX2 is bit 5 of EBX in leaf 7, sub-leaf 0.
const bool kHasAVX2 = []
{
    unsigned eax, ebx, ecx, edx;
    return kHasAVX && __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) != 0 && (ebx & (1u << 5)) != 0;
}();
} // namespace

bool ProcessorHasF16C()
{
    return kHasF16C;
}

bool ProcessorHasAVX()
{
    return kHasAVX;
}

bool ProcessorHasAVX2()
{
    return kHasAVX2;
}
