// The particle renderer against its limits. BM_GenerateBillboards/10k writes 10,000
// billboards (208 bytes each) against BM_StreamWrite storing the same bytes (goal: a ratio
// of at least 0.4). BM_SortParticles/10k orders 10,000 particles by depth against
// BM_SortKeys, a bare std::sort of the 8-byte keys (goal: at most 2 times its time).
// BM_DrawParticles fills a pbuffer of Mesa's llvmpipe once with additive 16 x 16 quads of
// one renderer through the OpenGL ES 2.0 device, against BM_ClearFill of the same target
// (goal: at least 0.3 of the clear's pixels a second); glFinish ends each GL iteration, and
// BM_DrawParticlesCPU times the same frame's generation alone on the recording device.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Benchmarks/BenchmarkGLContext.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/Testing/CameraDrawingScene.h"
#include "Runtime/Particles/ParticleClasses.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"

namespace
{
constexpr uint32_t kCount = 10000;
// Edge of a quad, in world units and in pixels alike, since FillScene's camera maps one to the
// other.
constexpr float kQuad = 16.0f;

// Seconds per iteration of the peers, by name, for the ratios of the passes that follow.
std::map<std::string, double> g_PeerSeconds;

// Particles scattered through a box 100 units wide, with z between -150 and -50. The generator's
// seed is fixed, so two stores of the same size hold the same particles; the sort benchmarks rely
// on this to order equal depths and to restore one store from another.
struct Store
{
    ParticleArrays store;
    ParticleRenderData data;
    explicit Store(uint32_t n)
    {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> spread(-50.0f, 50.0f);
        store.Resize(n);
        data.Allocate(n);
        for (uint32_t i = 0; i < n; ++i)
        {
            store.positions[i] = Vector3f(spread(random), spread(random), spread(random) - 100.0f);
            store.velocities[i] = store.animatedVelocities[i] = Vector3f::zero;
            store.rotations[i] = spread(random);
            // Size and colour go into both the particle arrays and the render data, because
            // GenerateBillboards is handed the two together and they have to agree.
            store.sizes[i] = data.sizes[i] = 1.0f;
            store.colors[i] = data.colors[i] = {0xFFFFFFFFu};
            store.randomSeeds[i] = i;
            store.lifetimes[i] = store.startLifetimes[i] = 1.0f;
        }
    }
};

// Sets the bare memory speed for BM_GenerateBillboards: 10,000 quads of 208 bytes are 2,080,000
// bytes. The peer entry does not record the size, so both benchmarks must keep using kCount for
// the ratio to mean anything.
void BM_StreamWrite(benchmark::State& state)
{
    const size_t bytes = static_cast<size_t>(state.range(0)) * kParticleQuadBytes;
    std::vector<uint8_t> out(bytes);
    uint8_t value = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        // The value changes with each pass, and as an unsigned byte it wraps from 255 to 0 without
        // harm.
        std::memset(out.data(), ++value, bytes);
        benchmark::ClobberMemory();
    }
    g_PeerSeconds["write"] = Seconds(start) / static_cast<double>(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_StreamWrite)->Arg(kCount);

void BM_GenerateBillboards(benchmark::State& state)
{
    const uint32_t n = kCount;
    const Store particles(n);
    // Four vertices for each particle, allocated before the clock starts so that the loop writes
    // into existing memory.
    std::vector<ParticleVertex> out(4 * n);
    ParticleCameraInfo camera;
    ParticleRendererFields fields;
    ParticleDrawSetup setup;
    // Done once outside the loop: the time covers the work per particle and not the setup per
    // draw.
    ParticleSystemRenderer::SetupDraw(camera, fields, 1, 1, false, Matrix4x4f::identity, Matrix4x4f::identity,
                                      setup);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        ParticleSystemRenderer::GenerateBillboards(out.data(), setup, fields, particles.store, particles.data,
                                                   0, n);
        benchmark::ClobberMemory();
    }
    const double seconds = Seconds(start) / static_cast<double>(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(n * kParticleQuadBytes));
    // Peer time over own time, so higher is better: 0.5 ms for the plain write against 1 ms here
    // gives 0.5.
    state.counters["ratio_to_stream_write"] = seconds > 0.0 ? g_PeerSeconds["write"] / seconds : 0.0;
}
BENCHMARK(BM_GenerateBillboards)->Name("BM_GenerateBillboards/10k");

