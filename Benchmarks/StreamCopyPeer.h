#pragma once

// The memory peer the particle benchmarks hold their passes against: the bytes a pass moves,
// half read and half written, copied in one block. Answers the bytes per second.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

inline double TimeStreamCopy(benchmark::State& state, size_t bytes)
{
    const size_t half = bytes / 2;
    std::vector<uint8_t> source(half, 1);
    std::vector<uint8_t> destination(half, 0);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        std::memcpy(destination.data(), source.data(), half);
        benchmark::ClobberMemory();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(2 * half));
    return static_cast<double>(state.iterations()) * static_cast<double>(2 * half) / seconds;
}
