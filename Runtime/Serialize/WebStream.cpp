/*
 * Receives a web archive in pieces, decodes it on a thread of the stream's own and publishes how
 * many of its levels are usable. The producer fills pooled chunks and queues them; the thread
 * takes them in order, parses the header from the first and feeds the data after it to an archive
 * stream created at that point. Update compares the decoded size with the level table, and
 * failures from either side meet in Fail. A global list lets one call per frame update the linked
 * streams and one at shutdown stop them.
 */
#include "Runtime/Serialize/WebStream.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Utilities/InitCleanup.h"
#include "Runtime/Core/Utilities/NeverDestroyed.h"
#include "Runtime/Serialize/CompressedFileStream.h"
#include "Runtime/Serialize/DownloadChunkPool.h"
#include "Runtime/Serialize/UncompressedFileStream.h"

namespace
{
// How long a waiting side sleeps at most before it looks again; each side wakes the other
// earlier when it queues or returns a chunk.
constexpr double kWaitSeconds = 0.05;

constexpr const char* kHeaderError = "Invalid Vexel Web File (Can't parse header).";

// Built on first use and never destroyed, so that streams can lock it during static initialisation
// and late in process exit.
Mutex& GetRegistryMutex()
{
    static NeverDestroyed<Mutex> mutex;
    return mutex.Get();
}

// The registered streams, newest first; guarded by the registry mutex.
WebStream* g_FirstStream = nullptr;

// Whatever is not compressed memory is taken for an UncompressedFileStream, so Update must rule
// out the disk cache kinds before it asks.
bool ReadStoredDirectoryTentatively(FileStream& stream)
{
    if (stream.GetKind() == kFileStreamCompressedMemory)
        return static_cast<CompressedFileStreamMemory&>(stream).ReadStoredDirectory(true);
    return static_cast<UncompressedFileStream&>(stream).ReadStoredDirectory(true);
}

bool IsDiskCacheKind(int32_t kind)
{
    return kind == kFileStreamCompressedDiskCache || kind == kFileStreamUncompressedDiskCache;
}
} // namespace

WebStream::WebStream(const char* cacheURL, int32_t cacheVersion, uint32_t expectedCRC)
    : m_CacheURL(cacheURL != nullptr ? cacheURL : ""), m_CacheVersion(cacheVersion),
      m_ExpectedCRC(expectedCRC)
{
    m_Thread.SetName("WebStream");
    // The member initialisers have all run by now, so the thread starts on complete state. The
    // stream joins the list only afterwards, at its head.
    m_Thread.Run(&WebStream::ProcessThread, this, 0);
    Mutex::AutoLock lock(GetRegistryMutex());
    m_Next = g_FirstStream;
    if (g_FirstStream != nullptr)
        g_FirstStream->m_Previous = this;
    g_FirstStream = this;
    m_Linked = true;
}

WebStream::~WebStream()
{
    // The order matters: unlinking first keeps the per-frame walk away from a dying stream, and
    // the archive stream and the queue may go only after the join, because the thread uses both
    // until it ends.
    Unlink();
    m_StopRequested.store(true);
    m_DataQueued.Signal();
    {
        Mutex::AutoLock lock(m_JoinMutex);
        m_Thread.WaitForExit(false);
    }
    VEXEL_DELETE(m_ArchiveStream, kMemFile);
    for (const Chunk& chunk : m_Queue)
        ReleaseDownloadChunk(chunk.second);
}

void WebStream::Unlink()
{
    // During UpdateAllWebStreams the calling thread already holds this mutex, so the code relies
    // on Mutex letting its owner lock it again.
    Mutex::AutoLock lock(GetRegistryMutex());
    // Update and the destructor both end up here. Without this test, a stream already out of the
    // list would reset the head to its own null m_Next and drop all the others.
    if (!m_Linked)
        return;
    if (m_Previous != nullptr)
        m_Previous->m_Next = m_Next;
    else
        g_FirstStream = m_Next;
    if (m_Next != nullptr)
        m_Next->m_Previous = m_Previous;
    m_Previous = m_Next = nullptr;
    m_Linked = false;
}