// Both sorts start from the same shuffled order each iteration; restoring it is outside the
// time.
void BM_SortKeys(benchmark::State& state)
{
    const Store particles(static_cast<uint32_t>(state.range(0)));
    // The index travels with its key, as a real sort would need to find the particle again, but
    // the comparison looks at the key alone.
    struct Pair
    {
        uint32_t index;
        int32_t key;
    };
    std::vector<Pair> shuffled(particles.store.GetCount());
    // Depths between -150 and -50 become keys between -6,000,000 and -2,000,000, well inside
    // int32_t; a depth of -100.5 becomes -4,020,000.
    for (uint32_t i = 0; i < shuffled.size(); ++i)
        shuffled[i] = {i, static_cast<int32_t>(particles.store.positions[i].z * 40000.0f)};
    std::vector<Pair> pairs;
    double seconds = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        // Without this copy every iteration after the first would sort a sequence already in
        // order. The vector lives outside the loop, so later copies reuse its storage.
        pairs = shuffled;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.key < b.key; });
        benchmark::ClobberMemory();
        // PauseTiming stops only the library's timer, not steady_clock, so each sort is timed on
        // its own, from after the restore to its end, and added up.
        seconds += Seconds(start);
    }
    g_PeerSeconds["sort"] = seconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SortKeys)->Arg(kCount);

void BM_SortParticles(benchmark::State& state)
{
    // Kept unsorted as the source for every restore. It matches the store being sorted, because
    // both come from the same seed and count.
    const Store shuffled(kCount);
    Store particles(kCount);
    double seconds = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        // Only the positions are put back. The other arrays may stay in the order of the last
        // sort, since the depths come from the positions.
        particles.store.positions = shuffled.store.positions;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        ParticleSystemRenderer::SortParticles(Matrix4x4f::identity, particles.store, 1, nullptr);
        benchmark::ClobberMemory();
        seconds += Seconds(start);
    }
    seconds /= static_cast<double>(state.iterations());
    // Own time over peer time, so lower is better: 1.2 ms against 0.8 ms gives 1.5. If BM_SortKeys
    // has not run, the counter is 0.
    state.counters["ratio_to_std_sort"] = g_PeerSeconds["sort"] > 0.0 ? seconds / g_PeerSeconds["sort"] : 0.0;
}
BENCHMARK(BM_SortParticles)->Name("BM_SortParticles/10k");

// One renderer whose 16 x 16 quads tile a width x height target once, under a camera of one
// world unit a pixel.
struct FillScene
{
    FillScene(int width, int height)
    {
        // The initialiser of a function's static runs once, so later scenes in the same process
        // reuse the runtime that the first one started.
        static const bool started = []
        {
            static constexpr const EngineSubsystem* kRows[] = {&kParticlesSubsystem};
            StartCameraDrawingScene(kRows, nullptr, 64.0f, 64.0f);
            return true;
        }();
        (void)started;
        GameObject& eye = builder.CreateGameObject("camera");
        eye.GetTransform()->SetPosition(Vector3f(0.0f, 0.0f, 10.0f));
        // Half a turn about y points the camera's local +z down world -z, from z = 10 towards the
        // quads at z = 0. It also reverses x, which the positions below allow for.
        eye.GetTransform()->SetRotation(AxisAngleToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), 3.14159265f));
        camera = &builder.AddComponent<Camera>(eye, ClassID::Camera);
        camera->SetOrthographic(true);
        // The orthographic size is half the visible height: 568 for a 1136 pixel target shows 1136
        // units, one for each pixel row. The aspect then does the same for the columns.
        camera->SetOrthographicSize(0.5f * static_cast<float>(height));
        camera->SetAspect(static_cast<float>(width) / static_cast<float>(height));
        GetRenderManager()->SetCurrentCamera(camera->GetInstanceID());
        GameObject& object = builder.CreateGameObject("particles");
        system = &builder.AddComponent<ParticleSystem>(object, ClassID::ParticleSystem);
        // Stopped and emptied first, so that the live store holds only the particles written by
        // hand below.
        system->Stop();
        system->Clear(false);
        // A 64 x 64 target takes 4 x 4 = 16 quads and a 640 x 1136 one 40 x 71 = 2,840. Both sizes
        // divide evenly by 16; with another size the integer division would leave a strip
        // uncovered.
        const int across = width / static_cast<int>(kQuad), down = height / static_cast<int>(kQuad);
        ParticleArrays& store = system->GetStores().live;
        store.Resize(static_cast<uint32_t>(across * down));
        for (int y = 0; y < down; ++y)
            for (int x = 0; x < across; ++x)
            {
                const uint32_t i = static_cast<uint32_t>(y * across + x);
                // Camera-space x runs against world x for the turned camera.
                store.positions[i] = Vector3f(
                    0.5f * static_cast<float>(width) - kQuad * (static_cast<float>(x) + 0.5f),
                    kQuad * (static_cast<float>(y) + 0.5f) - 0.5f * static_cast<float>(height), 0.0f);
                store.velocities[i] = store.animatedVelocities[i] = Vector3f::zero;
                store.rotations[i] = 0.0f;
                store.sizes[i] = kQuad;
                store.colors[i] = {0xFF202020u};
                store.randomSeeds[i] = i;
                store.lifetimes[i] = store.startLifetimes[i] = 1.0f;
            }
        ParticleRendererFields fields;
        fields.maxParticleSize = 10.0f;
        // The renderer is looked up and not added: the code counts on the particle system's object
        // already carrying one, and uses the pointer at once.
        renderer = system->GetGameObject().QueryComponent<ParticleSystemRenderer>();
        renderer->SetFields(fields);
        channels.Bind(kShaderChannelVertex, 1);
        channels.Bind(kShaderChannelColor, 2);
    }
    // A destructor's body runs before the members are destroyed, so the render manager gives up
    // the camera's ID while the builder still exists.
    ~FillScene() { GetRenderManager()->SetCurrentCamera(0); }

    // The camera, system and renderer pointers are borrowed from the scene made through this
    // builder; nothing here deletes them.
    SceneBuilder builder;
    Camera* camera = nullptr;
    ParticleSystem* system = nullptr;
    ParticleSystemRenderer* renderer = nullptr;
    VertexChannelMap channels;
};

