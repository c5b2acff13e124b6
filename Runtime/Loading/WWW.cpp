/*
 * Carries the platform-independent part of a download: creation through an installed factory,
 * reference counting and the hand-over of received bytes to a web stream. A derived download
 * passes its whole growing buffer to FeedWebStream; once the header parses, a stream exists. From
 * then on IsDone and WritesToCache take their answers from the stream instead of from the
 * download.
 */
#include "Runtime/Loading/WWW.h"

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Serialize/WebArchiveHeader.h"
#include "Runtime/Serialize/WebStream.h"

namespace
{
// Filled by the shell at start-up.
WWW::CreateFunction g_CreateFunction = nullptr;
WWW::DeferredReleaseFunction g_DeferredReleaseFunction = nullptr;
} // namespace

void* WWW::operator new(size_t size)
{
    return AllocateWithLabel(size, kMemNetwork, kDefaultMemoryAlignment, __FILE__, __LINE__);
}

void WWW::operator delete(void* block)
{
    FreeWithLabel(block, kMemNetwork);
}

WWW::WWW(bool cachingRequested, int32_t cacheVersion, uint32_t expectedCRC)
    : m_CacheVersion(cacheVersion), m_ExpectedCRC(expectedCRC), m_CachingRequested(cachingRequested)
{
}

WWW::~WWW()
{
    if (m_WebStream != nullptr)
        m_WebStream->Release();
}

void WWW::SetCreateFunction(CreateFunction function)
{
    g_CreateFunction = function;
}

void WWW::SetDeferredReleaseFunction(DeferredReleaseFunction function)
{
    g_DeferredReleaseFunction = function;
}

void WWW::ReleaseOnMainThread()
{
    if (g_DeferredReleaseFunction != nullptr)
        g_DeferredReleaseFunction(this);
    else
        Release();
}

WWW* WWW::Create(const char* url, const void* postData, size_t postLength, const WWWHeaders& headers,
                 bool cachingRequested, int32_t cacheVersion, uint32_t expectedCRC)
{
    if (g_CreateFunction == nullptr)
        return nullptr;
    return g_CreateFunction(url, postData, postLength, headers, cachingRequested, cacheVersion, expectedCRC);
}

bool WWW::IsDone() const
{
    if (const WebStream* stream = GetWebStream())
        return stream->IsDone();
    return IsDownloadDone();
}

void WWW::Release()
{
    // fetch_sub returns the count before the subtraction, so 1 means this was the last reference.
    // The acquire-release order makes other holders' earlier writes visible before the delete.
    if (m_ReferenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

bool WWW::WritesToCache() const
{
    if (const WebStream* stream = GetWebStream())
        return !stream->GetCacheURL().empty();
    return m_CachingRequested;
}

void WWW::SetThreadPriority(int32_t priority)
{
    // Kept even without a stream, because FeedWebStream applies it to the thread of a stream made
    // later.
    m_ThreadPriority = priority;
    if (m_WebStream != nullptr)
        m_WebStream->GetThread().SetPriority(priority);
}

void WWW::FeedWebStream(const uint8_t* bytes, size_t size, bool complete)
{
    if (m_WebStream == nullptr)
    {
        if (m_NotAnArchive)
            return;
        WebArchiveHeader header;
        const int parsed = ParseWebArchiveHeader(header, bytes, bytes + size);
        // A header cut short is refused only when no more bytes will come; until then the flag
        // stays false and the next call parses again from the first byte.
        m_NotAnArchive = parsed == kWebArchiveInvalid || (parsed == kWebArchiveNeedsMoreData && complete);
        if (parsed != kWebArchiveHeaderComplete)
            return;
        m_WebStream = VEXEL_NEW(WebStream, kMemFile, m_CachingRequested ? GetUrl() : nullptr, m_CacheVersion,
                                m_ExpectedCRC);
        // The destructor gives this reference back.
        m_WebStream->Retain();
        m_WebStream->GetThread().SetPriority(m_ThreadPriority);
    }
    // With 4096 bytes fed and a size of 6000, the 1904 bytes from offset 4096 are appended. A
    // completing call goes through even with nothing fresh, since the stream must still get its
    // last-batch mark.
    if (size > m_BytesFedToStream || complete)
    {
        const size_t fresh = size - m_BytesFedToStream;
        m_WebStream->AppendReceivedData(bytes + m_BytesFedToStream, fresh,
                                        complete ? kWebStreamLastBatch : kWebStreamReceiving);
        m_BytesFedToStream = size;
    }
}
