// The engine's built-in textures made and uploaded on the OpenGL ES 2.0 device over Mesa's
// llvmpipe (a 1 x 1 pbuffer of the benchmark's own): one InitializeBuiltinTextures, the
// thirteen textures and the slots, then the clean-up, untimed. The goal: at most 5 ms. Each
// round ends with glFinish, so the driver's uploads are inside the time.

#include <benchmark/benchmark.h>

#include <string>

#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/Testing/GLTestContext.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"

namespace
{
constexpr const EngineSubsystem* kBuiltinTexturesBenchmarkRows[] = {&kTexturesSubsystem};

void BM_InitializeBuiltinTextures(benchmark::State& state)
{
    static const bool started = (StartSceneRuntime(kBuiltinTexturesBenchmarkRows), true);
    (void)started;
    GLTestContext context;
    std::string error;
    if (!context.Create(2, 1, 1, error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    auto* device = static_cast<GfxDeviceGLES20*>(CreateGfxDeviceGLES20());
    SetGfxDevice(device);
    for (auto _ : state)
    {
        InitializeBuiltinTextures();
        GL().glFinish();
        state.PauseTiming();
        CleanupBuiltinTextures();
        GL().glFinish();
        state.ResumeTiming();
    }
    SetGfxDevice(nullptr);
    VEXEL_DELETE(device, kMemGfxDevice);
}
BENCHMARK(BM_InitializeBuiltinTextures)->Unit(benchmark::kMillisecond);
} // namespace
