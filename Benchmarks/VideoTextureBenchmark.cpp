// The camera texture's per-frame work on Mesa's llvmpipe. Goals:
// - The bottom-up copy of a 640 x 480 frame into the padded buffer (BM_CopyPixelBuffer): at
//   most 1.4 times a memcpy of the same bytes (BM_Memcpy).
// - The padding and the 641 x 481 sub-image upload of a 640 x 480 video on a device without
//   non-power-of-two textures (BM_VideoUpload/2, the OpenGL ES 2.0 device on a 1 x 1 pbuffer,
//   which takes the camera's BGRA layout as it is): at most 1.5 times a raw glTexSubImage2D of
//   the same rectangle on the same kind of context (BM_RawTexSubImage/2). The OpenGL ES 3.0
//   device has no BGRA layout and has the blitter move the channels of every frame first;
//   BM_VideoUpload/3 beside BM_RawTexSubImage/3 (RGBA bytes) shows what that costs. All wait
//   for the driver with glFinish and are timed by the wall clock.

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/WebCamTexture.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GraphicsCapsGLES.h"
#include "Runtime/GfxDevice/GLES/Testing/GLTestContext.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/opengles30/GfxDeviceGLES30.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Platform/Testing/FakeVideoCapture.h"

namespace
{
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr const EngineSubsystem* kVideoBenchmarkRows[] = {&kAudioSubsystem};

void StartOnce()
{
    static const bool started = []
    {
        StartSceneRuntime(kVideoBenchmarkRows);
        return true;
    }();
    (void)started;
}

// False, with the benchmark skipped, when no context of the OpenGL ES version can be made.
bool CreateContext(benchmark::State& state, GLTestContext& context, int api)
{
    std::string error;
    if (context.Create(api, 1, 1, error))
        return true;
    state.SkipWithError(error.c_str());
    return false;
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_CopyPixelBuffer(benchmark::State& state)
{
    GetGraphicsCaps().npotSupport = 0;
    const CaptureFramePtr frame = PatternFrame(kWidth, kHeight);
    std::vector<uint32_t> buffer(size_t(kWidth + 1) * (kHeight + 1));
    for (auto _ : state)
    {
        WebCamTexture::CopyPixelBuffer(*frame, buffer.data());
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(BM_CopyPixelBuffer)->Unit(benchmark::kMicrosecond);

void BM_Memcpy(benchmark::State& state)
{
    const CaptureFramePtr frame = PatternFrame(kWidth, kHeight);
    std::vector<uint8_t> buffer(frame->pixels.size());
    for (auto _ : state)
    {
        std::memcpy(buffer.data(), frame->pixels.data(), frame->pixels.size());
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond);

// The benchmark's argument is the OpenGL ES version of the context and the device.
void BM_VideoUpload(benchmark::State& state)
{
    StartOnce();
    const int api = static_cast<int>(state.range(0));
    GLTestContext context;
    if (!CreateContext(state, context, api))
        return;
    // The capabilities' fill and the device's notice of the BGRA conversion, once per upload
    // on OpenGL ES 3.0, are no news here.
    LogCapture quiet;
    if (api == 2)
        InitGraphicsCapsGLES20(GetGraphicsCaps());
    else
        InitGraphicsCapsGLES30(GetGraphicsCaps());
    GetGraphicsCaps().npotSupport = 0;
    GfxDevice* device = api == 2 ? CreateGfxDeviceGLES20() : CreateGfxDeviceGLES30();
    SetGfxDevice(device);
    auto* texture = static_cast<WebCamTexture*>(
        CreateObjectOfClass(ClassID::WebCamTexture, 0, kMemWebCam, kCreateObjectDefault));
    texture->Reset();
    texture->InitVideoMemory(kWidth, kHeight);
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        texture->UploadTextureData();
        GL().glFinish();
        state.SetIterationTime(Seconds(start));
    }
    DeleteObject(texture);
    SetGfxDevice(nullptr);
    VEXEL_DELETE(device, kMemGfxDevice);
    GetDataBufferPool().Clear();
}
BENCHMARK(BM_VideoUpload)->Arg(2)->Arg(3)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The camera's BGRA bytes where the context takes them (2), else RGBA (3).
void BM_RawTexSubImage(benchmark::State& state)
{
    const int api = static_cast<int>(state.range(0));
    GLTestContext context;
    if (!CreateContext(state, context, api))
        return;
    const GLFunctions& gl = GL();
    const std::vector<uint8_t> pixels(size_t(kWidth + 1) * (kHeight + 1) * 4, 0x80);
    GLuint name = 0;
    gl.glGenTextures(1, &name);
    gl.glBindTexture(GL_TEXTURE_2D, name);
    const GLenum layout = api == 2 ? GL_BGRA_EXT : GL_RGBA;
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GLint(layout), 1024, 512, 0, layout, GL_UNSIGNED_BYTE, nullptr);
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        gl.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWidth + 1, kHeight + 1, layout, GL_UNSIGNED_BYTE,
                           pixels.data());
        gl.glFinish();
        state.SetIterationTime(Seconds(start));
    }
    gl.glDeleteTextures(1, &name);
}
BENCHMARK(BM_RawTexSubImage)->Arg(2)->Arg(3)->UseManualTime()->Unit(benchmark::kMicrosecond);
} // namespace