void WebStream::Retain()
{
    Mutex::AutoLock lock(GetRegistryMutex());
    ++m_ReferenceCount;
}

void WebStream::Release()
{
    {
        Mutex::AutoLock lock(GetRegistryMutex());
        // After two Retains the first Release leaves 1 and returns, the second leaves 0 and
        // deletes. A stream that was never retained is deleted by its first Release, with the
        // count at -1.
        if (--m_ReferenceCount >= 1)
            return;
    }
    // Outside the registry mutex: the decoding thread may need it until it is joined.
    WebStream* self = this;
    VEXEL_DELETE(self, kMemFile);
}

core::string WebStream::GetCacheURL() const
{
    Mutex::AutoLock lock(m_UpdateMutex);
    return m_CacheURL;
}

core::string WebStream::GetError() const
{
    Mutex::AutoLock lock(m_UpdateMutex);
    return m_Error;
}

FileStream* WebStream::GetArchiveStream() const
{
    Mutex::AutoLock lock(m_UpdateMutex);
    return m_ArchiveStream;
}

void WebStream::Fail(const core::string& error)
{
    {
        Mutex::AutoLock lock(m_UpdateMutex);
        if (m_Error.empty())
            m_Error = error;
    }
    // Set after the text, so whoever sees the flag also finds the error.
    m_Failed.store(true, std::memory_order_release);
}

// ---------------------------------------------------------------------------------------
// Producer side

uint8_t* WebStream::AcquireDownloadChunk()
{
    // Counts first and looks afterwards, so two callers cannot both take the last place. With 8 in
    // flight the count becomes 9 and a chunk is granted; with 9 it becomes 10, is taken back, and
    // the loop waits.
    while (m_ChunksInFlight.fetch_add(1) + 1 > kMaximumChunksInFlight)
    {
        m_ChunksInFlight.fetch_sub(1);
        // No one would take the queued chunks any more.
        if (HasFailed() || IsFinished() || m_StopRequested.load())
            return nullptr;
        m_ChunkReturned.WaitForSignal(kWaitSeconds);
    }
    uint8_t* chunk = TakeDownloadChunk();
    // The pool gave nothing: the reserved place is handed back, or the limit would shrink for
    // good.
    if (chunk == nullptr)
        m_ChunksInFlight.fetch_sub(1);
    return chunk;
}

void WebStream::ReleaseDownloadChunk(uint8_t* chunk)
{
    ReturnDownloadChunk(chunk);
    // Only a full queue can hold a producer back.
    if (m_ChunksInFlight.fetch_sub(1) >= kMaximumChunksInFlight)
        m_ChunkReturned.Signal();
}

int32_t WebStream::AppendReceivedData(const uint8_t* bytes, size_t length, int32_t status)
{
    size_t offset = 0;
    while (offset < length)
    {
        Chunk chunk{0, nullptr};
        {
            Mutex::AutoLock lock(m_QueueMutex);
            // A partly filled last chunk leaves the queue while it is topped up, so the decoding
            // thread cannot take it halfway through the copy. It returns to the end of the queue,
            // which keeps the bytes in order.
            if (!m_Queue.empty() && m_Queue.back().first < kDownloadChunkSize)
            {
                chunk = m_Queue.back();
                m_Queue.pop_back();
            }
        }
        if (chunk.second == nullptr)
        {
            chunk.second = AcquireDownloadChunk();
            // The rest of this batch is dropped, but a last-batch status still takes effect below.
            if (chunk.second == nullptr)
                break;
        }
        const size_t count = std::min(kDownloadChunkSize - chunk.first, length - offset);
        std::memcpy(chunk.second + chunk.first, bytes + offset, count);
        chunk.first += count;
        offset += count;
        {
            Mutex::AutoLock lock(m_QueueMutex);
            m_Queue.push_back(chunk);
        }
        m_DataQueued.Signal();
    }
    if (status == kWebStreamLastBatch)
    {
        // Set only after the last chunk is queued, because the thread takes this flag together
        // with an empty queue as the end of the input. A batch of length 0 with status 1 comes
        // straight here.
        m_DownloadComplete.store(true, std::memory_order_release);
        m_DataQueued.Signal();
    }
    return status;
}

