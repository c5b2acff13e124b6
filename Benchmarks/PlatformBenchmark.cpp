// The platform layer's cached answers after their first call, each beside its 20 ns limit:
// the system language, the screen density and the device generation through the installed
// platform services.

#include <benchmark/benchmark.h>

#include "Runtime/Core/PlatformServices/PlatformServices.h"
#include "Runtime/Platform/DevicePlatformServices.h"
#include "Runtime/Platform/DeviceSettings.h"
#include "Runtime/Platform/SystemLanguage.h"

namespace
{
void BM_GetSystemLanguageCached(benchmark::State& state)
{
    GetSystemLanguage();
    for (auto _ : state)
        benchmark::DoNotOptimize(GetSystemLanguage());
    state.counters["limit_ns"] = 20.0;
}
BENCHMARK(BM_GetSystemLanguageCached);

void BM_GetScreenDPICached(benchmark::State& state)
{
    GetScreenDPI();
    for (auto _ : state)
        benchmark::DoNotOptimize(GetScreenDPI());
    state.counters["limit_ns"] = 20.0;
}
BENCHMARK(BM_GetScreenDPICached);

void BM_DeviceGenerationFromModelCached(benchmark::State& state)
{
    static DevicePlatformServices services;
    SetPlatformServices(&services);
    DeviceGenerationFromModel();
    for (auto _ : state)
        benchmark::DoNotOptimize(DeviceGenerationFromModel());
    SetPlatformServices(nullptr);
    state.counters["limit_ns"] = 20.0;
}
BENCHMARK(BM_DeviceGenerationFromModelCached);
} // namespace
