#pragma once

// The engine's download object, as far as the engine below the platform shell needs it:
// its fields, its operations in their fixed order, the done test and the reference count.
// The shell's downloads derive from it and fill in the operations; WWW::Create is a slot
// the shell fills with its factory. Main thread, except where noted.
//
// A download feeds a WebStream once its first bytes parse as a web archive header
// (FeedWebStream): with caching requested the stream gets the URL and cache version as its
// cache key, and always the expected CRC and the download's thread priority.

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

class AudioClip;
class WebStream;

using WWWHeaders = core::map<core::string, core::string>;

class WWW
{
public:
    // What WWW::Create calls: the shell's factory of a download that starts at once (POST
    // with post data, else GET) and holds one reference.
    using CreateFunction = WWW* (*)(const char* url, const void* postData, size_t postLength,
                                    const WWWHeaders& headers, bool cachingRequested, int32_t cacheVersion,
                                    uint32_t expectedCRC);

    virtual const uint8_t* GetData() = 0;
    virtual const uint8_t* GetPartialData() const = 0;
    // Also the bytes downloaded so far.
    virtual size_t GetSize() = 0;
    virtual size_t GetPartialSize() const = 0;
    // The length a running download announced; 0 once it finished.
    virtual int64_t GetReportedLength() const = 0;
    virtual void LockPartialData() = 0;
    virtual void UnlockPartialData() = 0;
    virtual void Cancel() = 0;
    virtual float GetProgress() const = 0;
    virtual float GetUploadProgress() const = 0;
    // The error text, or null.
    virtual const char* GetError() = 0;
    virtual void SetError(const core::string& error) = 0;
    virtual const char* GetUrl() const = 0;
    virtual const char* GetResponseHeaders() = 0;
    // Done without an error.
    virtual bool IsDataReady() const = 0;
    // Waits for the download and joins its web stream's thread.
    virtual void BlockUntilDone() = 0;
    virtual bool HasAccess() const { return true; }
    virtual int32_t GetKind() const = 0;
    virtual WebStream* GetWebStream() const { return m_WebStream; }
    // The web stream's cache URL decides when there is a stream, else the request.
    virtual bool WritesToCache() const;
    // Also applied to the web stream's thread.
    virtual void SetThreadPriority(int32_t priority);
    // Releases the web stream.
    virtual ~WWW();
    // The platform side's own done test.
    virtual bool IsDownloadDone() const = 0;

    WWW(const WWW&) = delete;
    WWW& operator=(const WWW&) = delete;

    // Downloads live in engine memory, so the last Release can delete any kind.
    static void* operator new(size_t size);
    static void operator delete(void* block);

    // The shell's factory, or null (then Create makes nothing).
    static void SetCreateFunction(CreateFunction function);
    // How a release from another thread reaches the main thread (the shell's queue); without
    // one the release happens at once.
    using DeferredReleaseFunction = void (*)(WWW* download);
    static void SetDeferredReleaseFunction(DeferredReleaseFunction function);
    // Any thread: the reference goes on the main thread, where the transfers run, so that a
    // download is never destroyed while its transfer is being served.
    void ReleaseOnMainThread();
    static WWW* Create(const char* url, const void* postData, size_t postLength, const WWWHeaders& headers,
                       bool cachingRequested, int32_t cacheVersion, uint32_t expectedCRC);

    // The web stream's done test when there is one, else the download's.
    bool IsDone() const;
    // Any thread.
    void Retain() { m_ReferenceCount.fetch_add(1); }
    // Any thread; the release that brings the count to 0 deletes the download.
    void Release();

    // The audio clip playing this download, or null; set and cleared by the clip.
    AudioClip* GetAudioClip() const { return m_AudioClip; }
    void SetAudioClip(AudioClip* clip) { m_AudioClip = clip; }

    int32_t GetThreadPriority() const { return m_ThreadPriority; }
    int32_t GetCacheVersion() const { return m_CacheVersion; }
    uint32_t GetExpectedCRC() const { return m_ExpectedCRC; }

    // Kinds.
    static constexpr int32_t kPlatformDownload = 1;
    static constexpr int32_t kCachedDownload = 2;

protected:
    WWW(bool cachingRequested, int32_t cacheVersion, uint32_t expectedCRC);

    // Hands the download's bytes so far (all of them, from the first) to the web stream:
    // before it exists, it is made once they parse as an archive header (nothing is made
    // from bytes that are no archive); then each call appends the bytes it has not seen,
    // the last with complete set.
    void FeedWebStream(const uint8_t* bytes, size_t size, bool complete);

    WebStream* m_WebStream = nullptr;
    AudioClip* m_AudioClip = nullptr;
    core::string m_Error;
    int32_t m_CacheVersion;
    uint32_t m_ExpectedCRC;
    int32_t m_ThreadPriority = 2;
    std::atomic<int32_t> m_ReferenceCount{1};
    bool m_CachingRequested;

private:
    // The bytes the web stream has been given, and whether the bytes were refused as an
    // archive.
    size_t m_BytesFedToStream = 0;
    bool m_NotAnArchive = false;
};
