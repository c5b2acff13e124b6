// The downloads against bare libcurl, side by side, from the loopback server: one 64 MB
// transfer (the platform download against curl_easy_perform into a buffer reserved up
// front), and 100 concurrent small transfers (the connection layer's passes against a bare
// curl_multi_poll and curl_multi_perform loop over the same transfers).

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <string>
#include <vector>

#include "Runtime/Loading/WWW.h"
#include "Runtime/Platform/Web/Testing/LoopbackHttpServer.h"
#include "Runtime/Platform/Web/WWWConnection.h"
#include "Runtime/Platform/Web/iPhoneWWW.h"

namespace
{
constexpr size_t kLargeSize = 64u << 20;
constexpr int kSmallCount = 100;

LoopbackHttpServer& Server()
{
    static LoopbackHttpServer* server = new LoopbackHttpServer();
    return *server;
}

size_t AppendToBuffer(char* bytes, size_t size, size_t count, void* buffer)
{
    auto& target = *static_cast<std::vector<char>*>(buffer);
    target.insert(target.end(), bytes, bytes + size * count);
    return size * count;
}

size_t Discard(char*, size_t size, size_t count, void*)
{
    return size * count;
}

void BM_LargeDownloadBareCurl(benchmark::State& state)
{
    const std::string url = Server().Url("/zeros/" + std::to_string(kLargeSize));
    std::vector<char> buffer;
    buffer.reserve(kLargeSize);
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AppendToBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &buffer);
    for (auto _ : state)
    {
        buffer.clear();
        curl_easy_perform(easy);
        benchmark::DoNotOptimize(buffer.data());
    }
    curl_easy_cleanup(easy);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLargeSize));
}
BENCHMARK(BM_LargeDownloadBareCurl)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LargeDownloadPlatformWWW(benchmark::State& state)
{
    InstallWebDownloads();
    const std::string url = Server().Url("/zeros/" + std::to_string(kLargeSize));
    for (auto _ : state)
    {
        WWW* download = WWW::Create(url.c_str(), nullptr, 0, {}, false, 0, 0);
        while (!download->IsDone())
            PumpWWWConnections(100);
        if (download->GetSize() != kLargeSize)
            state.SkipWithError("short download");
        download->Release();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLargeSize));
}
BENCHMARK(BM_LargeDownloadPlatformWWW)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SmallDownloadsBareMulti(benchmark::State& state)
{
    const std::string url = Server().Url("/zeros/1000");
    CURLM* multi = curl_multi_init();
    for (auto _ : state)
    {
        std::vector<CURL*> easies;
        for (int i = 0; i < kSmallCount; ++i)
        {
            CURL* easy = curl_easy_init();
            curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Discard);
            curl_multi_add_handle(multi, easy);
            easies.push_back(easy);
        }
        int running = 1;
        while (running > 0)
        {
            curl_multi_perform(multi, &running);
            if (running > 0)
                curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        }
        for (CURL* easy : easies)
        {
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
        }
    }
    curl_multi_cleanup(multi);
}
BENCHMARK(BM_SmallDownloadsBareMulti)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SmallDownloadsPlatformWWW(benchmark::State& state)
{
    InstallWebDownloads();
    const std::string url = Server().Url("/zeros/1000");
    for (auto _ : state)
    {
        std::vector<WWW*> downloads;
        for (int i = 0; i < kSmallCount; ++i)
            downloads.push_back(WWW::Create(url.c_str(), nullptr, 0, {}, false, 0, 0));
        while (GetRunningWWWConnectionCount() > 0)
            PumpWWWConnections(100);
        for (WWW* download : downloads)
            download->Release();
    }
}
BENCHMARK(BM_SmallDownloadsPlatformWWW)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