// Part of the key that joins a clear with the draw of the same size. It looks at the width alone,
// which is enough for the two registered sizes; a third needs its own name here, or it would share
// the entry of 640x1136.
const char* SizeName(int width)
{
    return width == 64 ? "64x64" : "640x1136";
}

void BM_ClearFill(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    GLTestContext context;
    // Returning here leaves no peer entry, so a draw of this size would report a ratio of 0.
    if (!CreateBenchmarkContext(state, context, width, height))
        return;
    const GLFunctions& gl = GL();
    gl.glViewport(0, 0, width, height);
    const auto start = std::chrono::steady_clock::now();
    float shade = 0.0f;
    for (auto _ : state)
    {
        // Changes the colour on every pass, going back to 0 once the shade has passed 0.9, so no
        // clear repeats the one before it.
        shade = shade > 0.9f ? 0.0f : shade + 0.1f;
        gl.glClearColor(shade, shade, shade, 1.0f);
        gl.glClear(GL_COLOR_BUFFER_BIT);
        // Waits until the GL has finished the work; without it the loop would mostly time the
        // queuing of commands.
        gl.glFinish();
    }
    g_PeerSeconds[std::string("clear ") + SizeName(width)] =
        Seconds(start) / static_cast<double>(state.iterations());
    // Items are pixels: 4,096 for the small target and 727,040 for the large one.
    state.SetItemsProcessed(state.iterations() * width * height);
}
BENCHMARK(BM_ClearFill)->Args({64, 64})->Args({640, 1136})->Unit(benchmark::kMicrosecond);

// Setup goes from context to device to scene, and teardown runs the other way. The context is
// declared first, so it outlives the device, whose GL objects need it when they are released.
void BM_DrawParticles(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    GLTestContext context;
    if (!CreateBenchmarkContext(state, context, width, height))
        return;
    auto* device = static_cast<GfxDeviceGLES20*>(CreateGfxDeviceGLES20());
    SetGfxDevice(device);
    {
        // The enclosing block ends the scene's life before the device is uninstalled and deleted.
        FillScene scene(width, height);
        device->SetViewport(0, 0, width, height);
        device->SetProjectionMatrix(scene.camera->GetProjectionMatrix());
        device->SetViewMatrix(scene.camera->GetWorldToCameraMatrix());
        // Additive: one and one.
        SetBlendedFlatDrawing(*device, 1, 1);
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state)
        {
            scene.renderer->Render(0, scene.channels);
            GL().glFinish();
        }
        const double seconds = Seconds(start) / static_cast<double>(state.iterations());
        const double clear = g_PeerSeconds[std::string("clear ") + SizeName(width)];
        // Clear and draw cover the same pixels once, so the ratio of their times is also the ratio
        // of their pixel rates: 0.3 ms for the clear against 0.6 ms here gives 0.5.
        state.counters["ratio_to_clear_fill"] = seconds > 0.0 ? clear / seconds : 0.0;
        state.SetItemsProcessed(state.iterations() * width * height);
    }
    // Uninstalled before it is deleted, so the global device does not point at freed memory.
    SetGfxDevice(nullptr);
    VEXEL_DELETE(device, kMemGfxDevice);
}
BENCHMARK(BM_DrawParticles)->Args({64, 64})->Args({640, 1136})->Unit(benchmark::kMicrosecond);

// The same frames' generation and hand-over on the recording device, without the GL.
void BM_DrawParticlesCPU(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    // Lives on the stack, so it has to be uninstalled before the function returns, after the inner
    // block has destroyed the scene.
    NullGfxDevice device;
    SetGfxDevice(&device);
    {
        FillScene scene(width, height);
        device.SetViewMatrix(scene.camera->GetWorldToCameraMatrix());
        for (auto _ : state)
            scene.renderer->Render(0, scene.channels);
        // Items here are particles, 16 or 2,840 a frame, and not pixels, so this rate does not
        // compare directly with that of BM_DrawParticles.
        state.SetItemsProcessed(state.iterations() * scene.system->GetParticleCount());
    }
    SetGfxDevice(nullptr);
}
BENCHMARK(BM_DrawParticlesCPU)->Args({64, 64})->Args({640, 1136})->Unit(benchmark::kMicrosecond);
} // namespace
