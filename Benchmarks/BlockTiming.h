#pragma once
// The wall-clock time of one block of a benchmark's pass, for the benchmarks that time two
// sides in alternating blocks and print their ratio.
#include <chrono>

template <typename Pass> double TimeBlock(Pass pass)
{
    const auto start = std::chrono::steady_clock::now();
    pass();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
