// Property sheet lookups at 8, 32 and 128 entries: a hit in the sheet, a fall-through to the
// global sheet, a miss; and a built-in vector lookup. Each run times its own yardsticks on
// the same keys and reports ratios as counters: "vs_scan32" (a hit against a linear scan of
// 32 ints; goal at most 4), "vs_hit" (against a hit at the same size; goal for the global
// fall-through at most 2) and "vs_load" (a built-in lookup against a bare array load; goal
// at most 2).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"

using ShaderKit::PropertySheet;

namespace
{
constexpr int kBatch = 1024;
using Clock = std::chrono::steady_clock;

enum Mode
{
    kHit,
    kGlobal,
    kMiss
};

// Seconds spent running `body` over the batch.
template <typename Body> double TimeBatch(Body&& body)
{
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kBatch; ++i)
        body(i);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::vector<FastPropertyName> Names(const char* prefix, int count)
{
    std::vector<FastPropertyName> names(count);
    for (int i = 0; i < count; ++i)
        names[i].Init((prefix + std::to_string(i)).c_str());
    return names;
}

void BM_SheetLookup(benchmark::State& state)
{
    const int entries = static_cast<int>(state.range(0));
    const Mode mode = static_cast<Mode>(state.range(1));
    ShaderKit::CreateGlobalPropertySheet();
    PropertySheet sheet;
    const std::vector<FastPropertyName> own = Names("sheet", entries);
    const std::vector<FastPropertyName> global = Names("global", entries);
    const std::vector<FastPropertyName> missing = Names("missing", entries);
    for (int i = 0; i < entries; ++i)
    {
        sheet.SetVectorXYZW(own[i], 1, 2, 3, 4);
        ShaderKit::GetGlobalPropertySheet()->SetVectorXYZW(global[i], 1, 2, 3, 4);
    }
    const std::vector<FastPropertyName>& keys = mode == kHit ? own : mode == kGlobal ? global : missing;
    int32_t scanned[32];
    for (int i = 0; i < 32; ++i)
        scanned[i] = own[i % entries].index + i;

    double lookupTime = 0, hitTime = 0, scanTime = 0;
    for (auto _ : state)
    {
        lookupTime += TimeBatch(
            [&](int i)
            {
                PropertySource source;
                benchmark::DoNotOptimize(sheet.LookupVector(keys[i % entries], &source).x);
            });
        state.PauseTiming();
        hitTime += TimeBatch(
            [&](int i)
            {
                PropertySource source;
                benchmark::DoNotOptimize(sheet.LookupVector(own[i % entries], &source).x);
            });
        scanTime += TimeBatch(
            [&](int i)
            {
                const int32_t wanted = scanned[i % 32];
                int found = -1;
                for (int j = 0; j < 32; ++j)
                    if (scanned[j] == wanted)
                    {
                        found = j;
                        break;
                    }
                benchmark::DoNotOptimize(found);
            });
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.counters["vs_scan32"] = lookupTime / scanTime;
    state.counters["vs_hit"] = lookupTime / hitTime;
    ShaderKit::ReleaseGlobalPropertySheet();
}
BENCHMARK(BM_SheetLookup)->ArgsProduct({{8, 32, 128}, {kHit, kGlobal, kMiss}})->ArgNames({"entries", "mode"});

void BM_BuiltinLookup(benchmark::State& state)
{
    PropertySheet sheet;
    FastPropertyName time;
    time.Init("_Time");
    const std::vector<float> slots(kBatch, 1.0f);
    double lookupTime = 0, loadTime = 0;
    for (auto _ : state)
    {
        lookupTime += TimeBatch(
            [&](int)
            {
                PropertySource source;
                benchmark::DoNotOptimize(sheet.LookupVector(time, &source).x);
            });
        state.PauseTiming();
        loadTime += TimeBatch([&](int i) { benchmark::DoNotOptimize(slots[i]); });
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.counters["vs_load"] = lookupTime / loadTime;
}
BENCHMARK(BM_BuiltinLookup);
} // namespace
