// Textures on the OpenGL ES 3.0 device over Mesa's llvmpipe, each beside the bare GL calls
// that do the same work, on a surfaceless context of the benchmark's own:
// - switching the target between two 256 x 256 render textures (RenderTexture::SetActive)
//   against glBindFramebuffer + glViewport between two framebuffers: at most 1.2 times;
// - GrabPixels of 1024 x 1024 from the current target against one glCopyTexSubImage2D: at
//   most 1.1 times;
// - Apply of a cube map of six 512 x 512 RGBA32 faces against six glTexImage2D: at most 1.1
//   times;
// - Apply of a 64 x 64 x 64 RGBA32 volume texture against one glTexImage3D: at most 1.1 times.
// Loops that give the driver work end with glFinish, so that work is inside the time.

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <string>
#include <vector>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/GfxDevice/GLES/Testing/GLTestContext.h"
#include "Runtime/GfxDevice/opengles30/GfxDeviceGLES30.h"
#include "Runtime/Graphics/Textures/Cubemap.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/Texture3D.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"

namespace
{
constexpr const EngineSubsystem* kTextureGLES30BenchmarkRows[] = {&kTexturesSubsystem};

constexpr int kSwitchSize = 256;
constexpr int kGrabSize = 1024;
constexpr int kFaceSize = 512;
constexpr int kVolumeSize = 64;

// The context, the object model with the texture classes and the device, once per process.
struct DeviceEnvironment
{
    DeviceEnvironment()
    {
        ready = context.Create(3, 64, 64, error);
        if (!ready)
            return;
        StartSceneRuntime(kTextureGLES30BenchmarkRows);
        device = CreateGfxDeviceGLES30();
        SetGfxDevice(device);
    }

    GLTestContext context;
    std::string error;
    bool ready = false;
    GfxDevice* device = nullptr;
};

bool Ready(benchmark::State& state)
{
    static DeviceEnvironment environment;
    if (!environment.ready)
        state.SkipWithError(environment.error.c_str());
    return environment.ready;
}

template <class T> T* NewObject(int32_t classID)
{
    auto* object = static_cast<T*>(CreateObjectOfClass(classID, 0, kMemTexture, kCreateObjectDefault));
    object->Reset();
    object->PostLoad(kPostLoadCreatedAtRunTime);
    return object;
}

RenderTexture* NewCreatedRenderTexture(int size)
{
    auto* texture = NewObject<RenderTexture>(ClassID::RenderTexture);
    texture->SetWidth(size);
    texture->SetHeight(size);
    texture->Create();
    return texture;
}

// A framebuffer with an RGBA8 texture of the size as its colour and, as a render texture's
// default, a 24-bit depth and 8-bit stencil texture when asked.
struct BareTarget
{
    BareTarget(int size, bool depthStencil)
    {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        if (!depthStencil)
            return;
        glGenTextures(1, &depth);
        glBindTexture(GL_TEXTURE_2D, depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, size, size, 0, GL_DEPTH_STENCIL,
                     GL_UNSIGNED_INT_24_8, nullptr);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
    }
    ~BareTarget()
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &depth);
        glDeleteTextures(1, &texture);
    }
    GLuint texture = 0;
    GLuint depth = 0;
    GLuint framebuffer = 0;
};

void BM_RenderTextureSwitch(benchmark::State& state)
{
    if (!Ready(state))
        return;
    RenderTexture* first = NewCreatedRenderTexture(kSwitchSize);
    RenderTexture* second = NewCreatedRenderTexture(kSwitchSize);
    for (auto _ : state)
    {
        RenderTexture::SetActive(first);
        RenderTexture::SetActive(second);
    }
    RenderTexture::SetActive(nullptr);
    glFinish();
    DeleteObject(first);
    DeleteObject(second);
    state.SetItemsProcessed(int64_t(state.iterations()) * 2);
}
BENCHMARK(BM_RenderTextureSwitch);

void BM_BareFramebufferSwitch(benchmark::State& state)
{
    if (!Ready(state))
        return;
    BareTarget first(kSwitchSize, true), second(kSwitchSize, true);
    for (auto _ : state)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, first.framebuffer);
        glViewport(0, 0, kSwitchSize, kSwitchSize);
        glBindFramebuffer(GL_FRAMEBUFFER, second.framebuffer);
        glViewport(0, 0, kSwitchSize, kSwitchSize);
    }
    glFinish();
    state.SetItemsProcessed(int64_t(state.iterations()) * 2);
}
BENCHMARK(BM_BareFramebufferSwitch);

