// Web archives. A 10 MiB "VexelWeb" bundle loaded from memory end to end (the header test,
// the web stream's copy into chunks and decoding on its own thread, the registration of its
// files, the AssetBundle's load and the unload), in processor time of the whole process,
// against liblzma decoding the same LZMA data into one buffer in the same run: the counters
// give both rates in MiB/s of decoded data and their ratio (goal: at least 0.8). And CRC-32
// over 64 MiB (goal: at least 1 GiB/s, the value equal to zlib's).

#include <benchmark/benchmark.h>
#include <lzma.h>
#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <random>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Loading/AssetBundleLoading.h"
#include "Runtime/Loading/AssetBundleOperations.h"
#include "Runtime/Loading/Testing/LoadingTestClasses.h"
#include "Runtime/Loading/Testing/TestBundles.h"
#include "Runtime/Serialize/CRC32.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/PreloadManager.h"
#include "Runtime/Serialize/WebArchiveHeader.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
constexpr size_t kTextureBytes = 10u << 20;

double ProcessSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Image-like bytes: smooth gradients with noise in the low bits, which LZMA packs to about a
// third.
dynamic_array<uint8_t> TextureBytes()
{
    std::mt19937 random(11);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.resize_uninitialized(static_cast<uint32_t>(kTextureBytes));
    for (size_t i = 0; i < kTextureBytes; ++i)
    {
        const size_t x = (i / 4) % 1024;
        const size_t y = i / 4096;
        bytes[static_cast<uint32_t>(i)] =
            static_cast<uint8_t>(((x + y + (i % 4) * 60) & 0xF8) | (random() & 7));
    }
    return bytes;
}

struct Bundle
{
    dynamic_array<uint8_t> archive{kMemTempAlloc};
    // The data area: the LZMA header and the compressed data, as liblzma's ".lzma" reader
    // takes them.
    dynamic_array<uint8_t> lzma{kMemTempAlloc};
    size_t decodedSize = 0;
};

const Bundle& GetBundle()
{
    static const Bundle bundle = []
    {
        StartSceneRuntime(kLoadingTestRows);
        SerializedFileWriter texture;
        const dynamic_array<uint8_t> pixels = TextureBytes();
        texture.AddObjectBytes(1, ClassID::Texture2D, pixels.data(), pixels.size());
        WebArchiveWriter writer = TestBundleArchive("CAB-benchmark", true);
        writer.dictionarySize = 8u << 20;
        writer.AddFile("CAB-benchmark-texture", texture.Write());
        Bundle made;
        made.archive = writer.Write();
        made.decodedSize = writer.WriteDataArea().size();
        WebArchiveHeader header;
        ParseWebArchiveHeader(header, made.archive.data(), made.archive.data() + made.archive.size());
        made.lzma.assign(made.archive.begin() + header.headerSize, made.archive.end());
        return made;
    }();
    return bundle;
}

bool DecodeWithLiblzma(const Bundle& bundle, dynamic_array<uint8_t>& out)
{
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_alone_decoder(&stream, UINT64_MAX) != LZMA_OK)
        return false;
    stream.next_in = bundle.lzma.data();
    stream.avail_in = bundle.lzma.size();
    stream.next_out = out.data();
    stream.avail_out = out.size();
    const lzma_ret result = lzma_code(&stream, LZMA_FINISH);
    lzma_end(&stream);
    return (result == LZMA_STREAM_END || result == LZMA_OK) && stream.avail_out == 0;
}

void BM_VexelWebBundleFromMemory(benchmark::State& state)
{
    const Bundle& bundle = GetBundle();
    CreatePathNamePersistentManager();
    ScopedHookOverride<AssetBundleScriptingHooks> scriptingHooks(TestBundleScriptingHooks());
    dynamic_array<uint8_t> decoded(static_cast<uint32_t>(bundle.decodedSize), kMemTempAlloc);
    double engineSeconds = 0.0;
    double liblzmaSeconds = 0.0;
    double engineWall = 0.0;
    for (auto _ : state)
    {
        const auto wallStart = std::chrono::steady_clock::now();
        const double start = ProcessSeconds();
        AssetBundle* loaded =
            LoadAssetBundleFromMemoryImmediate(bundle.archive.data(), bundle.archive.size(), true);
        if (loaded == nullptr || loaded->Load("material", TestScriptType(ClassID::Material)) == nullptr)
        {
            state.SkipWithError("the bundle did not load");
            break;
        }
        UnloadAssetBundle(*loaded, true);
        const double loadedAt = ProcessSeconds();
        engineWall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        if (!DecodeWithLiblzma(bundle, decoded))
        {
            state.SkipWithError("liblzma could not decode the bundle");
            break;
        }
        benchmark::DoNotOptimize(decoded.data());
        engineSeconds += loadedAt - start;
        liblzmaSeconds += ProcessSeconds() - loadedAt;
    }
    const double mebibytes = static_cast<double>(bundle.decodedSize) / (1 << 20) * double(state.iterations());
    state.counters["decoded_MiB"] = static_cast<double>(bundle.decodedSize) / (1 << 20);
    state.counters["compressed_MiB"] = static_cast<double>(bundle.lzma.size()) / (1 << 20);
    state.counters["engine_MiBps_cpu"] = mebibytes / engineSeconds;
    state.counters["liblzma_MiBps_cpu"] = mebibytes / liblzmaSeconds;
    state.counters["ratio_to_liblzma"] = liblzmaSeconds / engineSeconds;
    state.counters["engine_MiBps_wall"] = mebibytes / engineWall;
    DestroyPreloadManager();
    DestroyPersistentManager();
}
BENCHMARK(BM_VexelWebBundleFromMemory)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(8);

void BM_CRC32(benchmark::State& state)
{
    std::mt19937 random(3);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.resize_uninitialized(64u << 20);
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(random());
    uint32_t crc = 0;
    for (auto _ : state)
    {
        crc = FinishCRC32(ComputeCRC32(kCRC32Start, bytes.data(), bytes.size()));
        benchmark::DoNotOptimize(crc);
    }
    const uint32_t zlib = static_cast<uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
    if (crc != zlib)
        state.SkipWithError("the CRC differs from zlib's");
    state.counters["equals_zlib"] = crc == zlib ? 1 : 0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_CRC32)->Unit(benchmark::kMillisecond);
} // namespace
