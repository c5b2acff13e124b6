// Texture2D's upload beside the bare driver call, on a 1 x 1 surfaceless context of the
// benchmark's own: InitTexture and Apply of a 1024 x 1024 RGBA32 texture (allocation, the
// 0xCD fill, the device's upload) against one glTexImage2D of the same bytes, each waited
// for with glFinish (the driver may copy the bytes after the call returns). The goal is
// at most 1.1 times the peer's time. A caller that gives the new texture its pixels at once
// (InitTexture, SetPixels32 of the level, Apply) skips the fill: beside the copy of the same
// bytes plus one glTexImage2D. And the main thread's share of the loading thread's
// pending queue: UploadPendingTextures of 50 small textures, with the loading thread's 1 ms
// sleeps per queued texture reported beside it. And the pixel access of a 1024 x 1024 RGBA32
// texture: GetPixels (goal 300 Mpixel/s or more) and SetPixels (200 or more) of the whole
// level, GetPixels32 beside a memcpy of the same bytes (at least 0.8 times its speed), and
// SetPixels32 plus Apply beside the copy plus one bare glTexImage2D (at most 1.1 times).

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/GfxDevice/GLES/Testing/GLTestContext.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"

namespace
{
constexpr const EngineSubsystem* kTextureBenchmarkRows[] = {&kTexturesSubsystem};

constexpr int kSize = 1024;
constexpr int kPendingTextures = 50;

// A device whose 2D upload is the driver's: each level of an RGBA32 chain through
// glTexImage2D, one texture name per texture ID kept for the run (the engine's devices
// convert and choose formats first; RGBA32 needs neither).
class DriverUploadDevice : public NullGfxDevice
{
public:
    ~DriverUploadDevice() override
    {
        for (const auto& [id, name] : m_Names)
            glDeleteTextures(1, &name);
    }

    void UploadTexture2D(TextureID texture, int32_t, const uint8_t* srcData, size_t, int32_t width,
                         int32_t height, TextureFormat format, int32_t mipCount, uint32_t, int32_t, int32_t,
                         int32_t) override
    {
        GLuint& name = m_Names[texture];
        if (name == 0)
            glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        for (int32_t level = 0; level < mipCount; ++level)
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, std::max(1, width >> level),
                         std::max(1, height >> level), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         srcData + CalculateMipMapOffset(width, height, format, level));
    }

private:
    core::map<TextureID, GLuint> m_Names;
};

// The context, the object model with the texture classes and the device, once per process.
struct TextureBenchmarkEnvironment
{
    TextureBenchmarkEnvironment()
    {
        ready = context.Create(2, 1, 1, error);
        if (!ready)
            return;
        StartSceneRuntime(kTextureBenchmarkRows);
        GetGraphicsCaps().npotSupport = 2;
        device = new DriverUploadDevice;
        SetGfxDevice(device);
    }

    GLTestContext context;
    std::string error;
    bool ready = false;
    DriverUploadDevice* device = nullptr;
};

TextureBenchmarkEnvironment& Environment()
{
    static TextureBenchmarkEnvironment environment;
    return environment;
}

Texture2D* NewTexture()
{
    return static_cast<Texture2D*>(
        CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault));
}

void BM_BareTexImage2D(benchmark::State& state)
{
    if (!Environment().ready)
    {
        state.SkipWithError(Environment().error.c_str());
        return;
    }
    std::vector<uint8_t> pixels(size_t(kSize) * kSize * 4, 0xCD);
    GLuint name = 0;
    glGenTextures(1, &name);
    for (auto _ : state)
    {
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glFinish();
    }
    glDeleteTextures(1, &name);
    state.SetBytesProcessed(int64_t(state.iterations()) * kSize * kSize * 4);
}
BENCHMARK(BM_BareTexImage2D)->Unit(benchmark::kMillisecond);

