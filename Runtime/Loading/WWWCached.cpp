/*
 * Loads an asset bundle through the download cache by moving between two sources: a cached load
 * and a network download. Nothing advances by itself: each IsDone call reaches AdvanceState
 * through IsDownloadDone and may start, replace or release a source. A cache miss leads to a
 * download that writes to the cache, and its success to a second cached load. An error is kept in
 * m_Error and ends the sequence through m_Done. GetAssetBundle then takes the bundle from
 * whichever source is left.
 */
#include "Runtime/Loading/WWWCached.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Core/Utilities/URL.h"
#include "Runtime/Loading/AssetBundle.h"
#include "Runtime/Loading/AssetBundleLoading.h"
#include "Runtime/Loading/AssetBundleOperations.h"
#include "Runtime/Loading/CachingManager.h"
#include "Runtime/Serialize/PreloadManager.h"
#include "Runtime/Serialize/WebStream.h"

namespace
{
constexpr const char* kDataRefused = "WWWCached data can only be accessed using the assetBundle property!";
constexpr double kPollSeconds = 0.05;
} // namespace

WWWCached::WWWCached(const char* url, int32_t version, uint32_t expectedCRC)
    : WWW(true, version, expectedCRC), m_URL(url != nullptr ? url : "")
{
    if (GetCachingManager().GetEnabled())
        m_CachedLoad = StartCachedLoad(m_URL, version, expectedCRC);
    else
        StartDownload(false);
}

// Only gives up the references; unlike Cancel, it neither waits for a cached load nor unloads its
// bundle.
WWWCached::~WWWCached()
{
    ReleaseCachedLoad();
    ReleaseDownload();
}

void WWWCached::ReleaseDownload()
{
    if (m_Download != nullptr)
        m_Download->Release();
    m_Download = nullptr;
}

void WWWCached::ReleaseCachedLoad()
{
    if (m_CachedLoad != nullptr)
        m_CachedLoad->Release();
    m_CachedLoad = nullptr;
}

const uint8_t* WWWCached::GetData()
{
    ErrorString(kDataRefused);
    return nullptr;
}

const uint8_t* WWWCached::GetPartialData() const
{
    ErrorString(kDataRefused);
    return nullptr;
}

size_t WWWCached::GetSize()
{
    ErrorString(kDataRefused);
    return 0;
}

size_t WWWCached::GetPartialSize() const
{
    ErrorString(kDataRefused);
    return 0;
}

int64_t WWWCached::GetReportedLength() const
{
    if (m_LoadedFromCache || m_Download == nullptr)
        return 0;
    return m_Download->GetReportedLength();
}

const char* WWWCached::GetResponseHeaders()
{
    return m_Download != nullptr ? m_Download->GetResponseHeaders() : "";
}

void WWWCached::Cancel()
{
    if (m_Download != nullptr)
        m_Download->Cancel();
    // A bundle already handed out by GetAssetBundle belongs to the caller's use, so it is left
    // loaded.
    if (m_CachedLoad != nullptr && !m_BundleTaken)
    {
        while (!m_CachedLoad->IsDone())
        {
            // The load needs this thread's preloading step to finish, so the loop runs it between
            // sleeps instead of only waiting.
            GetPreloadManager().UpdatePreloading();
            if (!m_CachedLoad->IsDone())
                Thread::Sleep(kPollSeconds);
        }
        if (AssetBundle* bundle = m_CachedLoad->GetAssetBundle())
            UnloadAssetBundle(*bundle, true);
        // Keeps a second Cancel from unloading the bundle again.
        m_BundleTaken = true;
    }
    m_Done = true;
}

float WWWCached::GetProgress() const
{
    // A finished load with instance ID 0 brought no bundle, so it does not count as complete; a
    // download may still follow.
    if (m_CachedLoad != nullptr && m_CachedLoad->IsDone() && m_CachedLoad->GetBundleInstanceID() != 0)
        return 1.0f;
    if (m_LoadedFromCache)
        return 1.0f;
    return m_Download != nullptr ? m_Download->GetProgress() : 0.0f;
}

const char* WWWCached::GetError()
{
    // The stored text comes first because AdvanceState copies a download's error here before
    // releasing that download.
    if (!m_Error.empty())
        return m_Error.c_str();
    return m_Download != nullptr ? m_Download->GetError() : nullptr;
}

bool WWWCached::IsDataReady() const
{
    auto* self = const_cast<WWWCached*>(this);
    if (const char* error = self->GetError())
    {
        ErrorString(Format("You are trying to load data from a www stream which had the following error when "
                           "downloading.\n%s",
                           error));
        return false;
    }
    return m_Download != nullptr ? m_Download->IsDataReady() : true;
}

void WWWCached::BlockUntilDone()
{
    // The test itself moves the state on, so one pass may end a download and the next wait for the
    // cached load that replaced it.
    while (!IsDone())
    {
        if (m_Download != nullptr)
        {
            // A transfer still running is served by this thread's frames: waiting for it
            // here would never end.
            if (!m_Download->IsDownloadDone())
                return;
            m_Download->BlockUntilDone();
        }
        if (m_CachedLoad != nullptr)
            GetPreloadManager().UpdatePreloading();
        if (!IsDone())
            Thread::Sleep(kPollSeconds);
    }
}

