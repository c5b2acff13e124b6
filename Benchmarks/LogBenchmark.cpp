// The cost of one short message through the sink to a capturing print hook.

#include <benchmark/benchmark.h>

#include <cstdarg>
#include <cstdio>

#include "Runtime/Core/Logging/LogAssert.h"

namespace
{
char g_Sink[256];

int CapturingPrintHook(int, const char* format, va_list args)
{
    vsnprintf(g_Sink, sizeof(g_Sink), format, args);
    return 0;
}

void BM_LogShortMessageToCapturingHook(benchmark::State& state)
{
    SetLogPrintHook(&CapturingPrintHook);
    for (auto _ : state)
    {
        LogDebugString("Short message", 0, "File.cpp", 12, kLogLog, 0, 0);
        benchmark::DoNotOptimize(g_Sink);
    }
    SetLogPrintHook(nullptr);
}
BENCHMARK(BM_LogShortMessageToCapturingHook);
} // namespace
