// The main of every benchmark program. The engine's log goes to standard error, so that
// the report on standard output stays what was asked for (--benchmark_format=json parses).

#include <cstdio>

#include <benchmark/benchmark.h>

#include "Runtime/Core/Logging/LogAssert.h"

int main(int argc, char** argv)
{
    SetLogConsoleStream(stderr);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
