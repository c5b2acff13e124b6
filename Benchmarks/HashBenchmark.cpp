// Throughput of the two MurmurHash variants over a 64 KiB buffer, in bytes per second
// (the goal for MurmurHash2A is at least 2 GB/s).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Runtime/Core/Utilities/Hash.h"

namespace
{
// Fills a buffer with repeatable pseudo-random bytes and times each hash over it. Each benchmark
// builds its buffer before the timed loop, so only hashing is measured, and both hash identical
// data.
constexpr size_t kBufferSize = 64 * 1024;

std::vector<unsigned char> MakeBuffer()
{
    std::vector<unsigned char> buffer(kBufferSize);
    uint32_t state = 0x12345678u;
    for (unsigned char& byte : buffer)
    {
        // The product wraps modulo 2^32, which unsigned arithmetic defines. The byte comes from
        // the top bits because the low bits of such a generator repeat quickly: the lowest one
        // merely alternates.
        state = state * 1664525u + 1013904223u;
        byte = static_cast<unsigned char>(state >> 24);
    }
    return buffer;
}

void BM_MurmurHash2A_64KiB(benchmark::State& state)
{
    const std::vector<unsigned char> buffer = MakeBuffer();
    for (auto _ : state)
        benchmark::DoNotOptimize(MurmurHash2A(buffer.data(), buffer.size(), 0x9747b28cu));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBufferSize);
}
BENCHMARK(BM_MurmurHash2A_64KiB);

void BM_MurmurHash64A_64KiB(benchmark::State& state)
{
    const std::vector<unsigned char> buffer = MakeBuffer();
    for (auto _ : state)
        benchmark::DoNotOptimize(MurmurHash64A(buffer.data(), buffer.size(), 0xDEADBEEF186726FEull));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBufferSize);
}
BENCHMARK(BM_MurmurHash64A_64KiB);
} // namespace
