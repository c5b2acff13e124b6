// The main thread's part of a screenshot at super size 1 on a 1024 x 768 window with the
// null device's pattern: the read-back into the image and the hand-over to the worker.
// The PNG encode runs on the worker and is waited for outside the timing. Goal: 5 ms.
// Once a GL device exists the same figure is to be measured on Mesa.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "Runtime/Core/PlatformServices/LinuxPlatformServices.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Player/Engine/Screenshot.h"

namespace
{
void RunCaptures(benchmark::State& state, int32_t superSize)
{
    TemporaryFolder home("vexel-screenshot-benchmark");
    SetPlatformHomeFolder(home.Path());
    std::filesystem::create_directories(home.Path() + "/Documents");
    NullGfxDevice device;
    SetGfxDevice(&device);
    InitializeRenderManager();
    GetRenderManager()->SetWindowRect(Rectf{0.0f, 0.0f, 1024.0f, 768.0f});

    for (auto _ : state)
    {
        RequestScreenshot("benchmark.png", superSize);
        CaptureScreenshotIfPending();
        state.PauseTiming();
        WaitForScreenshotThread();
        state.ResumeTiming();
    }
    state.counters["goal_ms"] = 5.0;
    state.counters["screen_reads"] = device.GetScreenshotReadCount();

    CleanupRenderManager();
    SetGfxDevice(nullptr);
    SetPlatformHomeFolder("");
}

void BM_ScreenshotMainThread1024x768(benchmark::State& state)
{
    RunCaptures(state, 1);
}
BENCHMARK(BM_ScreenshotMainThread1024x768)->Unit(benchmark::kMillisecond)->Iterations(30);
} // namespace