// ---------------------------------------------------------------------------------------
// Decoding thread

int32_t WebStream::ProcessThread(void* userData)
{
    static_cast<WebStream*>(userData)->RunProcessing();
    return 0;
}

void WebStream::RunProcessing()
{
    // Stays true only when a stop request ends the loop. On the other exits the archive stream has
    // already been finished, or never existed.
    bool stopped = true;
    while (!m_StopRequested.load())
    {
        // Read before the queue. The other way round, the queue could look empty, the producer
        // could then add its last chunk and set the flag, and the loop would end with that chunk
        // unprocessed.
        const bool complete = m_DownloadComplete.load(std::memory_order_acquire);
        std::optional<Chunk> chunk;
        bool drained = false;
        {
            Mutex::AutoLock lock(m_QueueMutex);
            drained = m_Queue.empty();
            // While bytes still arrive only full chunks are processed.
            if (!drained && (complete || m_Queue.front().first >= kDownloadChunkSize))
            {
                // A short front chunk stays queued until the input ends, so the producer can still
                // top it up and the header gets a full chunk to lie in.
                chunk = m_Queue.front();
                m_Queue.pop_front();
            }
        }
        if (!chunk)
        {
            if (drained && complete)
            {
                if (CheckFileLength())
                    FinishArchiveStream();
                stopped = false;
                break;
            }
            m_DataQueued.WaitForSignal(kWaitSeconds);
            continue;
        }
        const bool processed = ProcessChunk(chunk->second, chunk->first);
        ReleaseDownloadChunk(chunk->second);
        if (!processed)
        {
            stopped = false;
            break;
        }
    }
    if (stopped && m_ArchiveStream != nullptr)
        m_ArchiveStream->Finish();
}

void WebStream::CreateArchiveStream()
{
    FileStream* stream = nullptr;
    // With completeSize 1000 and headerSize 60 this gives 940. A total no larger than the header
    // gives 0, where the unsigned difference would wrap.
    const uint32_t storedSize =
        m_Header.completeSize > m_Header.headerSize ? m_Header.completeSize - m_Header.headerSize : 0;
    const auto factory = HookSlot<WebStreamCacheHooks>::Get().createDiskCacheFileStream;
    // An empty URL, an empty hook and a null answer all lead to the in-memory classes below.
    // ProcessChunk relies on this: it clears the URL and calls again to get a memory stream.
    if (!m_CacheURL.empty() && factory != nullptr)
        stream = factory(m_Header.compressed, m_CacheURL, m_CacheVersion, storedSize);
    if (stream == nullptr && m_Header.compressed)
        stream = VEXEL_NEW(CompressedFileStreamMemory, kMemFile);
    else if (stream == nullptr)
        stream = VEXEL_NEW(UncompressedFileStream, kMemFile, storedSize);
    stream->SetExpectedCRC(m_ExpectedCRC);
    m_ArchiveStream = stream;
}