// What InitTexture's 0xCD fill of the block costs alone: the engine's time is about the
// driver's plus this.
void BM_FillOfTheSameBytes(benchmark::State& state)
{
    std::vector<uint8_t> pixels(size_t(kSize) * kSize * 4 + 4);
    for (auto _ : state)
    {
        std::memset(pixels.data(), 0xCD, pixels.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSize * kSize * 4);
}
BENCHMARK(BM_FillOfTheSameBytes)->Unit(benchmark::kMillisecond);

void BM_Texture2DInitTextureAndApply(benchmark::State& state)
{
    if (!Environment().ready)
    {
        state.SkipWithError(Environment().error.c_str());
        return;
    }
    Texture2D* texture = NewTexture();
    for (auto _ : state)
    {
        texture->InitTexture(kSize, kSize, kTexFormatRGBA32, 0, 1);
        texture->Apply(false, false);
        glFinish();
    }
    DeleteObject(texture);
    state.SetBytesProcessed(int64_t(state.iterations()) * kSize * kSize * 4);
}
BENCHMARK(BM_Texture2DInitTextureAndApply)->Unit(benchmark::kMillisecond);

void BM_Texture2DInitTextureSetPixels32AndApply(benchmark::State& state)
{
    if (!Environment().ready)
    {
        state.SkipWithError(Environment().error.c_str());
        return;
    }
    Texture2D* texture = NewTexture();
    std::vector<ColorRGBA32> colors(size_t(kSize) * kSize, ColorRGBA32{0x40404040u});
    for (auto _ : state)
    {
        texture->InitTexture(kSize, kSize, kTexFormatRGBA32, 0, 1);
        texture->SetPixels32(0, colors.data(), kSize * kSize);
        texture->Apply(false, false);
        glFinish();
    }
    DeleteObject(texture);
    state.SetBytesProcessed(int64_t(state.iterations()) * kSize * kSize * 4);
}
BENCHMARK(BM_Texture2DInitTextureSetPixels32AndApply)->Unit(benchmark::kMillisecond);

// Each iteration queues the textures as the loading thread does (outside the timing; its
// time, the sleeps included, is the "queueMs" counter) and times the main thread's upload.
void BM_UploadPendingTextures(benchmark::State& state)
{
    if (!Environment().ready)
    {
        state.SkipWithError(Environment().error.c_str());
        return;
    }
    std::vector<Texture2D*> textures;
    for (int i = 0; i < kPendingTextures; ++i)
    {
        textures.push_back(NewTexture());
        textures.back()->InitTexture(32, 32, kTexFormatRGBA32, kTextureInitMipMaps, 1);
    }
    double queueSeconds = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        const auto start = std::chrono::steady_clock::now();
        for (Texture2D* texture : textures)
            texture->PostLoadOnLoadingThread();
        queueSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.ResumeTiming();
        Texture2D::UploadPendingTextures();
    }
    glFinish();
    for (Texture2D* texture : textures)
        DeleteObject(texture);
    state.counters["queueMs"] = benchmark::Counter(queueSeconds * 1000.0 / double(state.iterations()));
}
// A fixed count: the untimed queueing takes 50 ms or more per iteration.
BENCHMARK(BM_UploadPendingTextures)->Unit(benchmark::kMicrosecond)->Iterations(40);
Texture2D* NewPixelTexture(int size = kSize)
{
    Texture2D* texture = NewTexture();
    texture->InitTexture(size, size, kTexFormatRGBA32, 0, 1);
    return texture;
}

constexpr int64_t kPixels = int64_t{kSize} * kSize;

void BM_Texture2DGetPixels(benchmark::State& state)
{
    if (!Environment().ready)
    {
        state.SkipWithError(Environment().error.c_str());
        return;
    }
    const int size = int(state.range(0));
    Texture2D* texture = NewPixelTexture(size);
    std::vector<ColorRGBAf> colors(size_t(size) * size);
    for (auto _ : state)
    {
        texture->GetPixels(0, 0, size, size, 0, colors.data(), 0);
        benchmark::ClobberMemory();
    }
    DeleteObject(texture);
    state.SetItemsProcessed(int64_t(state.iterations()) * size * size);
}
// 256 x 256 stays in the caches; 1024 x 1024 (16 MB of colours) goes to memory.
BENCHMARK(BM_Texture2DGetPixels)->Arg(256)->Arg(kSize)->Unit(benchmark::kMicrosecond);

