// The download cache. The start-up scan of 1,000 cached bundle folders (what opening the
// cache costs before its occupied space is known) against a bare opendir/stat walk summing
// the same files' sizes (goal: at most 1.5 times the walk). And a cached 10 MiB bundle
// loaded through the loading thread against the same bundle loaded from a decoded web
// stream in memory (goal: at most 1.3 times), and against the whole memory path from the
// archive's bytes. Each group runs side by side in one run.

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/PlatformServices/LinuxPlatformServices.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/Loading/AssetBundleLoading.h"
#include "Runtime/Loading/AssetBundleOperations.h"
#include "Runtime/Loading/CachingManager.h"
#include "Runtime/Loading/DiskCacheFileStreams.h"
#include "Runtime/Loading/Testing/LoadingTestClasses.h"
#include "Runtime/Loading/Testing/PreloadFrames.h"
#include "Runtime/Loading/Testing/TestBundles.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/PreloadManager.h"
#include "Runtime/Serialize/WebStream.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

namespace fs = std::filesystem;

namespace
{
// Two comparisons over one temporary home folder. The first plants 1,000 small cache entries and
// times the cache's start-up scan against a plain recursive directory walk. The second builds one
// large bundle and loads it from the disk cache, from a decoded stream and from raw archive bytes.
// PlantFolders() and GetLoadSetup() each do their work once, on first use before a timing loop,
// and both direct the platform's home folder to the same place.
constexpr int kFolderCount = 1000;
constexpr size_t kTextureBytes = 10u << 20;

// A function-local static, so the folder is made on first use and is one and the same for every
// benchmark.
TemporaryFolder& Home()
{
    static TemporaryFolder home("vexel-cache-benchmark");
    return home;
}

fs::path SharedFolder()
{
    return fs::path(Home().Path()) / "Library" / "VexelCache" / "Shared";
}

// Writes the entries once per process. Folder i holds a data file of 1000 + i bytes, a second one
// of 200 bytes and an __info text, so the first two kinds add up to 1,499,500 + 200,000 =
// 1,699,500 bytes over all folders.
void PlantFolders()
{
    static bool planted = false;
    if (planted)
        return;
    planted = true;
    // The home folder is redirected before the cache manager is first asked for, so that the cache
    // looks among the planted entries.
    SetPlatformHomeFolder(Home().Path());
    const std::string now = std::to_string(GetCacheTime());
    for (int i = 0; i < kFolderCount; ++i)
    {
        // The folder name comes from the cache's own key function, with a different address for
        // each i, so no two entries are meant to share a folder.
        const fs::path folder =
            SharedFolder() / ComputeBundleCacheKey("http://h/b" + std::to_string(i), 1).c_str();
        fs::create_directories(folder);
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete before any scan starts.
        std::ofstream(folder / "CAB-data") << std::string(1000 + i, 'x');
        std::ofstream(folder / "CAB-data.resS") << std::string(200, 'y');
        std::ofstream(folder / "__info") << "-1\n" << now << "\n2\nCAB-data\nCAB-data.resS\n";
    }
}

// Sums the sizes of the regular files under path, depth first. A folder that cannot be opened
// counts as 0 and an entry that cannot be examined is skipped.
uint64_t BareWalk(const std::string& path)
{
    uint64_t total = 0;
    DIR* directory = opendir(path.c_str());
    if (directory == nullptr)
        return 0;
    std::string child;
    while (dirent* entry = readdir(directory))
    {
        // Following these two names would make the recursion revisit the same folder or climb to
        // its parent without end.
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        child = path + "/" + entry->d_name;
        struct stat info = {};
        // lstat reports a symbolic link as a link, so links are neither followed nor counted and
        // cannot lead the walk into a cycle.
        if (lstat(child.c_str(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode))
            total += BareWalk(child);
        else if (S_ISREG(info.st_mode))
            total += static_cast<uint64_t>(info.st_size);
    }
    closedir(directory);
    return total;
}

void BM_CacheStartupScan(benchmark::State& state)
{
    PlantFolders();
    uint64_t occupied = 0;
    for (auto _ : state)
    {
        // Dropping the manager forces the next access to open the cache afresh; otherwise later
        // rounds would find the scan already done. The teardown is inside the timed region.
        DestroyCachingManager();
        BundleCache& cache = GetCachingManager().GetCurrentCache();
        // The occupied space is known only once the scan has finished, so the wait must come
        // before the read.
        cache.WaitUntilReady();
        occupied = cache.GetSpaceOccupied();
    }
    benchmark::DoNotOptimize(occupied);
    // Reports how many entries the cache found, so a scan that missed the planted folders shows up
    // in the output.
    state.counters["folders"] =
        static_cast<double>(GetCachingManager().GetCurrentCache().GetEntryFolders().size());
}
BENCHMARK(BM_CacheStartupScan)->Unit(benchmark::kMillisecond);

void BM_BareDirectoryWalk(benchmark::State& state)
{
    PlantFolders();
    uint64_t total = 0;
    for (auto _ : state)
        total = BareWalk(SharedFolder().string());
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_BareDirectoryWalk)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------------------

dynamic_array<uint8_t> LargeBundle()
{
    std::mt19937 random(5);
    dynamic_array<uint8_t> pixels(kMemTempAlloc);
    pixels.resize_uninitialized(static_cast<uint32_t>(kTextureBytes));
    // The top five bits form a ramp that rises by 8 every 32 bytes and repeats every 1,024; the
    // low three are random. For i = 100: 100 / 4 = 25, masked to 24, giving a byte from 24 to 31.
    // The mask keeps the value below 256, so the cast loses nothing.
    for (size_t i = 0; i < kTextureBytes; ++i)
        pixels[static_cast<uint32_t>(i)] = static_cast<uint8_t>(((i / 4) & 0xF8) | (random() & 7));
    SerializedFileWriter texture;
    texture.AddObjectBytes(1, ClassID::Texture2D, pixels.data(), pixels.size());
    WebArchiveWriter writer = TestBundleArchive("CAB-cachebench", false);
    writer.AddFile("CAB-cachebench-texture", texture.Write());
    return writer.Write();
}

struct LoadSetup
{
    // archive holds the encoded bytes for the raw-bytes path; memoryStream is a decoded stream
    // that keeps its reference for the whole program; url names the cached copy.
    dynamic_array<uint8_t> archive{kMemTempAlloc};
    WebStream* memoryStream = nullptr;
    std::string url = "http://h/cachebench.vex";
};

LoadSetup& GetLoadSetup()
{
    static LoadSetup setup = []
    {
        StartSceneRuntime(kLoadingTestRows);
        SetPlatformHomeFolder(Home().Path());
        InstallDiskCacheFileStreams();
        CreatePathNamePersistentManager();
        LoadSetup made;
        const dynamic_array<uint8_t> archive = LargeBundle();
        // Given an address and version 1, this stream fills the cache entry that
        // BM_BundleFromCache later asks for with the same pair. It is released once finished, as
        // only the files on disk are needed.
        auto* cached = VEXEL_NEW(WebStream, kMemFile, made.url.c_str(), 1, 0);
        cached->Retain();
        cached->AppendReceivedData(archive.data(), archive.size(), kWebStreamLastBatch);
        cached->StopAndFinish();
        cached->Release();
        // With no address the stream is not tied to a cache entry. It is retained and never
        // released here, because the memory benchmark loads from it in every iteration.
        made.memoryStream = VEXEL_NEW(WebStream, kMemFile, nullptr, 0, 0);
        made.memoryStream->Retain();
        made.memoryStream->AppendReceivedData(archive.data(), archive.size(), kWebStreamLastBatch);
        made.memoryStream->StopAndFinish();
        made.archive = archive;
        return made;
    }();
    return setup;
}

void BM_BundleFromMemoryStream(benchmark::State& state)
{
    LoadSetup& setup = GetLoadSetup();
    ScopedHookOverride<AssetBundleScriptingHooks> scriptingHooks(TestBundleScriptingHooks());
    for (auto _ : state)
    {
        AssetBundle* bundle = LoadAssetBundleFromWebStream(setup.memoryStream, "bench", true);
        if (bundle == nullptr)
        {
            state.SkipWithError("the bundle did not load");
            return;
        }
        // Unloading is timed too, in all three load benchmarks, and lets the next round load the
        // same bundle again.
        UnloadAssetBundle(*bundle, true);
    }
}
BENCHMARK(BM_BundleFromMemoryStream)->Unit(benchmark::kMillisecond);

// The whole memory path: the bytes copied into a web stream, decoded, then loaded.
void BM_BundleFromMemoryBytes(benchmark::State& state)
{
    LoadSetup& setup = GetLoadSetup();
    ScopedHookOverride<AssetBundleScriptingHooks> scriptingHooks(TestBundleScriptingHooks());
    for (auto _ : state)
    {
        AssetBundle* bundle =
            LoadAssetBundleFromMemoryImmediate(setup.archive.data(), setup.archive.size(), true);
        if (bundle == nullptr)
        {
            state.SkipWithError("the bundle did not load");
            return;
        }
        UnloadAssetBundle(*bundle, true);
    }
}
BENCHMARK(BM_BundleFromMemoryBytes)->Unit(benchmark::kMillisecond);

void BM_BundleFromCache(benchmark::State& state)
{
    LoadSetup& setup = GetLoadSetup();
    ScopedHookOverride<AssetBundleScriptingHooks> scriptingHooks(TestBundleScriptingHooks());
    for (auto _ : state)
    {
        // The address and version must equal those used in GetLoadSetup, or the load would not
        // find the entry written there.
        AsyncCachedVexelWebStream* load = StartCachedLoad(setup.url, 1, 0);
        // The load finishes on another thread, so frames are run until it reports completion; that
        // waiting belongs to the measured time.
        FramesUntil([&] { return load->IsDone(); });
        AssetBundle* bundle = load->GetAssetBundle();
        // The bundle is taken out before the load is released, since the load may not survive the
        // release. Releasing ahead of the null check covers the failure path as well.
        load->Release();
        if (bundle == nullptr)
        {
            state.SkipWithError("the cached bundle did not load");
            return;
        }
        UnloadAssetBundle(*bundle, true);
    }
}
BENCHMARK(BM_BundleFromCache)->Unit(benchmark::kMillisecond);
} // namespace