bool WebStream::ProcessChunk(const uint8_t* bytes, size_t fill)
{
    size_t skipped = 0;
    if (!IsHeaderParsed())
    {
        // The whole header must lie in the first chunk.
        if (ParseWebArchiveHeader(m_Header, bytes, bytes + fill) != kWebArchiveHeaderComplete)
        {
            Fail(kHeaderError);
            m_StopRequested.store(true);
            return false;
        }
        m_HeaderParsed.store(true, std::memory_order_release);
        skipped = m_Header.headerSize;
    }
    bool createdNow = false;
    if (m_ArchiveStream == nullptr)
    {
        // Update and GetArchiveStream read the pointer on other threads under this mutex. The test
        // above needs no lock, since only this thread assigns the pointer.
        Mutex::AutoLock lock(m_UpdateMutex);
        CreateArchiveStream();
        createdNow = true;
    }
    const uint8_t* data = bytes + skipped;
    const size_t length = fill - skipped;
    // Counted before the bytes are fed: a reader that sees the stream's processed size
    // then also sees these bytes in the level progress.
    m_BytesFed.fetch_add(static_cast<int32_t>(length), std::memory_order_release);
    m_ArchiveStream->FeedData(data, length);
    // Only a stream made for this very chunk can be replaced: earlier chunks have been returned to
    // the pool and could not be fed again. A cache stream that fails on a later chunk therefore
    // fails the whole archive.
    if (m_ArchiveStream->HasError() && createdNow && IsDiskCacheKind(m_ArchiveStream->GetKind()))
    {
        // The cache could not take the archive: it is kept in memory instead.
        m_ArchiveStream->Finish();
        {
            // Update works on the archive stream under this mutex, so it meets either the old
            // stream or the new one, never the gap between them.
            Mutex::AutoLock lock(m_UpdateMutex);
            VEXEL_DELETE(m_ArchiveStream, kMemFile);
            m_CacheURL.clear();
            CreateArchiveStream();
        }
        // These are the same bytes again, so m_BytesFed is not raised a second time.
        m_ArchiveStream->FeedData(data, length);
    }
    if (m_ArchiveStream->HasError())
    {
        Fail(m_ArchiveStream->GetError());
        m_ArchiveStream->Finish();
        return false;
    }
    return true;
}

bool WebStream::CheckFileLength()
{
    if (HasFailed())
        return true;
    if (m_ArchiveStream == nullptr)
    {
        // Every byte arrived without a header.
        Fail(kHeaderError);
        m_Finished.store(true, std::memory_order_release);
        return false;
    }
    if (m_ArchiveStream->GetProcessedSize() == m_ArchiveStream->GetTotalSize())
        return true;
    // Fail comes before m_Finished, so that whoever sees the end of the stream also sees that it
    // failed.
    Fail("Bad file length.");
    m_Finished.store(true, std::memory_order_release);
    m_ArchiveStream->Finish();
    return false;
}

void WebStream::FinishArchiveStream()
{
    // Finish can still turn up an error, hence the second look. m_Finished goes last because
    // Update takes a processed size read after it as final.
    m_ArchiveStream->Finish();
    if (m_ArchiveStream->HasError())
        Fail(m_ArchiveStream->GetError());
    m_Finished.store(true, std::memory_order_release);
}

// ---------------------------------------------------------------------------------------
// Progress

void WebStream::StopAndFinish()
{
    {
        // No stop is requested here: the wait lasts until the thread ends by itself, so the last
        // batch must have been appended or the stream must fail. The closing Update publishes what
        // the per-frame call has not yet seen.
        Mutex::AutoLock lock(m_JoinMutex);
        m_Thread.WaitForExit(false);
    }
    Update();
}

void WebStream::Update()
{
    bool allComplete = false;
    bool endedIncomplete = false;
    {
        Mutex::AutoLock lock(m_UpdateMutex);
        if (HasFailed() || m_ArchiveStream == nullptr)
            return;
        // Read before the processed size: once the stream is finished, the size read after
        // it is the final one.
        const bool finished = IsFinished();
        const dynamic_array<WebArchiveLevel>& levels = m_Header.levels;
        const int32_t levelCount = static_cast<int32_t>(levels.size());
        const int32_t complete = m_LevelsComplete.load(std::memory_order_relaxed);
        // With decoded sizes of 100, 250 and 400 and 260 bytes processed, level climbs from 0 to
        // 2. Starting from the published count means that count never falls.
        int32_t level = complete;
        const uint32_t processed = m_ArchiveStream->GetProcessedSize();
        while (level < levelCount && processed >= levels[level].decodedBytes)
            ++level;
        const int32_t kind = m_ArchiveStream->GetKind();
        // Stalled means nothing new can be published: no further level is reached, or the bytes
        // suffice but the in-memory directory cannot be read yet. An archive without levels is not
        // stalled and counts as complete at once.
        const bool stalled =
            (level == complete && level < levelCount) || (level != complete && !IsDiskCacheKind(kind) &&
                                                          !ReadStoredDirectoryTentatively(*m_ArchiveStream));
        if (!stalled)
        {
            // The cache kinds list their files only once the archive is in place.
            if (level != complete && IsDiskCacheKind(kind) && !finished)
                return;
            // The count goes out before the ready flag, so a reader that sees the stream ready
            // also sees the levels behind it.
            m_LevelsComplete.store(level, std::memory_order_release);
            m_Ready.store(static_cast<uint32_t>(level) >= m_Header.levelsBeforeStreaming,
                          std::memory_order_release);
            allComplete = level == levelCount;
        }
        // A stream that has decoded all it ever will and still lacks a level, or whose
        // directory cannot be read, would otherwise never be done.
        endedIncomplete = finished && (stalled || level < levelCount);
    }
    // Both calls wait until the update mutex is released: Fail locks it itself, and Unlink takes
    // the registry mutex, which comes earlier in the lock order.
    if (endedIncomplete)
        Fail("The archive ended before all of its levels were complete.");
    // A stream whose levels are all complete needs no more frames.
    else if (allComplete)
        Unlink();
}