void WWWCached::SetThreadPriority(int32_t priority)
{
    // Stored as well as forwarded, so that StartDownload can give the same priority to a download
    // started later.
    m_ThreadPriority = priority;
    if (m_Download != nullptr)
        m_Download->SetThreadPriority(priority);
}

void WWWCached::StartDownload(bool writeToCache)
{
    ReleaseDownload();
    LogPrintf("starting www download: %s\n", URLForLog(m_URL).c_str());
    m_Download =
        WWW::Create(m_URL.c_str(), nullptr, 0, WWWHeaders(), writeToCache, m_CacheVersion, m_ExpectedCRC);
    if (m_Download != nullptr)
        m_Download->SetThreadPriority(m_ThreadPriority);
    else
    {
        // With no download there is nothing left to poll, so the failure ends the sequence at
        // once.
        m_Error = "Could not start the download of " + URLForLog(m_URL);
        m_Done = true;
    }
}

bool WWWCached::IsDownloadDone() const
{
    // The base class asks through a const method, but here asking is what drives the state, hence
    // the cast.
    return const_cast<WWWCached*>(this)->AdvanceState();
}

// Performs at most one transition per call and returns whether the end is reached. Several
// branches set m_Done yet return false; the following call then returns true from the first test.
bool WWWCached::AdvanceState()
{
    if (m_Done)
        return true;
    if (m_Download == nullptr)
    {
        if (m_CachedLoad == nullptr || !m_CachedLoad->IsDone())
            return false;
        // A finished load has three outcomes: a nonzero ID is a bundle, HasFailed is an error that
        // ends the sequence, and neither of them means a cache miss, which starts a download.
        if (m_CachedLoad->GetBundleInstanceID() != 0)
        {
            AssetBundle* bundle = m_CachedLoad->GetAssetBundle();
            if (bundle == nullptr)
                return true;
            core::string error;
            if (!bundle->CheckCompatibility(URLForLog(m_URL), error))
            {
                m_Error = error;
                m_Done = true;
                return false;
            }
            return true;
        }
        if (m_CachedLoad->HasFailed())
        {
            m_Error = m_CachedLoad->GetError();
            m_Done = true;
        }
        else
        {
            // On a first miss m_LoadedFromCache is false, so a ready cache gets written. If the
            // load after that download misses too, the flag is true and the next download runs
            // without caching, which prevents an endless cycle of downloading and missing.
            const bool writeToCache = !m_LoadedFromCache && GetCachingManager().GetCurrentCache().IsReady();
            ReleaseCachedLoad();
            StartDownload(writeToCache);
            // True only when the download could not be created.
            return m_Done;
        }
        return false;
    }
    if (!m_Download->IsDone())
    {
        // Once the transfer has ended, the stream's progress is brought up to date here
        // rather than waiting for a frame's update of the streams.
        WebStream* stream = m_Download->GetWebStream();
        if (stream == nullptr || !m_Download->IsDownloadDone())
            return false;
        stream->Update();
        if (!m_Download->IsDone())
            return false;
    }
    if (m_Download->WritesToCache())
    {
        // The stream is finished before its failure state is read and before the cached load opens
        // what it wrote.
        if (m_Download->GetWebStream() != nullptr)
            m_Download->GetWebStream()->StopAndFinish();
        const WebStream* stream = m_Download->GetWebStream();
        if (m_Download->GetError() == nullptr && (stream == nullptr || !stream->HasFailed()))
        {
            // Set before the second cached load starts: progress now reads 1, and a further miss
            // will not write to the cache again. Completion is reported only when that load ends.
            m_LoadedFromCache = true;
            LogPrintf("loading from cache: %s\n", URLForLog(m_URL).c_str());
            ReleaseDownload();
            m_CachedLoad = StartCachedLoad(m_URL, m_CacheVersion, m_ExpectedCRC);
        }
        else if (stream != nullptr && stream->HasFailed() && !m_RetriedWithoutCache)
        {
            // The archive was bad or could not be cached: once more, in memory.
            m_RetriedWithoutCache = true;
            StartDownload(false);
        }
        else
        {
            // The stream is not null when its error is read: without a download error, this branch
            // is reached only if the stream exists and has failed.
            m_Error = m_Download->GetError() != nullptr ? m_Download->GetError() : stream->GetError();
            m_Done = true;
            ReleaseDownload();
        }
        return false;
    }
    // The finished download is kept, because GetAssetBundle builds the bundle from it.
    if (m_Download->GetError() == nullptr)
        return true;
    m_Error = m_Download->GetError();
    m_Done = true;
    ReleaseDownload();
    return false;
}

AssetBundle* WWWCached::GetAssetBundle()
{
    BlockUntilDone();
    // BlockUntilDone may return early while a transfer runs, so the state is tested again.
    if (!IsDone())
        return nullptr;
    if (m_Download != nullptr && !m_Download->WritesToCache())
        return GetAssetBundleFromWWW(*m_Download);
    if (m_CachedLoad != nullptr)
    {
        // From here on Cancel leaves the bundle alone.
        m_BundleTaken = true;
        return m_CachedLoad->GetAssetBundle();
    }
    return nullptr;
}