void BM_Texture2DSetPixels(benchmark::State& state)
{
    if (!Environment().ready)
    {
        state.SkipWithError(Environment().error.c_str());
        return;
    }
    const int size = int(state.range(0));
    Texture2D* texture = NewPixelTexture(size);
    std::vector<ColorRGBAf> colors(size_t(size) * size, ColorRGBAf{0.25f, 0.5f, 0.75f, 1.0f});
    for (auto _ : state)
    {
        texture->SetPixels(0, 0, size, size, size * size, colors.data(), 0, 0);
        benchmark::ClobberMemory();
    }
    DeleteObject(texture);
    state.SetItemsProcessed(int64_t(state.iterations()) * size * size);
}
BENCHMARK(BM_Texture2DSetPixels)->Arg(256)->Arg(kSize)->Unit(benchmark::kMicrosecond);

void BM_MemcpyOfTheLevel(benchmark::State& state)
{
    std::vector<uint8_t> source(size_t(kPixels) * 4, 0xCD);
    std::vector<uint8_t> destination(source.size());
    for (auto _ : state)
    {
        std::memcpy(destination.data(), source.data(), source.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kPixels * 4);
}
BENCHMARK(BM_MemcpyOfTheLevel)->Unit(benchmark::kMillisecond);

void BM_Texture2DGetPixels32(benchmark::State& state)
{
    if (!Environment().ready)
    {
        state.SkipWithError(Environment().error.c_str());
        return;
    }
    Texture2D* texture = NewPixelTexture();
    std::vector<ColorRGBA32> colors(kPixels);
    for (auto _ : state)
    {
        texture->GetPixels32(0, colors.data(), int32_t(kPixels));
        benchmark::ClobberMemory();
    }
    DeleteObject(texture);
    state.SetBytesProcessed(int64_t(state.iterations()) * kPixels * 4);
}
BENCHMARK(BM_Texture2DGetPixels32)->Unit(benchmark::kMillisecond);

// The peer of SetPixels32 + Apply: the colours copied into the image, then one upload.
void BM_CopyAndBareTexImage2D(benchmark::State& state)
{
    if (!Environment().ready)
    {
        state.SkipWithError(Environment().error.c_str());
        return;
    }
    std::vector<uint8_t> colors(size_t(kPixels) * 4, 0x40);
    std::vector<uint8_t> image(colors.size());
    GLuint name = 0;
    glGenTextures(1, &name);
    for (auto _ : state)
    {
        std::memcpy(image.data(), colors.data(), colors.size());
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
        glFinish();
    }
    glDeleteTextures(1, &name);
    state.SetBytesProcessed(int64_t(state.iterations()) * kPixels * 4);
}
BENCHMARK(BM_CopyAndBareTexImage2D)->Unit(benchmark::kMillisecond);

void BM_Texture2DSetPixels32AndApply(benchmark::State& state)
{
    if (!Environment().ready)
    {
        state.SkipWithError(Environment().error.c_str());
        return;
    }
    Texture2D* texture = NewPixelTexture();
    std::vector<ColorRGBA32> colors(kPixels, ColorRGBA32{0x40404040u});
    for (auto _ : state)
    {
        texture->SetPixels32(0, colors.data(), int32_t(kPixels));
        texture->Apply(false, false);
        glFinish();
    }
    DeleteObject(texture);
    state.SetBytesProcessed(int64_t(state.iterations()) * kPixels * 4);
}
BENCHMARK(BM_Texture2DSetPixels32AndApply)->Unit(benchmark::kMillisecond);
} // namespace