float WebStream::GetProgressForLevel(int32_t level) const
{
    // Before the header is parsed the table counts as empty, so every index is out of range.
    const int32_t levelCount = IsHeaderParsed() ? static_cast<int32_t>(m_Header.levels.size()) : 0;
    if (level < 0 || level >= levelCount)
    {
        ErrorString("GetProgressForLevel level index is out of range");
        return 0.0f;
    }
    if (level < GetLevelsComplete())
        return 1.0f;
    const uint32_t stored = m_Header.levels[level].storedBytes;
    if (stored == 0)
        return 1.0f;
    // 300 bytes fed against 1200 stored give 0.25. 1500 would give 1.25 and is clamped, since the
    // bytes of later levels are counted too.
    const float progress =
        static_cast<float>(m_BytesFed.load(std::memory_order_acquire)) / static_cast<float>(stored);
    return std::clamp(progress, 0.0f, 1.0f);
}

float WebStream::GetStreamingProgress() const
{
    if (!IsHeaderParsed())
        return 0.0f;
    // A stream that needs no level is ready as soon as its header is there.
    if (m_Header.levelsBeforeStreaming == 0)
        return 1.0f;
    // Needing 3 levels means waiting for the one at index 2.
    return GetProgressForLevel(static_cast<int32_t>(m_Header.levelsBeforeStreaming) - 1);
}

bool WebStream::IsDone() const
{
    if (HasFailed())
        return true;
    // With an expected CRC, being ready is not enough: a failure can still be reported until the
    // stream is finished.
    if (m_ExpectedCRC == 0 || IsFinished())
        return IsReady();
    return false;
}

// ---------------------------------------------------------------------------------------
// Registry

void UpdateAllWebStreams()
{
    Mutex::AutoLock lock(GetRegistryMutex());
    for (WebStream* stream = g_FirstStream; stream != nullptr;)
    {
        // Update may unlink the stream itself, never another.
        WebStream* next = stream->m_Next;
        stream->Update();
        stream = next;
    }
}

void WebStream::StopRegisteredStreams()
{
    Mutex::AutoLock lock(GetRegistryMutex());
    for (WebStream* stream = g_FirstStream; stream != nullptr; stream = stream->m_Next)
    {
        // The signal cuts short a wait in progress, so the join need not sit out the timeout.
        // Stopped streams stay linked until they are destroyed.
        stream->m_StopRequested.store(true);
        stream->m_DataQueued.Signal();
        Mutex::AutoLock join(stream->m_JoinMutex);
        stream->m_Thread.WaitForExit(false);
    }
}

// Stands outside the unnamed namespace because WebStream's friend declaration names it at global
// scope; that friendship opens the private StopRegisteredStreams to it.
struct WebStreamRegistryShutdown
{
    WebStreamRegistryShutdown()
    {
        RegisterInitCleanupCallbacks(nullptr, &WebStream::StopRegisteredStreams, 0);
    }
};

namespace
{
// Exists for its constructor, which registers the callback during static initialisation.
const WebStreamRegistryShutdown g_RegistryShutdown;
} // namespace
