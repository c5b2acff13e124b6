// The platform shell: the time of one display-link tick on the headless host with the engine's
// frame left out (an engine whose frame does nothing), beside its 10 us limit and with its
// allocations counted (none allowed); the view's per-tick surface check with nothing changed,
// beside its 100 ns limit (no allocations); the present path of a 640 x 1136 surface rendered
// at half size with 4 samples (resolve, copy onto the system buffer, discards, then the
// window's scaled copy and swap), headless beside its 6 ms limit and in an X11 window at
// window scale 0.5 beside its 8 ms limit (skipped without a display server), each with the
// GPU's work finished; and 300 headless frames of the demo bundle in the player executable,
// start-up and shutdown included, beside their 3 s limit.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "Classes/Host/EglContext.h"
#include "Classes/Host/HeadlessHost.h"
#include "Classes/Host/X11Host.h"
#include "Classes/Vexel/AppController.h"
#include "Classes/Vexel/DisplayManager.h"
#include "Classes/Vexel/EngineFacade.h"
#include "Classes/Vexel/RenderingSurface.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles30/GfxDeviceGLES30.h"

namespace
{
// The engine with nothing in it: the benchmark measures the shell around the frame.
class IdleEngine final : public EngineFacade
{
public:
    void StartEngineWithoutGraphics(core::string_view) override {}
    void StartEngineGraphics() override {}
    void LoadFirstScene() override {}
    void RunPlayerFrame() override {}
    void RunLastFrameBeforePause() override {}
    void UpdateFrameInput() override {}
    void SetHostKeyState(core::string_view, bool) override {}
    void AddHostInputText(core::string_view) override {}
    void AddHostScrollDelta(float) override {}
    void SetPlayerPaused(bool) override {}
    void ShutdownPlayer() override {}
    int32_t DisplayLinkFrameRate() override { return 60; }
    int32_t GetRequestedOrientation() override { return 5; }
    void UpdateDisplayList(std::span<void* const>) override {}
    void StopFullScreenMovie() override {}
    void DetachCamerasFromSurface(RenderSurfaceHandle, RenderSurfaceHandle) override {}
    void UpdateSurfaceSize(int32_t width, int32_t height, int32_t) override { m_System = {width, height}; }
    void SetRenderedSize(int32_t, int32_t) override {}
    ScreenSize GetRequestedRenderSize() override { return m_System; }
    ScreenSize GetSystemSurfaceSize() override { return m_System; }
    bool Use32BitDisplayBuffer() override { return true; }
    bool Use24BitDepthBuffer() override { return true; }
    int32_t QualityAntiAliasing() override { return 0; }
    bool IsOrientationAllowed(int32_t) override { return true; }
    void FinishGPUWork() override {}

private:
    ScreenSize m_System;
};

constexpr Screen kScreen{.pixelWidth = 640, .pixelHeight = 1136, .scale = 2.0f};

struct StartedShell
{
    HeadlessHost host{kScreen.pixelWidth, kScreen.pixelHeight};
    IdleEngine engine;
    AppController controller{host, engine, kScreen, ""};
    bool started = false;
};

// The shell's launch is one-way per process (the display manager, the callback tables): the
// benchmarks share one.
StartedShell& GetStartedShell()
{
    static StartedShell* shell = []
    {
        auto* made = new StartedShell;
        made->controller.DidFinishLaunching({});
        made->controller.DidBecomeActive();
        made->host.GetRunLoop().RunOnePass();
        made->started = made->host.CreateMainContext(3) != 0;
        return made;
    }();
    return *shell;
}

void BM_ShellTickWithoutPlayerLoop(benchmark::State& state)
{
    StartedShell& shell = GetStartedShell();
    HeadlessHost& host = shell.host;
    AppController& controller = shell.controller;
    if (!shell.started)
    {
        state.SkipWithError("no headless context");
        return;
    }
    int64_t ticks = 0;
    controller.SetFrameObserver([&ticks] { ++ticks; });
    for (int warm = 0; warm < 100; ++warm)
        host.GetRunLoop().RunOnePass();
    ticks = 0;
    const uint64_t before = GetAllocationCount();
    for (auto _ : state)
        host.GetRunLoop().RunOnePass();
    const uint64_t allocations = GetAllocationCount() - before;
    state.counters["limit_us"] = 10.0;
    state.counters["ticks_per_pass"] = static_cast<double>(ticks) / static_cast<double>(state.iterations());
    state.counters["allocations_per_tick"] =
        AllocationCountingAvailable() ? static_cast<double>(allocations) / static_cast<double>(ticks) : -1.0;
}
BENCHMARK(BM_ShellTickWithoutPlayerLoop)->Unit(benchmark::kMicrosecond);

void BM_RecreateGLESSurfaceIfNeededWithNothingChanged(benchmark::State& state)
{
    StartedShell& shell = GetStartedShell();
    VexelView& view = *shell.controller.GetVexelView();
    DisplayConnection& display = *shell.controller.GetMainDisplay();
    view.RecreateGLESSurfaceIfNeeded();
    const int32_t builds = display.GetSurfaceBuildCount();
    const uint64_t before = GetAllocationCount();
    for (auto _ : state)
        view.RecreateGLESSurfaceIfNeeded();
    const uint64_t allocations = GetAllocationCount() - before;
    if (display.GetSurfaceBuildCount() != builds)
        state.SkipWithError("the check rebuilt the surface");
    state.counters["limit_ns"] = 100.0;
    state.counters["allocations_per_check"] =
        AllocationCountingAvailable()
            ? static_cast<double>(allocations) / static_cast<double>(state.iterations())
            : -1.0;
}
BENCHMARK(BM_RecreateGLESSurfaceIfNeededWithNothingChanged);

// Presents the surface on the context until the state ends: the surface rendered at half
// the drawable's size with 4 samples on API 3, the least device as the engine's.
void RunPresentPath(benchmark::State& state, EglContext& context, int32_t windowWidth, int32_t windowHeight)
{
    GfxDevice* device = CreateGfxDeviceGLES30();
    SetGfxDevice(device);
    SetSurfaceGLFeatures(DetectSurfaceGLFeatures(3));
    Drawable drawable;
    VexelRenderingSurface surface{.layer = &drawable, .context = &context};
    RecreateRenderingSurface(surface, {4, 320, 568, true, true}, 640, 1136);
    for (auto _ : state)
    {
        PreparePresentRenderingSurface(surface, &context);
        context.PresentFramebuffer(surface.systemFB, 640, 1136, windowWidth, windowHeight);
        glFinish();
    }
    DestroyAllRenderingSurfaceGroups(surface);
    SetGfxDevice(nullptr);
    VEXEL_DELETE(device, kMemGfxDevice);
}

void BM_PresentPathHeadless(benchmark::State& state)
{
    EglContext context;
    if (!context.CreateHeadless(3, 640, 1136) || context.GetClientVersion() != 3)
    {
        state.SkipWithError("no headless OpenGL ES 3 context");
        return;
    }
    RunPresentPath(state, context, 640, 1136);
    state.counters["limit_ms"] = 6.0;
}
BENCHMARK(BM_PresentPathHeadless)->Unit(benchmark::kMillisecond);

void BM_PresentPathX11AtHalfScale(benchmark::State& state)
{
    core::string description;
    const std::unique_ptr<X11Host> host = X11Host::Open(640, 1136, 0.5f, 2.0f, description);
    if (host == nullptr)
    {
        state.SkipWithError("no display server");
        return;
    }
    if (host->CreateMainContext(3) != 3)
    {
        state.SkipWithError("no OpenGL ES 3 context on the window");
        return;
    }
    RunPresentPath(state, host->GetContext(), 320, 568);
    state.counters["limit_ms"] = 8.0;
}
BENCHMARK(BM_PresentPathX11AtHalfScale)->Unit(benchmark::kMillisecond);

// The player run in a child process, its console sent to /dev/null; its wall time.
bool RunPlayerOnce(double& seconds)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0)
    {
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        setenv("DISPLAY", "", 1);
        setenv("VEXEL_SYSLOG", "file:/dev/null", 1);
        execl(VEXEL_PLAYER, VEXEL_PLAYER, "--headless", "--bundle", VEXEL_DEMO_BUNDLE, "--home",
              VEXEL_DEMO_HOME, "--frames", "300", "-batchmode", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_Player300HeadlessFramesOfTheDemo(benchmark::State& state)
{
    for (auto _ : state)
    {
        double seconds = 0.0;
        if (!RunPlayerOnce(seconds))
        {
            state.SkipWithError("the player did not end with status 0");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["limit_s"] = 3.0;
}
BENCHMARK(BM_Player300HeadlessFramesOfTheDemo)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
} // namespace
