// The player preferences over the file store with 1,000 keys: one Get and one Set in memory
// (no Set writes the file), and the flush of all 1,000 keys to disk through the temporary
// file, fsync and rename.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Core/Utilities/InitCleanup.h"
#include "Runtime/Platform/PlayerPrefs.h"
#include "Runtime/Platform/PreferenceStore.h"

namespace
{
constexpr int kKeyCount = 1000;

// Runtime start-up once for the whole program.
struct RuntimeStart
{
    RuntimeStart() { RunInitCallbacks(); }
};

// A store over a fresh folder with kKeyCount integer keys, installed while it lives.
class ThousandKeyStore
{
public:
    ThousandKeyStore() : m_Folder(MakeFolder()), m_Store(m_Folder.c_str())
    {
        SetPreferenceStore(&m_Store);
        for (int i = 0; i < kKeyCount; ++i)
            PlayerPrefs::SetInt(Format("save@key%d", i), i);
    }
    ~ThousandKeyStore()
    {
        SetPreferenceStore(nullptr);
        std::filesystem::remove_all(m_Folder);
    }

private:
    static std::string MakeFolder()
    {
        static const RuntimeStart runtime;
        char folder[] = "/tmp/vexel-prefs-bench-XXXXXX";
        return mkdtemp(folder) != nullptr ? folder : "/tmp";
    }

    std::string m_Folder;
    FilePreferenceStore m_Store;
};

void BM_PlayerPrefsGetSet(benchmark::State& state)
{
    ThousandKeyStore store;
    const core::string key = "save@key500";
    int32_t value = 0;
    for (auto _ : state)
    {
        value = PlayerPrefs::GetInt(key, 0) + 1;
        PlayerPrefs::SetInt(key, value);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_PlayerPrefsGetSet);

void BM_PlayerPrefsFlushThousandKeys(benchmark::State& state)
{
    ThousandKeyStore store;
    int32_t value = 0;
    for (auto _ : state)
    {
        // One change, so the flush writes every key.
        PlayerPrefs::SetInt("save@key0", ++value);
        PlayerPrefs::Sync();
    }
}
BENCHMARK(BM_PlayerPrefsFlushThousandKeys)->Unit(benchmark::kMillisecond);
} // namespace