void BM_RenderTextureGrabPixels(benchmark::State& state)
{
    if (!Ready(state))
        return;
    RenderTexture* source = NewCreatedRenderTexture(kGrabSize);
    RenderTexture* destination = NewCreatedRenderTexture(kGrabSize);
    RenderTexture::SetActive(source);
    for (auto _ : state)
    {
        destination->GrabPixels(0, 0, kGrabSize, kGrabSize);
        glFinish();
    }
    RenderTexture::SetActive(nullptr);
    DeleteObject(source);
    DeleteObject(destination);
    state.SetBytesProcessed(int64_t(state.iterations()) * kGrabSize * kGrabSize * 4);
}
BENCHMARK(BM_RenderTextureGrabPixels)->Unit(benchmark::kMicrosecond);

void BM_BareCopyTexSubImage2D(benchmark::State& state)
{
    if (!Ready(state))
        return;
    BareTarget source(kGrabSize, false), destination(kGrabSize, false);
    glBindFramebuffer(GL_FRAMEBUFFER, source.framebuffer);
    for (auto _ : state)
    {
        glBindTexture(GL_TEXTURE_2D, destination.texture);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, kGrabSize, kGrabSize);
        glFinish();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kGrabSize * kGrabSize * 4);
}
BENCHMARK(BM_BareCopyTexSubImage2D)->Unit(benchmark::kMicrosecond);

constexpr int64_t kCubeBytes = int64_t{kFaceSize} * kFaceSize * 4 * 6;

void BM_CubemapApply(benchmark::State& state)
{
    if (!Ready(state))
        return;
    auto* cubemap = NewObject<Cubemap>(ClassID::Cubemap);
    cubemap->InitTexture(kFaceSize, kFaceSize, kTexFormatRGBA32, 0, 6);
    for (auto _ : state)
    {
        cubemap->Apply(false, false);
        glFinish();
    }
    DeleteObject(cubemap);
    state.SetBytesProcessed(int64_t(state.iterations()) * kCubeBytes);
}
BENCHMARK(BM_CubemapApply)->Unit(benchmark::kMillisecond);

void BM_BareCubeTexImage2D(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const std::vector<uint8_t> pixels(size_t(kCubeBytes), 0xCD);
    const size_t faceBytes = pixels.size() / 6;
    GLuint name = 0;
    glGenTextures(1, &name);
    for (auto _ : state)
    {
        glBindTexture(GL_TEXTURE_CUBE_MAP, name);
        for (int face = 0; face < 6; ++face)
            glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA, kFaceSize, kFaceSize, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, pixels.data() + face * faceBytes);
        glFinish();
    }
    glDeleteTextures(1, &name);
    state.SetBytesProcessed(int64_t(state.iterations()) * kCubeBytes);
}
BENCHMARK(BM_BareCubeTexImage2D)->Unit(benchmark::kMillisecond);

constexpr int64_t kVolumeBytes = int64_t{kVolumeSize} * kVolumeSize * kVolumeSize * 4;

void BM_Texture3DApply(benchmark::State& state)
{
    if (!Ready(state))
        return;
    auto* volume = NewObject<Texture3D>(ClassID::Texture3D);
    volume->InitTexture(kVolumeSize, kVolumeSize, kVolumeSize, kTexFormatRGBA32, false);
    for (auto _ : state)
    {
        volume->Apply(false);
        glFinish();
    }
    DeleteObject(volume);
    state.SetBytesProcessed(int64_t(state.iterations()) * kVolumeBytes);
}
BENCHMARK(BM_Texture3DApply)->Unit(benchmark::kMicrosecond);

void BM_BareTexImage3D(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const std::vector<uint8_t> pixels(size_t(kVolumeBytes), 0xCD);
    GLuint name = 0;
    glGenTextures(1, &name);
    for (auto _ : state)
    {
        // The sized internal format the OpenGL ES 3.0 device asks for RGBA32, so both sides
        // make the driver do the same conversion.
        glBindTexture(GL_TEXTURE_3D, name);
        glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA8, kVolumeSize, kVolumeSize, kVolumeSize, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, pixels.data());
        glFinish();
    }
    glDeleteTextures(1, &name);
    state.SetBytesProcessed(int64_t(state.iterations()) * kVolumeBytes);
}
BENCHMARK(BM_BareTexImage3D)->Unit(benchmark::kMicrosecond);
} // namespace
