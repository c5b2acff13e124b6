#pragma once

// The download scripts get when they ask for an asset bundle by URL and version: the bundle
// comes from the download cache when it is there (no network at all), else from a
// platform download that writes the archive into the cache on the way and is then loaded
// from the cache; with the cache disabled, or when the archive could not be cached, from a
// plain download's web stream. Its data can only be used as an asset bundle. Main thread.

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Loading/WWW.h"

class AssetBundle;
class AsyncCachedVexelWebStream;

class WWWCached : public WWW
{
public:
    // Starts the cached load when the cache is enabled, else a download without caching.
    WWWCached(const char* url, int32_t version, uint32_t expectedCRC);

    // Each logs "WWWCached data can only be accessed using the assetBundle property!".
    const uint8_t* GetData() override;
    const uint8_t* GetPartialData() const override;
    size_t GetSize() override;
    size_t GetPartialSize() const override;
    int64_t GetReportedLength() const override;
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    // Cancels the download; a cached load's bundle that was never taken is unloaded.
    void Cancel() override;
    // 1 once the bundle comes from the cache.
    float GetProgress() const override;
    float GetUploadProgress() const override { return 0.0f; }
    const char* GetError() override;
    void SetError(const core::string& error) override { m_Error = error; }
    const char* GetUrl() const override { return m_URL.c_str(); }
    const char* GetResponseHeaders() override;
    bool IsDataReady() const override;
    // Polls every 0.05 s, running the loading thread's main-thread step; returns early while
    // the download's transfer still runs.
    void BlockUntilDone() override;
    int32_t GetKind() const override { return kCachedDownload; }
    void SetThreadPriority(int32_t priority) override;
    ~WWWCached() override;
    bool IsDownloadDone() const override;

    // Releases the previous download and starts a new one.
    void StartDownload(bool writeToCache);
    // Waits for the end (null while a transfer still runs: the frames of this thread serve
    // it); the download's bundle when it was not cached, else the cached one.
    AssetBundle* GetAssetBundle();

    // For tests: the download running now, or null.
    WWW* GetDownload() const { return m_Download; }

private:
    // The done test's steps; they change the state.
    bool AdvanceState();
    void ReleaseDownload();
    void ReleaseCachedLoad();

    core::string m_URL;
    bool m_LoadedFromCache = false;
    bool m_Done = false;
    WWW* m_Download = nullptr;
    AsyncCachedVexelWebStream* m_CachedLoad = nullptr;
    bool m_BundleTaken = false;
    // A download the cache could not take was started again without caching.
    bool m_RetriedWithoutCache = false;
};
