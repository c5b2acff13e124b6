// The data builder on descriptions with many external files, parsed and built in memory:
// one file that declares every external, and one file whose game object names each
// external through a reference from its component list, as a large folder's cross-file
// references do. The goal is well under 1 s for 100,000 externals, and time linear in
// their number. On a shared machine the CPU time is the figure to quote. Building the
// description's text is not timed.

#include <benchmark/benchmark.h>

#include <string>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Tools/DataBuilder/DataBuilder.h"
#include "Tools/DataBuilder/DataBuilderRuntime.h"

namespace
{
std::string ExternalName(int64_t index)
{
    return "shared" + std::to_string(index) + ".assets";
}

std::string DeclaredExternals(int64_t count)
{
    std::string text = "file \"mainData\"\n";
    for (int64_t i = 0; i < count; ++i)
        text += "external \"" + ExternalName(i) + "\"\n";
    return text + "object GameObject hero\n";
}

std::string ReferencedExternals(int64_t count)
{
    std::string text = "file \"mainData\"\nobject GameObject hero\n  m_Component = [";
    for (int64_t i = 0; i < count; ++i)
        text +=
            (i == 0 ? "" : ",\n    ") + std::string("{ first = 4, second = &\"") + ExternalName(i) + "\":1 }";
    return text + "]\n";
}

void BuildDescription(benchmark::State& state, const std::string& text)
{
    // As in the tool: the engine's allocators rather than its start-up heap.
    static const bool started = []
    {
        MemoryManagerThreadInitialize(0);
        StartDataBuilderRuntime();
        return true;
    }();
    benchmark::DoNotOptimize(started);
    for (auto _ : state)
    {
        DataBuilder builder;
        core::string error;
        core::vector<BuiltFile> files;
        if (!builder.AddDescription(text, "externals.vdesc", error) || !builder.Build(files, error))
        {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(files.data());
    }
    state.counters["externals"] = static_cast<double>(state.range(0));
}

void BM_DeclaredExternals(benchmark::State& state)
{
    BuildDescription(state, DeclaredExternals(state.range(0)));
}

void BM_ReferencedExternals(benchmark::State& state)
{
    BuildDescription(state, ReferencedExternals(state.range(0)));
}
} // namespace

BENCHMARK(BM_DeclaredExternals)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_ReferencedExternals)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
